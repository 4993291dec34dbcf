#pragma once

#include "FramelessDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vqd {

struct PageContext;

// Locks the processor's data with a six-character password typed twice,
// unlocks it with the same password, or, while locked, throws the data away
// without one ("清空数据…", kept apart from Cancel and asked again in a box
// that says what goes). Accepted after any of the three; the window then
// refreshes the pages from the image.
class EncryPwd_Dlg : public FramelessDialog
{
    Q_OBJECT
public:
    explicit EncryPwd_Dlg(PageContext& context, QWidget* parent = nullptr);

    QLineEdit* passwordEdit() const { return m_edit; }
    // The second entry of a new password; null while the data is locked.
    QLineEdit* repeatEdit() const { return m_repeat; }

public slots:
    void on_QB_next_clicked();
    void on_QB_skip_clicked();
    void on_QB_clear_clicked();
    void on_QB_CloseDlg_clicked() override;
    void UpdateKeyStatus_TRUE();
    void UpdateKeyStatus_FALSE();

protected:
    void retranslate() override;

private:
    void tell(int type, const QString& text);

    PageContext& m_context;
    const bool m_locked; // chosen once, when the dialog is built
    QLabel* m_rule;
    QLabel* m_label;
    QLineEdit* m_edit;
    QLabel* m_repeatLabel = nullptr;
    QLineEdit* m_repeat = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_skip;
    QPushButton* m_next;
};

} // namespace vqd
