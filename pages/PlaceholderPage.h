#pragma once

#include <QWidget>

class QLabel;

namespace vqd {

struct PageContext;

// A page that is not built yet: it shows its own name on the page
// background and keeps the interface the main window uses (refresh, the
// number boxes for keyboard focus order).
class PlaceholderPage : public QWidget
{
    Q_OBJECT
public:
    PlaceholderPage(PageContext& context, const char* objectName, QWidget* parent = nullptr);

    // Brings the page up to date from the image.
    virtual void refresh();
    int refreshCount() const { return m_refreshCount; }

protected:
    // The page's name as the user reads it.
    virtual QString title() const = 0;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void retranslate();

    PageContext& m_context;

private:
    QLabel* m_name;
    QLabel* m_note;
    int m_refreshCount = 0;
};

} // namespace vqd
