#pragma once

#include <QWidget>

class QLabel;

namespace vqd {

class MainWindowRef;
class NumSpin;
class ParameterImage;
class PictureButton;
class PixmapSlider;

// The master volume bar of the main window: label, mute button (checked =
// sound on), slider and number box, all on the master volume (system bytes
// 8..9) and master on (byte 14).
class MainGain_Dlg : public QWidget
{
    Q_OBJECT
public:
    MainGain_Dlg(ParameterImage& image, MainWindowRef& window, QWidget* parent = nullptr);

    PixmapSlider* slider() const { return m_slider; }
    NumSpin* spin() const { return m_spin; }
    PictureButton* muteButton() const { return m_mute; }

    // Shows the stored master volume and master on.
    void refresh();

    static constexpr int MaxVolume = 35;
    static constexpr int EditHoldOffMs = 800;

public slots:
    void SLOT_UpdateGainToEdit(int mGain);
    void SLOT_UpdateGainToSlider(int mGain);
    void on_QButton_GainMute_clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    // Stores a new master volume; returns after unmuting a muted master.
    void storeGain(int mGain);
    void retranslate();

    ParameterImage& m_image;
    MainWindowRef& m_window;
    QLabel* m_label;
    PictureButton* m_mute;
    PixmapSlider* m_slider;
    NumSpin* m_spin;
};

} // namespace vqd
