/*
 * Builds the noise-gate dialog around one visible NumSpin, 0..80 in steps of one, started from the
 * NoiseGate system byte. Each value change of that box is written back through storeByte. Three
 * more boxes are made hidden at one spot and are not connected here; their slots write other
 * system offsets through the same helper. storeByte holds an ImageLock across its
 * read-compare-write, so a value equal to the stored one is not written again.
 */
#include "AdvDlg.h"

#include "ImageLayout.h"
#include "NumSpin.h"
#include "ParameterImage.h"

#include <QLabel>

namespace vqd {

AdvDlg::AdvDlg(ParameterImage& image, QWidget* parent) : FramelessDialog(parent), m_image(image)
{
    setObjectName(QStringLiteral("AdvDlg"));
    setDesignSize(280, 180);

    m_label = new QLabel(body());
    m_label->setObjectName(QStringLiteral("label_Noise"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(m_label, 20, 90, 150, 21);

    m_noise = new NumSpin(body());
    m_noise->setObjectName(QStringLiteral("QSpin_noise"));
    m_noise->setKind(ValueKind::LevelDbu);
    m_noise->setRange(0, 80);
    m_noise->setSingleStep(1);
    m_noise->setAlignment(Qt::AlignCenter);
    place(m_noise, 180, 90, 70, 22);
    // The value is loaded before the connect below, so loading it does not write it back into the
    // image.
    m_noise->setValue(image.system().u8(sys::NoiseGate));
    connect(m_noise, qOverload<int>(&NumSpin::spinValue_Changed), this, &AdvDlg::SLOT_InputNoiseFunc);

    // Kept for the processor's other system values; not shown.
    const auto hiddenBox = [this](const char* name, int kind, int minimum, int maximum,
                                  const QString& suffix) {
        auto* box = new NumSpin(body());
        box->setObjectName(QLatin1String(name));
        box->setKind(kind);
        box->setRange(minimum, maximum);
        box->setSuffix(suffix);
        place(box, 10, 160, 40, 20);
        box->hide();
        return box;
    };
    m_mixerStart = hiddenBox("QSpin_MixerStart", ValueKind::SignedLevel, 0, 120, QStringLiteral("dBu"));
    m_mainSourceDec =
        hiddenBox("QSpin_MainSourceDec", ValueKind::InvertedPercent, 0, 120, QStringLiteral("dB"));
    m_mixDelayOpen = hiddenBox("QSpin_MixDelayOpen", ValueKind::PlainCount, 2, 30, QStringLiteral("s"));

    retranslate();
}

void AdvDlg::retranslate()
{
    setTitle(tr("噪声门限设置"));
    m_label->setText(tr("系统噪声门限："));
    m_label->setBuddy(m_noise);
    // The special-value text is set here rather than in the constructor so it follows each
    // language change.
    m_noise->setSpecialValueText(tr("关闭"));
}

void AdvDlg::wheelStep(int steps)
{
    // Only the sign counts: steps of 3 or -2 move the noise box by +1 or -1, and 0 does nothing.
    if (steps != 0)
        m_noise->stepBy(steps > 0 ? 1 : -1);
}

void AdvDlg::storeByte(int offset, int value)
{
    // The lock spans both the read and the write, so the comparison and the store see the same
    // image.
    const ImageLock lock(m_image);
    const SystemRecord system = m_image.system();
    // Skips the write when the byte already holds the value.
    if (system.u8(offset) != value)
        system.setU8(offset, value);
}

void AdvDlg::SLOT_MixerStart(int nNoise)
{
    storeByte(sys::MixerStartLevel, nNoise);
}

void AdvDlg::SLOT_MainSourceDec(int nNoise)
{
    storeByte(sys::MainSourceDecrement, nNoise);
}

void AdvDlg::SLOT_MixDelayOpen(int nNoise)
{
    storeByte(sys::MixDelay, nNoise);
}

void AdvDlg::SLOT_InputNoiseFunc(int nNoise)
{
    storeByte(sys::NoiseGate, nNoise);
}

void AdvDlg::on_QB_CloseDlg_clicked()
{
    // Typed text is applied when the box loses focus; take it before closing.
    m_noise->interpretText();
    FramelessDialog::on_QB_CloseDlg_clicked();
}

} // namespace vqd
