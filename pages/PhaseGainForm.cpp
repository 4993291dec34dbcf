/*
 * Channel panel for the current output: a gain box with slider and -/+ buttons, a polarity button,
 * and a phase box with slider. refresh() reloads every control with its signals blocked and first
 * re-derives, from the speaker role, whether gain is edited in subwoofer levels or decibels. Edits
 * from a box or a slider go through storeGain or storePhase, which hold an ImageLock, write the
 * current output and shift each linked output by the same difference, clamped. The partner control
 * is then updated with its signals blocked, so the value is not stored a second time. The panel
 * refreshes itself when the current channel or the data lock changes.
 */
#include "PhaseGainForm.h"

#include "ControlNames.h"
#include "CustomButton.h"
#include "DataLock.h"
#include "NumSpin.h"
#include "OutputSelection.h"
#include "PageContext.h"
#include "ParameterImage.h"
#include "PictureButton.h"
#include "PixmapSlider.h"
#include "ScaleFactor.h"
#include "SpeakerRoles.h"

#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>

namespace vqd {

namespace {
// Design size is 300 by 100. There are 40 codes per subwoofer level and 10 per decibel.
// NeutralGain 600 is shown while locked; with the -60 dB offset it reads 600 / 10 - 60 = 0 dB.
constexpr int DesignWidth = 300;
constexpr int DesignHeight = 100;
constexpr int LevelCodes = 40;
constexpr int DecibelCodes = 10;
constexpr int NeutralGain = 600;

// Roles whose phase turns a bass speaker against the others.
bool bassPhase(int role)
{
    // True for role codes 3, 9, 14, 17 and any subwoofer role; the result only chooses the phase
    // title text.
    return role == 3 || role == 9 || role == 14 || role == 17 || roles::isSubwoofer(role);
}
} // namespace

// Controls are positioned with place() in design coordinates, and the sliders with move() through
// ScaleFactor. The constructor ends with refresh(), which calls applyGainSetup again, so the gain
// setup always matches the current role.
PhaseGainForm::PhaseGainForm(PageContext& context, QWidget* parent) : ChannelPanel(context, parent)
{
    setObjectName(QStringLiteral("PhaseGainForm"));
    setDesignSize(DesignWidth, DesignHeight);

    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };
    m_title = label("Label_Name");
    place(m_title, 12, 6, 180, 24);
    m_gainTitle = label("label_Gain_Title");
    place(m_gainTitle, 12, 38, 68, 22);
    m_phaseTitle = label("label_phase_Title");
    place(m_phaseTitle, 12, 70, 68, 22);

    m_polarity = new PictureButton(this);
    m_polarity->setObjectName(QStringLiteral("QBtn_Phase"));
    m_polarity->setCheckable(true);
    m_polarity->setFocusPolicy(Qt::TabFocus);
    m_polarity->setCursor(Qt::PointingHandCursor);
    place(m_polarity, 208, 7, 80, 22);
    connect(m_polarity, &QPushButton::clicked, this, &PhaseGainForm::on_QBtn_Phase_clicked);

    m_gain = makeBox(QStringLiteral("spinBox_CH_Gain"), ValueKind::ChannelGain);
    place(m_gain, 84, 38, 76, 22);
    connect(m_gain, qOverload<int>(&NumSpin::spinValue_Changed), this, &PhaseGainForm::CHGain_Changed);

    m_redu = new CustomButton(QStringLiteral("-"), this);
    m_redu->setObjectName(QStringLiteral("QBtn_DelayRedu"));
    place(m_redu, 164, 40, 18, 18);
    connect(m_redu, &CustomButton::mouseClicked, this, &PhaseGainForm::SLOT_DelayRedu);

    m_gainSlider = makeSlider(QStringLiteral("QSlider_CH_Gain"), 80);
    m_gainSlider->move(ScaleFactor::px(186), ScaleFactor::px(40));
    connect(m_gainSlider, &PixmapSlider::valueChanged, this, &PhaseGainForm::Slot_SliderGainChanged);

    m_add = new CustomButton(QStringLiteral("+"), this);
    m_add->setObjectName(QStringLiteral("QBtn_DelayAdd"));
    place(m_add, 270, 40, 18, 18);
    connect(m_add, &CustomButton::mouseClicked, this, &PhaseGainForm::SLOT_DelayAdd);

    m_phase = makeBox(QStringLiteral("spinBox_Phase"), ValueKind::PhaseAngle);
    // The phase box and slider share the range MinPhase..MaxPhase (20..200), so a phase value
    // passes between them unchanged.
    m_phase->setRange(MinPhase, MaxPhase);
    m_phase->setOffset(MinPhase);
    place(m_phase, 84, 70, 76, 22);
    connect(m_phase, qOverload<int>(&NumSpin::spinValue_Changed), this,
            &PhaseGainForm::SLOT_PhaseSpinvalueChanged);

    m_phaseSlider = makeSlider(QStringLiteral("QSlider_Phase"), 124);
    m_phaseSlider->setRange(MinPhase, MaxPhase);
    m_phaseSlider->move(ScaleFactor::px(164), ScaleFactor::px(72));
    connect(m_phaseSlider, &PixmapSlider::valueChanged, this, &PhaseGainForm::Slot_SliderPhaseChanged);
    // Each slider shows its box's formatted text, so slider and box read the same.
    m_gainSlider->setValueText([box = m_gain] { return box->text(); });
    m_phaseSlider->setValueText([box = m_phase] { return box->text(); });

    // Channel changes and lock changes both trigger a full refresh.
    connect(&context.selection, &OutputSelection::currentChannelChanged, this, &PhaseGainForm::refresh);
    connect(&context.dataLock, &DataLock::lockedChanged, this, &PhaseGainForm::refresh);

    applyGainSetup();
    retranslate();
    refresh();
}

bool PhaseGainForm::subwoofer() const
{
    // Uses the role of the channel shown, passed through roles::validCode before the subwoofer
    // test.
    return roles::isSubwoofer(roles::validCode(m_context.image.system().role(channel())));
}

int PhaseGainForm::gainStep() const
{
    // Subwoofer: 600 / 40 = 15 slider positions; otherwise 660 / 10 = 66.
    return m_subwoofer ? LevelCodes : DecibelCodes;
}

void PhaseGainForm::applyGainSetup()
{
    m_subwoofer = subwoofer();
    // Both controls are blocked because changing the value kind or range can adjust their values
    // and would otherwise trigger a store.
    const QSignalBlocker blockBox(m_gain);
    const QSignalBlocker blockSlider(m_gainSlider);
    if (m_subwoofer) {
        // Levels 0..15 without a unit.
        m_gain->setValueKind(ValueKind(ValueKind::SubwooferLevel, 0, MaxSubwooferGain, LevelCodes, 0));
        m_gainSlider->setRange(0, MaxSubwooferGain / LevelCodes);
    } else {
        // -60..6 dB.
        m_gain->setValueKind(ValueKind(ValueKind::ChannelGain, 0, MaxGain, DecibelCodes, 60));
        m_gainSlider->setRange(0, MaxGain / DecibelCodes);
    }
}

void PhaseGainForm::retranslate()
{
    // The phase title is recomputed from the role on every call, which is why refresh() ends with
    // retranslate().
    m_title->setText(tr("通道设置"));
    m_gainTitle->setText(tr("增益"));
    const int role = roles::validCode(m_context.image.system().role(channel()));
    m_phaseTitle->setText(bassPhase(role) ? tr("低音相位") : tr("相位"));
    showPolarity(m_polarity->isChecked());
    nameControls();
}

void PhaseGainForm::nameControls()
{
    const int c = channel();
    const QString gain = ControlNames::channelGain(c);
    m_gain->setAccessibleName(gain);
    m_gainSlider->setAccessibleName(ControlNames::slider(gain));
    m_redu->setAccessibleName(ControlNames::stepDown(gain));
    m_add->setAccessibleName(ControlNames::stepUp(gain));
    m_polarity->setAccessibleName(ControlNames::channelPolarity(c));
    m_phase->setAccessibleName(ControlNames::channelPhase(c));
    m_phaseSlider->setAccessibleName(ControlNames::slider(ControlNames::channelPhase(c)));
}

void PhaseGainForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ChannelPanel::changeEvent(event);
}

void PhaseGainForm::showPolarity(bool inverted)
{
    m_polarity->setChecked(inverted);
    m_polarity->setText(inverted ? tr("反相") : tr("正相"));
}

void PhaseGainForm::refresh()
{
    applyGainSetup();
    // While the data is locked, fixed values are shown instead of the image's: gain 600, gain
    // slider at its top, phase MinPhase, polarity not inverted.
    int gain = NeutralGain;
    int gainPosition = m_gainSlider->maximum();
    int phase = MinPhase;
    bool inverted = false;
    if (!dataLocked()) {
        const OutputBlock block = m_context.image.output(channel());
        gain = block.channelGain();
        // Integer division: a gain of 615 with step 10 puts the slider at 61.
        gainPosition = gain / gainStep();
        phase = block.phaseAngle();
        inverted = block.inverted();
    }
    {
        const QSignalBlocker blockSlider(m_gainSlider);
        m_gainSlider->setValue(gainPosition);
    }
    {
        const QSignalBlocker blockBox(m_gain);
        m_gain->setValue(gain);
    }
    {
        const QSignalBlocker blockSlider(m_phaseSlider);
        m_phaseSlider->setValue(phase);
    }
    {
        const QSignalBlocker blockBox(m_phase);
        m_phase->setValue(phase);
    }
    showPolarity(inverted);
    // Brings the phase title and accessible names up to date for the channel just loaded.
    retranslate();
}

bool PhaseGainForm::storeGain(int code)
{
    // Channels whose sound this edit turned on; they are collected under the lock and announced
    // after it.
    QVector<int> unmuted;
    {
        const ImageLock lock(m_context.image);
        const int current = channel();
        const OutputBlock block = m_context.image.output(current);
        const int difference = code - block.channelGain();
        // An unchanged code writes nothing and returns false, which stops the caller from
        // mirroring the value.
        if (difference == 0)
            return false;
        block.setChannelGain(code);
        if (!block.channelOn()) {
            block.setChannelOn(true);
            unmuted.append(current);
        }
        for (int c : linkedOutputs()) {
            const OutputBlock linked = m_context.image.output(c);
            // Each linked output moves by the same difference and is clamped to 0..MaxGain. For
            // example, an edit from 500 to 520 moves a linked output at 650 to 670, clamped to
            // 660.
            linked.setChannelGain(qBound(0, linked.channelGain() + difference, MaxGain));
            if (!linked.channelOn()) {
                linked.setChannelOn(true);
                unmuted.append(c);
            }
        }
    }
    // By now the ImageLock has gone out of scope, so handlers of channelUnmuted run without it
    // held.
    for (int c : unmuted)
        emit channelUnmuted(c);
    return true;
}

void PhaseGainForm::CHGain_Changed(int mGain)
{
    if (!storeGain(mGain))
        return;
    const QSignalBlocker blocker(m_gainSlider);
    // For example, a box value of 615 puts the slider at 61.
    m_gainSlider->setValue(mGain / gainStep());
}

void PhaseGainForm::Slot_SliderGainChanged(int mGain)
{
    // For example, slider position 7 on a subwoofer gives code 280.
    const int code = mGain * gainStep();
    if (!storeGain(code))
        return;
    const QSignalBlocker blocker(m_gain);
    m_gain->setValue(code);
}

void PhaseGainForm::SLOT_DelayAdd()
{
    // Both step buttons act through the gain box rather than on the image directly.
    m_gain->stepBy(1);
}

void PhaseGainForm::SLOT_DelayRedu()
{
    m_gain->stepBy(-1);
}

void PhaseGainForm::on_QBtn_Phase_clicked(bool checked)
{
    // Polarity belongs to one speaker's wiring, so linked outputs keep theirs.
    m_context.image.output(channel()).setInverted(checked);
    showPolarity(checked);
}

bool PhaseGainForm::storePhase(int code)
{
    const ImageLock lock(m_context.image);
    const OutputBlock block = m_context.image.output(channel());
    const int difference = code - block.phaseAngle();
    if (difference == 0)
        return false;
    block.setPhaseAngle(code);
    for (int c : linkedOutputs()) {
        const OutputBlock linked = m_context.image.output(c);
        // Same difference-and-clamp rule as for gain, within MinPhase..MaxPhase. For example, an
        // edit from 190 to 200 moves a linked output at 195 to 200, not 205. Phase edits never
        // unmute.
        linked.setPhaseAngle(qBound(MinPhase, linked.phaseAngle() + difference, MaxPhase));
    }
    return true;
}

void PhaseGainForm::Slot_SliderPhaseChanged(int mphase)
{
    // The phase box is updated only when the slider value was actually stored.
    if (!storePhase(mphase))
        return;
    const QSignalBlocker blocker(m_phase);
    m_phase->setValue(mphase);
}

void PhaseGainForm::SLOT_PhaseSpinvalueChanged(int arg1)
{
    // The phase slider is updated only when the box value was actually stored.
    if (!storePhase(arg1))
        return;
    const QSignalBlocker blocker(m_phaseSlider);
    m_phaseSlider->setValue(arg1);
}

} // namespace vqd
