/*
 * Edits the power-off delay, one byte of the image's system record, through a spin box, a slider
 * and minus/plus buttons that follow one another. The box and the slider each store the value and
 * then set the other under a QSignalBlocker, so one change crosses over once and stops. The
 * buttons and the wheel only move the slider or the box, and the value is stored along that path.
 */
#include "DelayOFFDlg.h"

#include "ControlNames.h"
#include "CustomButton.h"
#include "ImageLayout.h"
#include "ParameterImage.h"
#include "PixmapSlider.h"
#include "ScaleFactor.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

namespace vqd {

namespace {
// The upper bound of both the box and the slider, matching the 0..255 range of the u8 field.
constexpr int MaxSeconds = 255;
}

DelayOFFDlg::DelayOFFDlg(ParameterImage& image, QWidget* parent) : FramelessDialog(parent), m_image(image)
{
    setObjectName(QStringLiteral("DelayOFFDlg"));
    setDesignSize(340, 150);
    // The slider and the box both start from the value already stored in the image.
    const int seconds = image.system().u8(sys::PowerOffDelay);

    m_redu = new CustomButton(QStringLiteral("-"), body());
    m_redu->setObjectName(QStringLiteral("QBtn_DelayRedu"));
    place(m_redu, 26, 56, 24, 22);
    connect(m_redu, &CustomButton::mouseClicked, this, &DelayOFFDlg::SLOT_DelayRedu);

    m_slider = new PixmapSlider(body());
    m_slider->setObjectName(QStringLiteral("QSlider_DelayOFF"));
    m_slider->setPictures(QStringLiteral("Delay_Uint/DelayOFF_SL_Normal"),
                          QStringLiteral("Delay_Uint/DelayOFF_SL_Focus"),
                          QStringLiteral("Delay_Uint/OFF_Thumb"));
    m_slider->setRange(0, MaxSeconds);
    m_slider->setValue(seconds);
    m_slider->move(ScaleFactor::px(60), ScaleFactor::px(58));
    connect(m_slider, &PixmapSlider::valueChanged, this, &DelayOFFDlg::SLOT_SliderChanged);

    m_add = new CustomButton(QStringLiteral("+"), body());
    m_add->setObjectName(QStringLiteral("QBtn_DelayAdd"));
    place(m_add, 290, 56, 24, 22);
    connect(m_add, &CustomButton::mouseClicked, this, &DelayOFFDlg::SLOT_DelayAdd);

    m_label = new QLabel(body());
    m_label->setObjectName(QStringLiteral("label_DelayOff"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_label, 26, 100, 150, 24);

    m_spin = new QSpinBox(body());
    m_spin->setObjectName(QStringLiteral("QSP_DelayOff"));
    m_spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_spin->setAlignment(Qt::AlignCenter);
    // With keyboard tracking off, the box emits valueChanged only when the typed text is
    // committed, for example with Enter, and not on each digit.
    m_spin->setKeyboardTracking(false);
    m_spin->setRange(0, MaxSeconds);
    m_spin->setValue(seconds);
    place(m_spin, 186, 100, 70, 24);
    // The slider shows the box's text, suffix included, as its value label.
    m_slider->setValueText([spin = m_spin] { return spin->text(); });
    connect(m_spin, qOverload<int>(&QSpinBox::valueChanged), this, &DelayOFFDlg::On_Spin_Changed);

    retranslate();
}

void DelayOFFDlg::retranslate()
{
    setTitle(tr("关机延时"));
    m_label->setText(tr("关机延时："));
    m_label->setBuddy(m_spin);
    const QString delay = tr("关机延时");
    m_slider->setAccessibleName(ControlNames::slider(delay));
    m_redu->setAccessibleName(ControlNames::stepDown(delay));
    m_add->setAccessibleName(ControlNames::stepUp(delay));
    m_spin->setSuffix(tr("秒"));
}

void DelayOFFDlg::store(int seconds)
{
    // The lock covers the read, the comparison and the write. An unchanged value is not written
    // again.
    const ImageLock lock(m_image);
    const SystemRecord system = m_image.system();
    if (system.u8(sys::PowerOffDelay) != seconds)
        system.setU8(sys::PowerOffDelay, seconds);
}

void DelayOFFDlg::On_Spin_Changed(int nPos)
{
    store(nPos);
    // Blocking keeps the slider's valueChanged from reaching SLOT_SliderChanged and storing the
    // same value a second time.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(nPos);
}

void DelayOFFDlg::SLOT_SliderChanged(int nOffDelay)
{
    store(nOffDelay);
    const QSignalBlocker blocker(m_spin);
    m_spin->setValue(nOffDelay);
}

void DelayOFFDlg::SLOT_DelayAdd()
{
    // stepUp makes the slider emit valueChanged, which stores the value and updates the box
    // through SLOT_SliderChanged; stepDown below works the same way.
    m_slider->stepUp();
}

void DelayOFFDlg::SLOT_DelayRedu()
{
    m_slider->stepDown();
}

void DelayOFFDlg::wheelStep(int steps)
{
    if (steps == 0)
        return;
    // Any nonzero count moves exactly one second, clamped. For example, steps = 3 at 254 gives
    // 255, and steps = -2 at 0 stays at 0.
    const int next = qBound(0, m_spin->value() + (steps > 0 ? 1 : -1), MaxSeconds);
    m_spin->setValue(next); // stores through On_Spin_Changed
}

void DelayOFFDlg::on_QB_CloseDlg_clicked()
{
    // This commits text that was typed but not yet confirmed; with keyboard tracking off it would
    // otherwise never be stored. A changed value reaches the image through On_Spin_Changed before
    // the dialog closes.
    m_spin->interpretText();
    FramelessDialog::on_QB_CloseDlg_clicked();
}

} // namespace vqd
