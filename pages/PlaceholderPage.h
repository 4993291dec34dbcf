#pragma once

#include "Page.h"

class QLabel;

namespace vqd {

// A page that is not built yet: it shows its own name on the page background.
class PlaceholderPage : public Page
{
    Q_OBJECT
public:
    PlaceholderPage(PageContext& context, PageId id, const char* objectName, QWidget* parent = nullptr);

    void refresh() override;
    int refreshCount() const { return m_refreshCount; }

protected:
    // The page's name as the user reads it.
    virtual QString title() const = 0;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void retranslate();

private:
    QLabel* m_name;
    QLabel* m_note;
    int m_refreshCount = 0;
};

} // namespace vqd
