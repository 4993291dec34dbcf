#pragma once

#include "FramelessDialog.h"

class QLabel;

namespace vqd {

class NumSpin;
class ParameterImage;

// The input noise gate ("噪声门限设置"): system byte 11, 0 = off, 1..80.
// The mixer start level, main-source decrement and mix delay boxes exist
// with their slots but are neither shown nor wired.
class AdvDlg : public FramelessDialog
{
    Q_OBJECT
public:
    explicit AdvDlg(ParameterImage& image, QWidget* parent = nullptr);

    NumSpin* noiseSpin() const { return m_noise; }
    // A wheel turn while the dialog is open: steps the focused box by one.
    void wheelStep(int steps);

public slots:
    void SLOT_MixerStart(int nNoise);
    void SLOT_MainSourceDec(int nNoise);
    void SLOT_MixDelayOpen(int nNoise);
    void SLOT_InputNoiseFunc(int nNoise);
    void on_QB_CloseDlg_clicked() override;

protected:
    void retranslate() override;

private:
    void storeByte(int offset, int value);

    ParameterImage& m_image;
    QLabel* m_label;
    NumSpin* m_noise;
    NumSpin* m_mixerStart;
    NumSpin* m_mainSourceDec;
    NumSpin* m_mixDelayOpen;
};

} // namespace vqd
