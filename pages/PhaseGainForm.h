#pragma once

#include "ChannelPanel.h"

class QLabel;

namespace vqd {

class CustomButton;
class NumSpin;
class PictureButton;
class PixmapSlider;

// The gain, polarity and phase angle of the current output channel. Gain and
// phase edits move the outputs linked to it by the same difference; a gain
// edit also turns a muted output's sound back on. Subwoofer outputs edit
// their gain in levels of 40 codes instead of decibels. The panel follows the
// shared channel and the data lock by itself.
class PhaseGainForm : public ChannelPanel
{
    Q_OBJECT
public:
    explicit PhaseGainForm(PageContext& context, QWidget* parent = nullptr);

    // Shows the channel's values, with the gain setup and phase title of its
    // speaker role; while the data is locked, fixed neutral values instead.
    void refresh();

    static constexpr int MaxGain = 660;
    static constexpr int MaxSubwooferGain = 600;
    static constexpr int MinPhase = 20;
    static constexpr int MaxPhase = 200;

signals:
    // A gain edit turned the sound of `channel` back on; its mute button on
    // the EQ page shows the new state.
    void channelUnmuted(int channel);

public slots:
    void CHGain_Changed(int mGain);
    void Slot_SliderGainChanged(int mGain);
    void SLOT_DelayAdd();
    void SLOT_DelayRedu();
    void on_QBtn_Phase_clicked(bool checked);
    void Slot_SliderPhaseChanged(int mphase);
    void SLOT_PhaseSpinvalueChanged(int arg1);

protected:
    void changeEvent(QEvent* event) override;

private:
    bool subwoofer() const;
    // Codes per slider position: one level or one decibel.
    int gainStep() const;
    void applyGainSetup();
    // False when the code is the stored one.
    bool storeGain(int code);
    bool storePhase(int code);
    void showPolarity(bool inverted);
    void retranslate();
    // The controls' names follow the output shown.
    void nameControls();

    bool m_subwoofer = false;
    QLabel* m_title;
    QLabel* m_gainTitle;
    QLabel* m_phaseTitle;
    PictureButton* m_polarity;
    NumSpin* m_gain;
    CustomButton* m_redu;
    PixmapSlider* m_gainSlider;
    CustomButton* m_add;
    NumSpin* m_phase;
    PixmapSlider* m_phaseSlider;
};

} // namespace vqd
