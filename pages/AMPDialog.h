/*
 * Declares the amplifier-switch dialog, which keeps a reference to the parameter image and caches
 * the shown on/off state in m_on, readable through shownOn.
 */
#pragma once

#include "FramelessDialog.h"

class QLabel;
class QPushButton;

namespace vqd {

class ParameterImage;

// The built-in amplifier switch: system byte 10, 0 off, 1 on.
class AMPDialog : public FramelessDialog
{
    Q_OBJECT
public:
    explicit AMPDialog(ParameterImage& image, QWidget* parent = nullptr);

    bool shownOn() const { return m_on; }

public slots:
    void on_QBtn_NoiseSwitch_clicked();
    void on_QB_CloseDlg_clicked() override;

protected:
    void retranslate() override;

private:
    void showState(bool on);

    ParameterImage& m_image;
    QLabel* m_label;
    QLabel* m_stateText;
    QPushButton* m_switch;
    bool m_on = false;
};

} // namespace vqd
