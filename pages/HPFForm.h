#pragma once

#include "Blocks.h"
#include "ChannelPanel.h"

class QLabel;

namespace vqd {

class CustomButton;
class NumSpin;
class PictureButton;
class PixmapSlider;

// The high-pass panel of the EQ page, or, after setLowPass(), the low-pass
// panel: type, frequency (box, slider and step buttons) and slope of one
// crossover filter of the current output channel, and the switch that turns
// the filter off and back on at its remembered frequency. Edits go into the
// working copy of the channel and of the outputs linked to it; the panel
// follows the shared channel and the data lock by itself.
class HPFForm : public ChannelPanel
{
    Q_OBJECT
public:
    explicit HPFForm(PageContext& context, QWidget* parent = nullptr);

    void setLowPass();
    bool isLowPass() const { return m_lowPass; }

    // Shows the channel's filter; with `save`, its frequencies (and those of
    // the linked outputs) become the ones the switch brings back.
    void refresh(bool save);
    // Puts the keyboard focus into the frequency box, ready to type over.
    void focusFrequency();

    // The curve rows of the two filters, as hlpChanged() carries them.
    static constexpr int HighPassRow = 31;
    static constexpr int LowPassRow = 32;
    static constexpr int MaxType = 2;
    static constexpr int MaxSlope = 7;

signals:
    void hlpChanged(int row);

public slots:
    void SLOT_HiFreq_SpinChanged(int mHifreq);
    void Slot_sliderfreq_Changed(int m_freq);
    void Slot_slidertype_Changed(int type);
    void on_QBtn_type_clicked();
    void Slot_sliderOct_Changed(int m_oct);
    void Slot_spinOct_Changed(int m_oct);
    void on_QB_HiFreq_switch_clicked();
    void SLOT_HLP_Add();
    void SLOT_HLP_Redu();

protected:
    void changeEvent(QEvent* event) override;

private:
    enum class From
    {
        Box,
        Slider
    };

    // The panel's filter in an output block.
    int frequency(const OutputBlock& block) const;
    int otherFrequency(const OutputBlock& block) const;
    int type(const OutputBlock& block) const;
    int slope(const OutputBlock& block) const;
    void setFrequency(const OutputBlock& block, int hz) const;
    void setType(const OutputBlock& block, int type) const;
    void setSlope(const OutputBlock& block, int slope) const;
    int offFrequency() const;
    int row() const { return m_lowPass ? LowPassRow : HighPassRow; }

    void changeFrequency(int hz, From from);
    // Stores into the channel and every linked output.
    void storeFrequency(int hz, bool remember);
    void storeType(int type);
    bool storeSlope(int slope);

    // The copy the panel shows: the defaults while the data is locked.
    OutputBlock shownBlock() const;
    void showFrequency(int hz);
    void showType();
    void showSwitch(int hz);
    void retranslate();
    // The controls' names follow the output shown.
    void nameControls();
    // The type's name, or "空" for a first-order filter (slope 0), which has no type.
    static QString typeText(int type, int slope);

    bool m_lowPass = false;
    QLabel* m_title;
    QLabel* m_typeName;
    QLabel* m_freqName;
    QLabel* m_slopeName;
    PictureButton* m_switch;
    PictureButton* m_type;
    PixmapSlider* m_typeSlider;
    NumSpin* m_freq;
    CustomButton* m_redu;
    PixmapSlider* m_freqSlider;
    CustomButton* m_add;
    NumSpin* m_slopeBox;
    PixmapSlider* m_slopeSlider;
};

} // namespace vqd
