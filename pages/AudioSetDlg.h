#pragma once

#include "PendingOperationsEnvironment.h"
#include "SourcePanel.h"

namespace vqd {

class AudioMix;
class NumSpin;
class PixmapSlider;

// The main-source panel of the Home page: the four source tiles and the
// main source's attenuation, as a slider of the remaining level and a
// percentage box. A source click holds off status mirroring so that a
// status reply sent before the click cannot switch the tiles back.
class AudioSetDlg : public SourcePanel
{
    Q_OBJECT
public:
    // The status hold-off after a source click.
    static constexpr int SourceHoldOffMs = 800;

    explicit AudioSetDlg(PageContext& context, QWidget* parent = nullptr);

    // The mix panel restyles itself after every main-source choice.
    void setMixPanel(AudioMix* mix) { m_mix = mix; }

    void refresh();
    void retranslate();

    NumSpin* attenuationBox() const { return m_box; }
    PixmapSlider* attenuationSlider() const { return m_slider; }

public slots:
    void On_Source_Clicked();
    void Slot_SliderChanged(int pos);
    void Slot_SpinChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    QString tileName(const QString& source) const override;

private:
    int storedAttenuation() const;
    void storeAttenuation(int value);

    PendingOperationsEnvironment m_environment;
    AudioMix* m_mix = nullptr;
    QLabel* m_attenuationTitle;
    PixmapSlider* m_slider;
    NumSpin* m_box;
};

} // namespace vqd
