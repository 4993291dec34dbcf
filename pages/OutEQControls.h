#pragma once

#include <QWidget>

class QLabel;

namespace vqd {

class EqBandEdits;
class NumSpin;
class NumSpinEnvironment;
class ParameterImage;
class PictureButton;

// One band strip of the EQ page: the band number, frequency, Q and gain
// boxes and the band's bypass button, for one band of the current output.
// Edits go into the working copy (gain differences also to the linked
// outputs); the page hears of them through eqChanged().
class OutEQControls : public QWidget
{
    Q_OBJECT
public:
    OutEQControls(ParameterImage& image, EqBandEdits& edits, int band, QWidget* parent = nullptr);

    int band() const { return m_band; }
    int channel() const { return m_channel; }
    // The boxes' names say the output as well as the band.
    void setChannel(int channel);
    // Gain step of the gain box and the "Restore" answer of its out-of-range report.
    void setEnvironment(NumSpinEnvironment* environment);

    // Reloads the boxes from the working copy (the default copy while the data
    // is locked), the bypass button, and which boxes parametric mode enables.
    void reload(bool graphic, bool locked);
    void setNumberHighlighted(bool highlighted);
    bool highlighted() const { return m_highlighted; }
    void focusGain();

    NumSpin* frequencyBox() const { return m_freq; }
    NumSpin* bandwidthBox() const { return m_width; }
    NumSpin* gainBox() const { return m_gain; }
    PictureButton* bypassButton() const { return m_bypass; }

    static constexpr int DesignWidth = 38;

signals:
    void mouseEntered();
    void eqChanged(int band);
    void submit_DB_Changed();
    void clearLastBGCol();

public slots:
    void On_Change_EQFreq(int m_Freq);
    void On_Change_EQBW(int m_BW);
    void On_Change_EditDB(int m_dB);
    void submit_EQ_Changed();
    void ChangeBGCol();
    void ClearBGCol();
    void on_QB_ByPass_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void nameControls();
    void setBoxColours();
    void refreshBypass();

    ParameterImage& m_image;
    EqBandEdits& m_edits;
    const int m_band;
    int m_channel = 0;
    bool m_highlighted = false;
    bool m_locked = false;
    QLabel* m_number;
    NumSpin* m_freq;
    NumSpin* m_width;
    NumSpin* m_gain;
    PictureButton* m_bypass;
};

} // namespace vqd
