#pragma once

#include "FramelessDialog.h"

class QLabel;
class QProgressBar;

namespace vqd {

// The progress of a firmware upgrade. It has no close button: once the first
// step has gone out the upgrade cannot be stopped without leaving the
// processor half written, so the dialog stays until the upgrade ends.
class UpgradeProcessDlg : public FramelessDialog
{
    Q_OBJECT
public:
    explicit UpgradeProcessDlg(QWidget* parent = nullptr);

    void setTotalSteps(int total);
    // The window closes it when the upgrade has ended.
    void finish();
    QProgressBar* bar() const { return m_bar; }
    QString text() const;

signals:
    void closeUSB(bool showMessage);

public slots:
    void SLOT_SetHexPersent(int mPos);
    void SLOT_SetHexProcess(const QString& str);

protected:
    void retranslate() override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_text;
    QProgressBar* m_bar;
    int m_total = 0;
    bool m_closing = false;
};

} // namespace vqd
