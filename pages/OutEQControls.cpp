/*
 * Builds one EQ band strip. A number label, the frequency, width and gain boxes from makeBox and a
 * bypass button are stacked in a fixed-width column. reload() copies the band's values from the
 * parameter image into the boxes with their signals blocked, so loading never writes back. User
 * edits reach the On_Change slots, which pass them to EqBandEdits and emit eqChanged(band) only
 * when the edit is accepted. Clicking a box highlights the whole strip, and focus leaving a box
 * clears it; the highlight recolours the boxes and paints a tint behind them. m_channel starts at
 * 0, so setChannel must come before reload for the strip to read and name another output.
 */
#include "OutEQControls.h"

#include "ControlNames.h"
#include "EqBandEdits.h"
#include "NumSpin.h"
#include "ParameterImage.h"
#include "PictureButton.h"
#include "ScaleFactor.h"
#include "ValueScales.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vqd {

namespace {
const char* const EnabledText = "#576878";
const char* const DisabledText = "#374a5e";
const char* const SelectedText = "#dfe8f3";
const char* const NumberNormal = "#6e7c89";
const char* const NumberHighlighted = "#399efc";

// Converts a size in design pixels to screen pixels through ScaleFactor; every size, margin and
// spacing of the strip goes through it.
int px(int designed)
{
    return ScaleFactor::px(designed);
}

// Creates a centred number box without step buttons, with a fixed scaled height of 20, the given
// object name, value kind and inclusive range.
NumSpin* makeBox(QWidget* parent, const char* name, int kind, int minimum, int maximum)
{
    auto* box = new NumSpin(parent);
    box->setObjectName(QLatin1String(name));
    box->setKind(kind);
    box->setRange(minimum, maximum);
    box->setFixedHeight(px(20));
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignCenter);
    // Five digits ("20000", "1.007") must fit the narrow strip.
    box->setContentsMargins(0, 0, 0, 0);
    return box;
}
} // namespace

// The band index is zero-based, while the label and object name show band + 1. Signals are
// connected only after all boxes are set up, and colours and names are applied once at the end.
OutEQControls::OutEQControls(ParameterImage& image, EqBandEdits& edits, int band, QWidget* parent)
    : QWidget(parent), m_image(image), m_edits(edits), m_band(band)
{
    // Band 0 gets the object name "OutEQControls_1".
    setObjectName(QStringLiteral("OutEQControls_%1").arg(band + 1));
    setAttribute(Qt::WA_Hover);

    m_number = new QLabel(QString::number(band + 1), this);
    m_number->setObjectName(QStringLiteral("QLabel_EQ_Number"));
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setFixedHeight(px(20));

    // Frequency codes run from 20 to 20000 and width codes from 0 to 295; the gain range comes
    // from the scales constants.
    m_freq = makeBox(this, "QSpin_Freq", ValueKind::EqFrequency, 20, 20000);
    m_width = makeBox(this, "QSpin_EQBW", ValueKind::Bandwidth, 0, 295);
    m_gain = makeBox(this, "QSpin_EQDB", ValueKind::EqGain, scales::MinEqGainCode, scales::MaxEqGainCode);
    // Each box gets the band index as its route.
    for (NumSpin* box : {m_freq, m_width, m_gain})
        box->setRoute(band);

    m_bypass = new PictureButton(this);
    m_bypass->setObjectName(QStringLiteral("QB_ByPass"));
    m_bypass->setCheckable(true);
    m_bypass->setFocusPolicy(Qt::TabFocus);
    m_bypass->setCursor(Qt::PointingHandCursor);
    m_bypass->setPictures(QStringLiteral("Public/EQ/EQByPass_Normal"),
                          QStringLiteral("Public/EQ/EQByPass_Focus"),
                          QStringLiteral("Public/EQ/EQByPass_Sel"), QStringLiteral("Public/EQ/EQByPass_Sel"));
    m_bypass->setFixedSize(px(18), px(18));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(1), px(3), px(1), px(3));
    column->setAlignment(Qt::AlignTop);
    column->setSpacing(px(4));
    column->addWidget(m_number);
    column->addWidget(m_freq);
    column->addWidget(m_width);
    column->addWidget(m_gain);
    column->addWidget(m_bypass, 0, Qt::AlignHCenter);
    setFixedWidth(px(DesignWidth));

    // qOverload<int> picks the int form of NumSpin's overloaded spinValue_Changed signal; without
    // it the connect would not compile.
    connect(m_freq, qOverload<int>(&NumSpin::spinValue_Changed), this, &OutEQControls::On_Change_EQFreq);
    connect(m_width, qOverload<int>(&NumSpin::spinValue_Changed), this, &OutEQControls::On_Change_EQBW);
    connect(m_gain, qOverload<int>(&NumSpin::spinValue_Changed), this, &OutEQControls::On_Change_EditDB);
    for (NumSpin* box : {m_freq, m_width, m_gain}) {
        // A click in any of the three boxes highlights the strip, and focus leaving any of them
        // clears the highlight.
        connect(box, qOverload<>(&NumSpin::spinClicked), this, &OutEQControls::ChangeBGCol);
        connect(box, &NumSpin::spinFocusOut, this, &OutEQControls::ClearBGCol);
    }
    connect(m_bypass, &QPushButton::clicked, this, &OutEQControls::on_QB_ByPass_clicked);
    // Starting state: number label in the normal colour, boxes coloured as unhighlighted,
    // accessible names for channel 0.
    setNumberHighlighted(false);
    setBoxColours();
    nameControls();
}

// An unchanged channel does nothing. Otherwise only the names change; the box values stay until
// the next reload().
void OutEQControls::setChannel(int channel)
{
    if (channel == m_channel)
        return;
    m_channel = channel;
    nameControls();
}

void OutEQControls::nameControls()
{
    m_freq->setAccessibleName(ControlNames::bandFrequency(m_channel, m_band));
    m_width->setAccessibleName(ControlNames::bandQ(m_channel, m_band));
    m_gain->setAccessibleName(ControlNames::bandGain(m_channel, m_band));
    m_bypass->setAccessibleName(ControlNames::bandBypass(m_channel, m_band));
}

void OutEQControls::changeEvent(QEvent* event)
{
    // The accessible names come from ControlNames, so they are rebuilt when the language changes.
    if (event->type() == QEvent::LanguageChange)
        nameControls();
    QWidget::changeEvent(event);
}

void OutEQControls::setEnvironment(NumSpinEnvironment* environment)
{
    for (NumSpin* box : {m_freq, m_width, m_gain})
        box->setEnvironment(environment);
}

// While locked, values come from the Default copy and the bypass button always shows unchecked. In
// graphic mode only the gain box stays enabled. setBoxColours runs after the enabling, so newly
// disabled boxes get the disabled colour.
void OutEQControls::reload(bool graphic, bool locked)
{
    m_locked = locked;
    const OutputBlock block =
        m_image.output(m_channel, locked ? ParameterImage::Copy::Default : ParameterImage::Copy::Working);
    {
        // The blockers live only until the closing brace, so the setValue calls cannot fire the
        // edit slots and write the values back.
        const QSignalBlocker a(m_freq), b(m_width), c(m_gain);
        m_freq->setValue(block.bandFrequency(m_band));
        m_width->setValue(block.bandWidth(m_band));
        m_gain->setValue(block.bandGain(m_band));
    }
    m_freq->setEnabled(!graphic);
    m_width->setEnabled(!graphic);
    refreshBypass();
    setBoxColours();
}

void OutEQControls::refreshBypass()
{
    // Checked only when the data is unlocked and EqBandEdits reports the band active.
    m_bypass->setChecked(!m_locked && m_edits.bandActive(m_channel, m_band));
    m_bypass->update();
}

void OutEQControls::setNumberHighlighted(bool highlighted)
{
    m_number->setStyleSheet(QStringLiteral("color:%1;").arg(highlighted ? NumberHighlighted : NumberNormal));
}

void OutEQControls::focusGain()
{
    m_gain->setFocus(Qt::OtherFocusReason);
}

void OutEQControls::setBoxColours()
{
    for (NumSpin* box : {m_freq, m_width, m_gain}) {
        // Disabled takes precedence over the highlight, so a disabled box in a highlighted strip
        // still gets the disabled colour.
        const char* colour = !box->isEnabled() ? DisabledText : (m_highlighted ? SelectedText : EnabledText);
        box->setStyleSheet(QStringLiteral("color:%1;font-size:%2px;padding:0px;").arg(colour).arg(px(11)));
    }
}

// The box is rewritten from the image after every edit, accepted or not, so it always shows what
// the image holds. The signal blocker keeps that rewrite from re-entering this slot.
void OutEQControls::On_Change_EQFreq(int m_Freq)
{
    if (m_edits.setFrequency(m_channel, m_band, m_Freq))
        emit eqChanged(m_band);
    const QSignalBlocker blocker(m_freq);
    m_freq->setValue(m_image.output(m_channel).bandFrequency(m_band));
}

// Unlike frequency, the width box is not rewritten from the image afterwards.
void OutEQControls::On_Change_EQBW(int m_BW)
{
    if (m_edits.setBandwidth(m_channel, m_band, m_BW))
        emit eqChanged(m_band);
}

void OutEQControls::On_Change_EditDB(int m_dB)
{
    // A rejected gain edit changes nothing and emits nothing.
    if (!m_edits.setGain(m_channel, m_band, m_dB))
        return;
    emit eqChanged(m_band);
    // The bypass button is re-read after a gain edit, because the band's active state is taken
    // from EqBandEdits.
    refreshBypass();
    submit_EQ_Changed();
}

void OutEQControls::submit_EQ_Changed()
{
    emit submit_DB_Changed();
}

// clearLastBGCol is emitted before this strip sets its own highlight. eqChanged(m_band) is also
// emitted even though no value changed.
void OutEQControls::ChangeBGCol()
{
    emit clearLastBGCol();
    m_highlighted = true;
    emit eqChanged(m_band);
    setBoxColours();
    update();
}

void OutEQControls::ClearBGCol()
{
    // No-op when not highlighted, which avoids restyling and repainting on every focus-out.
    if (!m_highlighted)
        return;
    m_highlighted = false;
    setBoxColours();
    update();
}

void OutEQControls::on_QB_ByPass_clicked()
{
    // After the toggle, the gain box is reloaded from the image. The button's checked state is
    // then taken from EqBandEdits, not from the click.
    m_edits.toggleBandBypass(m_channel, m_band);
    {
        const QSignalBlocker blocker(m_gain);
        m_gain->setValue(m_image.output(m_channel).bandGain(m_band));
    }
    refreshBypass();
    emit eqChanged(m_band);
}

void OutEQControls::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_highlighted)
        return;
    QPainter painter(this);
    QColor fill(NumberHighlighted);
    fill.setAlpha(40);
    // The tint is the highlight colour at alpha 40. It spans from px(25) below the top to px(24)
    // above the bottom, which leaves the number label row and the bypass button area mostly
    // uncovered. At scale 1 on a 100-pixel-high strip, the tint is 51 pixels high.
    painter.fillRect(QRect(0, px(25), width(), height() - px(25) - px(24)), fill);
}

void OutEQControls::enterEvent(QEvent* event)
{
    // mouseEntered is emitted before the base class handles the event.
    emit mouseEntered();
    QWidget::enterEvent(event);
}

} // namespace vqd
