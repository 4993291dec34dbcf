/*
 * Edits one crossover filter of the current output: the high-pass, or the low-pass once
 * setLowPass() is called. The controls are an on/off switch, a type button and slider, a frequency
 * box and slider with step buttons, and a slope box and slider. All reads and writes go through
 * frequency(), type(), slope() and their setters, which pick the high-pass or low-pass fields by
 * m_lowPass, so every other method serves both filters. Edits change the current channel and its
 * linked outputs under an ImageLock and emit hlpChanged(row()). While the data lock is on, the
 * display reads the default copy. Each control's partner is updated under a QSignalBlocker, so
 * showing a value never comes back as a new edit.
 */
#include "HPFForm.h"

#include "ControlNames.h"
#include "CrossoverMemory.h"
#include "CustomButton.h"
#include "DataLock.h"
#include "NumSpin.h"
#include "OutputSelection.h"
#include "PageContext.h"
#include "ParameterImage.h"
#include "PictureButton.h"
#include "PixmapSlider.h"
#include "ScaleFactor.h"
#include "ValueScales.h"

#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>

namespace vqd {

namespace {
constexpr int DesignWidth = 300;
constexpr int DesignHeight = 132;
// The index of the slider's last position.
constexpr int LastSliderPosition = scales::CrossoverSliderCount - 1;
} // namespace

HPFForm::HPFForm(PageContext& context, QWidget* parent) : ChannelPanel(context, parent)
{
    setObjectName(QStringLiteral("HPFForm"));
    setDesignSize(DesignWidth, DesignHeight);

    const auto label = [this](const char* name, Qt::Alignment alignment) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(alignment | Qt::AlignVCenter);
        return l;
    };
    m_title = label("Label_Name", Qt::AlignLeft);
    place(m_title, 12, 6, 200, 24);
    m_typeName = label("HiTypeName", Qt::AlignLeft);
    place(m_typeName, 12, 38, 68, 22);
    m_freqName = label("HiFreqName", Qt::AlignLeft);
    place(m_freqName, 12, 70, 68, 22);
    m_slopeName = label("HiOctName", Qt::AlignLeft);
    place(m_slopeName, 12, 102, 68, 22);

    m_switch = new PictureButton(this);
    m_switch->setObjectName(QStringLiteral("QB_HiFreq_switch"));
    m_switch->setCheckable(true);
    m_switch->setCursor(Qt::PointingHandCursor);
    m_switch->setFocusPolicy(Qt::TabFocus);
    // Selected means the filter is off.
    m_switch->setPictures(QStringLiteral("EQ/HLPFreq_Open"), QStringLiteral("EQ/HLPFreq_Open"),
                          QStringLiteral("EQ/HLPFreq_Close"), QStringLiteral("EQ/HLPFreq_Close"));
    place(m_switch, 252, 9, 36, 18);
    connect(m_switch, &QPushButton::clicked, this, &HPFForm::on_QB_HiFreq_switch_clicked);

    m_type = new PictureButton(this);
    m_type->setObjectName(QStringLiteral("QBtn_type"));
    m_type->setFocusPolicy(Qt::TabFocus);
    m_type->setCursor(Qt::PointingHandCursor);
    place(m_type, 84, 38, 98, 22);
    connect(m_type, &QPushButton::clicked, this, &HPFForm::on_QBtn_type_clicked);

    m_typeSlider = makeSlider(QStringLiteral("QSlider_type"), 102);
    m_typeSlider->setRange(0, MaxType);
    // Sliders are only moved here; their size comes from makeSlider().
    m_typeSlider->move(ScaleFactor::px(186), ScaleFactor::px(40));
    connect(m_typeSlider, &PixmapSlider::valueChanged, this, &HPFForm::Slot_slidertype_Changed);

    m_freq = makeBox(QStringLiteral("QSP_HiFreq"), ValueKind::CrossoverFrequency);
    place(m_freq, 84, 70, 76, 22);
    connect(m_freq, qOverload<int>(&NumSpin::spinValue_Changed), this, &HPFForm::SLOT_HiFreq_SpinChanged);

    m_redu = new CustomButton(QStringLiteral("-"), this);
    m_redu->setObjectName(QStringLiteral("QBtn_DelayRedu"));
    place(m_redu, 164, 72, 18, 18);
    connect(m_redu, &CustomButton::mouseClicked, this, &HPFForm::SLOT_HLP_Redu);

    m_freqSlider = makeSlider(QStringLiteral("QSlider_freq"), 80);
    m_freqSlider->setRange(0, LastSliderPosition);
    m_freqSlider->move(ScaleFactor::px(186), ScaleFactor::px(72));
    connect(m_freqSlider, &PixmapSlider::valueChanged, this, &HPFForm::Slot_sliderfreq_Changed);

    m_add = new CustomButton(QStringLiteral("+"), this);
    m_add->setObjectName(QStringLiteral("QBtn_DelayAdd"));
    place(m_add, 270, 72, 18, 18);
    connect(m_add, &CustomButton::mouseClicked, this, &HPFForm::SLOT_HLP_Add);

    m_slopeBox = makeBox(QStringLiteral("spinBox_oct"), ValueKind::Slope);
    m_slopeBox->setRange(0, MaxSlope);
    place(m_slopeBox, 84, 102, 76, 22);
    connect(m_slopeBox, qOverload<int>(&NumSpin::spinValue_Changed), this, &HPFForm::Slot_spinOct_Changed);

    m_slopeSlider = makeSlider(QStringLiteral("QSlider_oct"), 102);
    m_slopeSlider->setRange(0, MaxSlope);
    m_slopeSlider->move(ScaleFactor::px(186), ScaleFactor::px(104));
    connect(m_slopeSlider, &PixmapSlider::valueChanged, this, &HPFForm::Slot_sliderOct_Changed);
    // Each slider shows its partner control's text, so both always read alike.
    m_typeSlider->setValueText([type = m_type] { return type->text(); });
    m_freqSlider->setValueText([box = m_freq] { return box->text(); });
    m_slopeSlider->setValueText([box = m_slopeBox] { return box->text(); });

    // The accessible names include the channel, so they are rebuilt. Refreshing with save false
    // leaves the crossover memory untouched.
    connect(&context.selection, &OutputSelection::currentChannelChanged, this, [this] {
        nameControls();
        refresh(false);
    });
    // Locking or unlocking switches which copy of the image is shown.
    connect(&context.dataLock, &DataLock::lockedChanged, this, [this] { refresh(false); });

    retranslate();
    refresh(false);
}

void HPFForm::setLowPass()
{
    // Until this is called the form is a high-pass. Calling it relabels the form and reads the
    // low-pass values.
    m_lowPass = true;
    retranslate();
    refresh(false);
}

int HPFForm::frequency(const OutputBlock& block) const
{
    return m_lowPass ? block.lowPassFrequency() : block.highPassFrequency();
}

int HPFForm::otherFrequency(const OutputBlock& block) const
{
    return m_lowPass ? block.highPassFrequency() : block.lowPassFrequency();
}

int HPFForm::type(const OutputBlock& block) const
{
    return m_lowPass ? block.lowPassType() : block.highPassType();
}

int HPFForm::slope(const OutputBlock& block) const
{
    return m_lowPass ? block.lowPassSlope() : block.highPassSlope();
}

void HPFForm::setFrequency(const OutputBlock& block, int hz) const
{
    if (m_lowPass)
        block.setLowPassFrequency(hz);
    else
        block.setHighPassFrequency(hz);
}

void HPFForm::setType(const OutputBlock& block, int type) const
{
    if (m_lowPass)
        block.setLowPassType(type);
    else
        block.setHighPassType(type);
}

void HPFForm::setSlope(const OutputBlock& block, int slope) const
{
    if (m_lowPass)
        block.setLowPassSlope(slope);
    else
        block.setHighPassSlope(slope);
}

int HPFForm::offFrequency() const
{
    // The switch counts the filter as off only when its frequency equals this value exactly.
    return m_lowPass ? CrossoverMemory::LowPassOff : CrossoverMemory::HighPassOff;
}

OutputBlock HPFForm::shownBlock() const
{
    return m_context.image.output(channel(), dataLocked() ? ParameterImage::Copy::Default
                                                          : ParameterImage::Copy::Working);
}

QString HPFForm::typeText(int type, int slope)
{
    // With slope code 0 the type shows as empty, whatever its type code; unknown type codes do
    // too.
    if (slope == 0)
        return tr("空");
    switch (type) {
    case 0:
        return tr("宁克-锐");
    case 1:
        return tr("贝塞尔");
    case 2:
        return tr("巴特沃斯");
    default:
        return tr("空");
    }
}

void HPFForm::retranslate()
{
    m_title->setText(m_lowPass ? tr("低通滤波器") : tr("高通滤波器"));
    m_typeName->setText(tr("类型"));
    m_freqName->setText(tr("频率"));
    m_slopeName->setText(tr("斜率"));
    nameControls();
    showType();
}

void HPFForm::nameControls()
{
    const int c = channel();
    const QString frequency = ControlNames::filterFrequency(c, m_lowPass);
    m_switch->setAccessibleName(ControlNames::filterOff(c, m_lowPass));
    m_type->setAccessibleName(ControlNames::filterType(c, m_lowPass));
    m_typeSlider->setAccessibleName(ControlNames::slider(ControlNames::filterType(c, m_lowPass)));
    m_freq->setAccessibleName(frequency);
    m_freqSlider->setAccessibleName(ControlNames::slider(frequency));
    m_redu->setAccessibleName(ControlNames::stepDown(frequency));
    m_add->setAccessibleName(ControlNames::stepUp(frequency));
    m_slopeBox->setAccessibleName(ControlNames::filterSlope(c, m_lowPass));
    m_slopeSlider->setAccessibleName(ControlNames::slider(ControlNames::filterSlope(c, m_lowPass)));
}

void HPFForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ChannelPanel::changeEvent(event);
}

void HPFForm::refresh(bool save)
{
    const OutputBlock block = shownBlock();
    const int hz = frequency(block);
    const int slopeCode = slope(block);
    showFrequency(hz);
    {
        const QSignalBlocker blockSlider(m_slopeSlider);
        m_slopeSlider->setValue(slopeCode);
    }
    {
        const QSignalBlocker blockBox(m_slopeBox);
        m_slopeBox->setValue(slopeCode);
    }
    // With save set, the current channel's settings are also passed to the crossover memory
    // through rememberLinked().
    if (save)
        m_context.selection.crossoverMemory().rememberLinked(m_context.image, channel());
    showType();
    showSwitch(hz);
}

void HPFForm::focusFrequency()
{
    m_freq->setFocus(Qt::OtherFocusReason);
    m_freq->selectAll();
}

void HPFForm::showFrequency(int hz)
{
    {
        const QSignalBlocker blockBox(m_freq);
        m_freq->setValue(hz);
    }
    const QSignalBlocker blockSlider(m_freqSlider);
    // The slider takes the index that crossoverSliderIndex picks for hz, so a frequency between
    // two positions still lands on one of them.
    m_freqSlider->setValue(scales::crossoverSliderIndex(hz));
}

void HPFForm::showType()
{
    const OutputBlock block = shownBlock();
    const int slopeCode = slope(block);
    const int typeCode = type(block);
    const bool hasType = slopeCode != 0;
    m_type->setText(typeText(typeCode, slopeCode));
    m_type->setAccessibleDescription(m_type->text());
    m_type->setEnabled(hasType);
    const QSignalBlocker blocker(m_typeSlider);
    // With no type (slope 0) the slider rests at 0 and is disabled.
    m_typeSlider->setValue(hasType ? typeCode : 0);
    m_typeSlider->setEnabled(hasType);
}

void HPFForm::showSwitch(int hz)
{
    m_switch->setChecked(hz == offFrequency());
}

void HPFForm::storeFrequency(int hz, bool remember)
{
    CrossoverMemory& memory = m_context.selection.crossoverMemory();
    const auto store = [&](int c) {
        setFrequency(m_context.image.output(c), hz);
        // Only edits made through the frequency controls are remembered; the switch stores without
        // remembering.
        if (!remember)
            return;
        if (m_lowPass)
            memory.setLowPass(c, hz);
        else
            memory.setHighPass(c, hz);
    };
    // Held across the current and linked outputs, so they all change together.
    const ImageLock lock(m_context.image);
    store(channel());
    for (int c : linkedOutputs())
        store(c);
}

void HPFForm::changeFrequency(int hz, From from)
{
    const OutputBlock block = m_context.image.output(channel());
    // An unchanged value, such as a slider position that maps to the current frequency, stores
    // nothing and emits nothing.
    if (hz == frequency(block))
        return;
    // A high-pass above the low-pass (or a low-pass below the high-pass)
    // would leave no band at all: it stops at the other filter.
    const int other = otherFrequency(block);
    // For example, a high-pass typed as 3000 Hz while the low-pass sits at 2000 Hz is stored as
    // 2000. showFrequency() then corrects the control that still shows 3000.
    if (m_lowPass ? hz < other : hz > other) {
        hz = other;
        showFrequency(hz);
    }
    storeFrequency(hz, true);
    showSwitch(hz);
    // The control that sent the value already shows it, so only its partner is set.
    if (from == From::Box) {
        const QSignalBlocker blocker(m_freqSlider);
        m_freqSlider->setValue(scales::crossoverSliderIndex(hz));
    } else {
        const QSignalBlocker blocker(m_freq);
        m_freq->setValue(hz);
    }
    emit hlpChanged(row());
}

void HPFForm::SLOT_HiFreq_SpinChanged(int mHifreq)
{
    changeFrequency(mHifreq, From::Box);
}

void HPFForm::Slot_sliderfreq_Changed(int m_freq)
{
    changeFrequency(scales::crossoverSliderFrequency(m_freq), From::Slider);
}

void HPFForm::SLOT_HLP_Add()
{
    // Moving the slider emits valueChanged, so a step goes through the same limiting and storing
    // as a drag.
    m_freqSlider->setValue(qMin(m_freqSlider->value() + 1, LastSliderPosition));
}

void HPFForm::SLOT_HLP_Redu()
{
    m_freqSlider->setValue(qMax(m_freqSlider->value() - 1, 0));
}

void HPFForm::on_QB_HiFreq_switch_clicked()
{
    // The click has already toggled the switch: it was selected (filter off)
    // when it is now unselected.
    const bool wasOff = !m_switch->isChecked();
    const int c = channel();
    const CrossoverMemory& memory = m_context.selection.crossoverMemory();
    const int previous = m_lowPass ? memory.lowPass(c) : memory.highPass(c);
    // Turning the filter on with only the off frequency remembered would leave it off, so the
    // switch is set back and nothing changes.
    if (wasOff && previous == offFrequency()) {
        m_switch->setChecked(true);
        return;
    }
    int hz = offFrequency();
    if (wasOff) {
        const int other = otherFrequency(m_context.image.output(c));
        // Restores the remembered frequency, held at the other filter. For example, a high-pass
        // remembered at 120 Hz with the low-pass at 80 Hz comes back at 80 Hz.
        hz = m_lowPass ? qMax(other, previous) : qMin(other, previous);
    }
    // Not remembered, so turning the filter off keeps the last real frequency in memory for the
    // next time it is turned on.
    storeFrequency(hz, false);
    m_switch->setChecked(!wasOff);
    showFrequency(hz);
    emit hlpChanged(row());
}

void HPFForm::storeType(int typeCode)
{
    {
        const ImageLock lock(m_context.image);
        setType(m_context.image.output(channel()), typeCode);
        for (int c : linkedOutputs())
            setType(m_context.image.output(c), typeCode);
    }
    showType();
    emit hlpChanged(row());
}

void HPFForm::Slot_slidertype_Changed(int typeCode)
{
    // Skips values that match the stored type, so re-showing the same value stores nothing.
    if (typeCode == type(m_context.image.output(channel())))
        return;
    storeType(typeCode);
}

void HPFForm::on_QBtn_type_clicked()
{
    // Linkwitz-Riley -> Butterworth -> Bessel -> Linkwitz-Riley.
    const int current = type(m_context.image.output(channel()));
    // Indexed by the current code: 0 becomes 2, 2 becomes 1 and 1 becomes 0. A code outside 0 to
    // MaxType is stored unchanged.
    static constexpr int next[] = {2, 0, 1};
    storeType(current >= 0 && current <= MaxType ? next[current] : current);
}

bool HPFForm::storeSlope(int slopeCode)
{
    {
        const ImageLock lock(m_context.image);
        const OutputBlock block = m_context.image.output(channel());
        // An unchanged slope stores nothing, and the caller then leaves the partner control alone.
        if (slopeCode == slope(block))
            return false;
        setSlope(block, slopeCode);
        for (int c : linkedOutputs())
            setSlope(m_context.image.output(c), slopeCode);
    }
    // The type controls are disabled when the slope is 0, so they are shown again after each slope
    // change.
    showType();
    emit hlpChanged(row());
    return true;
}

void HPFForm::Slot_sliderOct_Changed(int m_oct)
{
    if (!storeSlope(m_oct))
        return;
    const QSignalBlocker blocker(m_slopeBox);
    m_slopeBox->setValue(m_oct);
}

void HPFForm::Slot_spinOct_Changed(int m_oct)
{
    if (!storeSlope(m_oct))
        return;
    const QSignalBlocker blocker(m_slopeSlider);
    m_slopeSlider->setValue(m_oct);
}

} // namespace vqd
