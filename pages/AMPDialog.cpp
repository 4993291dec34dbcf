/*
 * Builds the amplifier-switch dialog: a caption, a flat icon button and an on/off state label,
 * each placed at fixed design coordinates in the dialog body. The starting state comes from the
 * AmpSwitch system byte, and any nonzero value shows as on. Each click flips the cached state,
 * writes 1 or 0 back to the image and redraws the button and label through showState.
 */
#include "AMPDialog.h"

#include "ImageLayout.h"
#include "ParameterImage.h"
#include "ScaleFactor.h"
#include "Theme.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace vqd {

AMPDialog::AMPDialog(ParameterImage& image, QWidget* parent) : FramelessDialog(parent), m_image(image)
{
    setObjectName(QStringLiteral("AMPDialog"));
    setDesignSize(280, 150);

    m_label = new QLabel(body());
    m_label->setObjectName(QStringLiteral("label_Noise_2"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(m_label, 24, 72, 120, 28);

    m_switch = new QPushButton(body());
    m_switch->setObjectName(QStringLiteral("QBtn_NoiseSwitch"));
    m_switch->setCursor(Qt::PointingHandCursor);
    m_switch->setFlat(true);
    place(m_switch, 150, 72, 56, 28);
    connect(m_switch, &QPushButton::clicked, this, &AMPDialog::on_QBtn_NoiseSwitch_clicked);

    m_stateText = new QLabel(body());
    m_stateText->setObjectName(QStringLiteral("label_AmpState"));
    m_stateText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(m_stateText, 214, 72, 50, 28);

    // showState runs before retranslate because it sets m_on, which retranslate reads to pick the
    // on or off word.
    showState(image.system().u8(sys::AmpSwitch) != 0);
    retranslate();
}

void AMPDialog::retranslate()
{
    setTitle(tr("内置功放"));
    m_label->setText(tr("功放开关"));
    // The accessible name copies the caption, so it follows each language change.
    m_switch->setAccessibleName(m_label->text());
    m_stateText->setText(m_on ? tr("开") : tr("关"));
}

void AMPDialog::showState(bool on)
{
    m_on = on;
    const QPixmap picture = Theme::pixmap(on ? QStringLiteral("Public/EQ/HLPFreq_Open")
                                             : QStringLiteral("Public/EQ/HLPFreq_Close"));
    m_switch->setIcon(QIcon(picture));
    // Dividing by the device pixel ratio shows a high-DPI pixmap at its logical size, so a 112x56
    // pixmap at ratio 2 gives a 56x28 icon. The max with 1.0 stops a ratio below 1 from enlarging
    // it.
    m_switch->setIconSize(picture.size() / std::max(1.0, picture.devicePixelRatioF()));
    m_switch->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; padding: 0px; }"));
    m_stateText->setText(on ? tr("开") : tr("关"));
    m_stateText->setStyleSheet(on ? QStringLiteral("color: #2c9afe;") : QStringLiteral("color: #7d8995;"));
}

void AMPDialog::on_QBtn_NoiseSwitch_clicked()
{
    // The new state is flipped from the cached m_on, not read back from the image.
    const bool on = !m_on;
    m_image.system().setU8(sys::AmpSwitch, on ? 1 : 0);
    showState(on);
}

void AMPDialog::on_QB_CloseDlg_clicked()
{
    FramelessDialog::on_QB_CloseDlg_clicked();
}

} // namespace vqd
