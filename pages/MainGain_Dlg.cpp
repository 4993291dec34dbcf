/*
 * A master-volume row made of a label, a mute button, a slider and a number box, kept in step with
 * the master gain and the on flag of the image's system record. The slider and the box each write
 * through storeGain() and then set the other control with its signals blocked, so one edit is
 * stored once and does not echo back. Every change of the gain, and every mute click, first asks
 * the window to hold off mirroring for EditHoldOffMs. refresh() reads the record back into all
 * three controls without emitting signals.
 */
#include "MainGain_Dlg.h"

#include "ControlNames.h"
#include "MainWindowRef.h"
#include "NumSpin.h"
#include "ParameterImage.h"
#include "PictureButton.h"
#include "PixmapSlider.h"
#include "ScaleFactor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace vqd {

MainGain_Dlg::MainGain_Dlg(ParameterImage& image, MainWindowRef& window, QWidget* parent)
    : QWidget(parent), m_image(image), m_window(window)
{
    setObjectName(QStringLiteral("MainGain_Dlg"));
    const auto px = [](int designed) { return ScaleFactor::px(designed); };

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("MainGainlabel"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_mute = new PictureButton(this);
    m_mute->setObjectName(QStringLiteral("QButton_GainMute"));
    m_mute->setCheckable(true);
    m_mute->setCursor(Qt::PointingHandCursor);
    m_mute->setFocusPolicy(Qt::TabFocus);
    // Checked means sound on.
    m_mute->setPictures(QStringLiteral("Output/MUTESel"), QStringLiteral("Output/MUTESel"),
                        QStringLiteral("Output/MUTENormal"), QStringLiteral("Output/MUTEFocus"));
    m_mute->setFixedSize(px(26), px(26));
    connect(m_mute, &QPushButton::clicked, this, &MainGain_Dlg::on_QButton_GainMute_clicked);

    m_slider = new PixmapSlider(this);
    m_slider->setObjectName(QStringLiteral("QSlider_Gain"));
    m_slider->setPictures(QStringLiteral("Output/MainVol_Back"), QStringLiteral("Output/MainVol_Back2"),
                          QStringLiteral("Output/Out_Gain_Thumb"));
    // The slider and the box share the range 0..MaxVolume, so a value passes between them
    // unchanged.
    m_slider->setRange(0, MaxVolume);
    m_slider->setFocusPolicy(Qt::StrongFocus);
    connect(m_slider, &PixmapSlider::valueChanged, this, &MainGain_Dlg::SLOT_UpdateGainToEdit);

    m_spin = new NumSpin(this);
    m_spin->setObjectName(QStringLiteral("QSpin_MainGain"));
    m_spin->setKind(ValueKind::MasterVolume);
    m_spin->setRange(0, MaxVolume);
    m_spin->setFixedSize(px(50), px(21));
    connect(m_spin, qOverload<int>(&NumSpin::spinValue_Changed), this,
            &MainGain_Dlg::SLOT_UpdateGainToSlider);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(4), 0, px(4), 0);
    row->setSpacing(px(8));
    row->addWidget(m_label);
    row->addWidget(m_mute);
    row->addWidget(m_slider);
    row->addWidget(m_spin);

    setMinimumWidth(px(380));
    retranslate();
    refresh();
}

void MainGain_Dlg::retranslate()
{
    m_label->setText(tr("总音量"));
    m_mute->setToolTip(tr("静音"));
    m_mute->setAccessibleName(ControlNames::masterMute());
    m_spin->setAccessibleName(ControlNames::masterVolume());
    m_slider->setAccessibleName(ControlNames::slider(ControlNames::masterVolume()));
}

void MainGain_Dlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void MainGain_Dlg::refresh()
{
    const SystemRecord system = m_image.system();
    const int gain = system.masterGain();
    {
        // Both controls are blocked while refresh sets them, so showing the record never writes it
        // back or holds off mirroring.
        const QSignalBlocker blockSlider(m_slider);
        m_slider->setValue(gain);
    }
    {
        const QSignalBlocker blockSpin(m_spin);
        m_spin->setValue(gain);
    }
    m_mute->setChecked(system.masterOn());
    m_mute->update();
}

void MainGain_Dlg::storeGain(int mGain)
{
    const ImageLock lock(m_image);
    const SystemRecord system = m_image.system();
    // The compare happens under the lock. A value that is already stored, such as the second
    // report of the same gain, is a no-op and does not hold off mirroring.
    if (mGain == system.masterGain())
        return;
    m_window.holdOffMirroring(EditHoldOffMs);
    system.setMasterGain(mGain);
    // Moving the volume while muted turns the sound back on, and the button is checked to show it.
    if (!system.masterOn()) {
        system.setMasterOn(true);
        m_mute->setChecked(true);
    }
}

void MainGain_Dlg::SLOT_UpdateGainToEdit(int mGain)
{
    storeGain(mGain);
    const QSignalBlocker blocker(m_spin);
    // The box is updated only after the store, with its signals blocked, so its spinValue_Changed
    // does not call storeGain again.
    m_spin->setValue(mGain);
}

void MainGain_Dlg::SLOT_UpdateGainToSlider(int mGain)
{
    storeGain(mGain);
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(mGain);
}

void MainGain_Dlg::on_QButton_GainMute_clicked()
{
    // The click has already toggled the button; its state before the click
    // was sound on when it is now unchecked.
    const bool wasOn = !m_mute->isChecked();
    m_window.holdOffMirroring(EditHoldOffMs);
    // The on flag becomes the opposite of the state before the click: a click while on mutes, and
    // a click while muted turns the sound on. The gain is left unchanged.
    m_image.system().setMasterOn(!wasOn);
    m_mute->setChecked(!wasOn);
}

} // namespace vqd
