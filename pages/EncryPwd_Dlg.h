#pragma once

#include "FramelessDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vqd {

struct PageContext;

// Locks the processor's data with a six-character password, unlocks it with
// the same password, or, while locked, throws the data away without one
// ("清空数据"). Accepted after any of the three; the window then refreshes
// the pages from the image.
class EncryPwd_Dlg : public FramelessDialog
{
    Q_OBJECT
public:
    explicit EncryPwd_Dlg(PageContext& context, QWidget* parent = nullptr);

    QLineEdit* passwordEdit() const { return m_edit; }

public slots:
    void on_QB_next_clicked();
    void on_QB_skip_clicked();
    void on_QB_CloseDlg_clicked() override;
    void UpdateKeyStatus_TRUE();
    void UpdateKeyStatus_FALSE();

protected:
    void retranslate() override;

private:
    void tell(int type, const QString& text);

    PageContext& m_context;
    const bool m_locked; // chosen once, when the dialog is built
    QLabel* m_label;
    QLineEdit* m_edit;
    QPushButton* m_skip;
    QPushButton* m_next;
};

} // namespace vqd
