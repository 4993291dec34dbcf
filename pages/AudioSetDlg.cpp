/*
 * Builds the main-source panel: four source tiles on the left, a divider line painted at DividerX,
 * and to its right the attenuation title, a pixmap slider and a NumSpin. The stored value is the
 * attenuation 0..100 in the MainAttenuation system byte. The box shows that value directly, while
 * the slider shows the remaining level, 100 minus it. Each control's handler writes the store only
 * when the value differs, then updates the other control under a QSignalBlocker so the pair cannot
 * echo changes back and forth. Source clicks hold off status mirroring, write the main source and
 * ask the mix panel, if one is set, to restyle.
 */
#include "AudioSetDlg.h"

#include "AudioMix.h"
#include "ControlNames.h"
#include "LinkView.h"
#include "MainWindowRef.h"
#include "NumSpin.h"
#include "PageContext.h"
#include "ParameterImage.h"
#include "PixmapSlider.h"
#include "ScaleFactor.h"
#include "SourceButton.h"

#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>

namespace vqd {

namespace {
constexpr int MaxAttenuation = 100;
// Designed x of the divider between the tiles and the attenuation.
constexpr int DividerX = 700;
constexpr int AttenuationX = 740;
} // namespace

AudioSetDlg::AudioSetDlg(PageContext& context, QWidget* parent)
    : SourcePanel(context, parent),
      m_environment(context.pending, [&link = context.link] { return link.isConnected(); })
{
    setObjectName(QStringLiteral("AudioSetDlg"));
    // The minimum width covers the attenuation column: 740 + 350 = 1090 design units, scaled.
    setMinimumWidth(ScaleFactor::px(AttenuationX + 350));
    addSource(Spdif, "QB_SPDIF", QStringLiteral("AudioMix/Spdif"), "AudioMix_spdif_text", 0);
    addSource(HighLevel, "QB_Hilevel", QStringLiteral("AudioMix/HiLevel"), "AudioMix_hilevel_text", 1);
    addSource(Bluetooth, "QB_BLE", QStringLiteral("AudioMix/BLE"), "AudioMix_ble_text", 2);
    addSource(Aux, "QB_AUX", QStringLiteral("AudioMix/AUX"), "AudioMix_aux_text", 3);
    for (SourceButton* b : m_buttons)
        connect(b, &QPushButton::clicked, this, &AudioSetDlg::On_Source_Clicked);

    m_attenuationTitle = new QLabel(this);
    m_attenuationTitle->setObjectName(QStringLiteral("QLabel_MainGainWeeken"));
    place(m_attenuationTitle, AttenuationX, 52, 330, 24);

    m_slider = new PixmapSlider(this);
    m_slider->setObjectName(QStringLiteral("QSlider_attenuation"));
    m_slider->setPictures(QStringLiteral("AudioMix/slider_normal"), QStringLiteral("AudioMix/slider_focus"),
                          QStringLiteral("AudioMix/m_Thumb"));
    m_slider->setRange(0, MaxAttenuation);
    // The slider is only moved, not placed, so it keeps its own size.
    m_slider->move(ScaleFactor::px(AttenuationX), ScaleFactor::px(95));
    connect(m_slider, &PixmapSlider::valueChanged, this, &AudioSetDlg::Slot_SliderChanged);

    m_box = new NumSpin(this);
    m_box->setObjectName(QStringLiteral("QSp_attenuation"));
    m_box->setValueKind(ValueKind(ValueKind::InvertedPercent, 0, MaxAttenuation, 1.0, MaxAttenuation));
    m_box->setEnvironment(&m_environment);
    place(m_box, AttenuationX + 256, 92, 70, 24);
    connect(m_box, qOverload<int>(&NumSpin::spinValue_Changed), this, &AudioSetDlg::Slot_SpinChanged);
    // The slider's value text is taken from the box, so both show the same wording.
    m_slider->setValueText([box = m_box] { return box->text(); });

    retranslate();
    refresh();
}

void AudioSetDlg::retranslate()
{
    m_title->setText(tr("主音源选择"));
    m_attenuationTitle->setText(tr("主音源衰减量"));
    m_box->setAccessibleName(ControlNames::mainAttenuation());
    m_slider->setAccessibleName(ControlNames::slider(ControlNames::mainAttenuation()));
    retranslateSources();
}

QString AudioSetDlg::tileName(const QString& source) const
{
    return ControlNames::mainSource(source);
}

int AudioSetDlg::storedAttenuation() const
{
    return m_context.image.system().u8(sys::MainAttenuation);
}

void AudioSetDlg::storeAttenuation(int value)
{
    m_context.image.system().setU8(sys::MainAttenuation, value);
}

void AudioSetDlg::refresh()
{
    const int attenuation = storedAttenuation();
    {
        const QSignalBlocker blocker(m_slider);
        // The slider shows the remaining level: an attenuation of 30 puts it at 70.
        m_slider->setValue(MaxAttenuation - attenuation);
    }
    {
        const QSignalBlocker blocker(m_box);
        m_box->setValue(attenuation);
    }
    showChosen(m_context.image.system().mainSource());
}

void AudioSetDlg::On_Source_Clicked()
{
    auto* clicked = qobject_cast<SourceButton*>(sender());
    if (!clicked)
        return;
    m_context.window.holdOffMirroring(SourceHoldOffMs);
    m_context.image.system().setMainSource(clicked->code());
    showChosen(clicked->code());
    if (m_mix)
        m_mix->restyle();
}

void AudioSetDlg::Slot_SliderChanged(int pos)
{
    // A slider at 70 means an attenuation of 30; if 30 is already stored, nothing is written or
    // echoed.
    const int attenuation = MaxAttenuation - pos;
    if (attenuation == storedAttenuation())
        return;
    storeAttenuation(attenuation);
    const QSignalBlocker blocker(m_box);
    m_box->setValue(attenuation);
}

void AudioSetDlg::Slot_SpinChanged(int value)
{
    // A box value equal to the stored one returns early, so the slider is not moved again.
    if (value == storedAttenuation())
        return;
    storeAttenuation(value);
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(MaxAttenuation - value);
}

void AudioSetDlg::paintEvent(QPaintEvent* event)
{
    SourcePanel::paintEvent(event);
    QPainter painter(this);
    // The pen stays at least 1 pixel wide at small scales.
    painter.setPen(QPen(QColor(QStringLiteral("#2d373d")), qMax(1, ScaleFactor::px(1))));
    const int x = ScaleFactor::px(DividerX);
    // The divider is inset 24 design units from the top and bottom edges.
    painter.drawLine(x, ScaleFactor::px(24), x, height() - ScaleFactor::px(24));
}

} // namespace vqd
