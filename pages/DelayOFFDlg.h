#pragma once

#include "FramelessDialog.h"

class QLabel;
class QSpinBox;

namespace vqd {

class CustomButton;
class ParameterImage;
class PixmapSlider;

// The power-off delay ("关机延时"): system byte 15, 0..255 seconds, edited by
// a box, a slider and two step buttons that follow one another.
class DelayOFFDlg : public FramelessDialog
{
    Q_OBJECT
public:
    explicit DelayOFFDlg(ParameterImage& image, QWidget* parent = nullptr);

    QSpinBox* spin() const { return m_spin; }
    PixmapSlider* slider() const { return m_slider; }
    // A wheel turn while the dialog is open: one second up or down, within 0..255.
    void wheelStep(int steps);

public slots:
    void on_QB_CloseDlg_clicked() override;
    void On_Spin_Changed(int nPos);
    void SLOT_SliderChanged(int nOffDelay);
    void SLOT_DelayAdd();
    void SLOT_DelayRedu();

protected:
    void retranslate() override;

private:
    void store(int seconds);

    ParameterImage& m_image;
    QLabel* m_label;
    QSpinBox* m_spin;
    PixmapSlider* m_slider;
    CustomButton* m_add;
    CustomButton* m_redu;
};

} // namespace vqd
