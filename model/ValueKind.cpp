/*
 * Converts between the integer codes a number box stores and the text it shows or reads, and works
 * out arrow-key steps, with the arithmetic picked per kind. The kind-only constructor copies
 * range, scale and offset from a table of defaults. text(), codeFromText() and step() all read
 * those same fields, so changing them with the setters changes both directions of conversion
 * together. Delay and bandwidth conversions are passed to the scales functions, and shown words go
 * through QCoreApplication::translate under the context "ValueKind".
 */
#include "ValueKind.h"

#include "ValueScales.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace vqd {

namespace {
// One row of defaults per kind, matched by its kind value in the constructor's linear search.
struct KindDefaults
{
    int kind;
    int minimum;
    int maximum;
    // Multiplier or divisor between code and shown value. EqGain, ChannelGain and SubwooferLevel
    // divide by it in text(), LevelDbu and SignedLevel multiply.
    double scale;
    // Subtracted or added in the kind's formula. For InvertedPercent the shown value is offset
    // minus code.
    int offset;
};

// clang-format off
constexpr KindDefaults s_defaults[] = {
    {ValueKind::Bandwidth, 0, scales::MaxBandwidthCode, 1, 0},
    {ValueKind::EqFrequency, 20, 20000, 1, 0},
    {ValueKind::EqGain, scales::MinEqGainCode, scales::MaxEqGainCode, 10, 600},
    {ValueKind::ChannelGain, 0, 660, 10, 60},
    {ValueKind::DelayMilliseconds, 0, scales::MaxDelay, 1, 0},
    {ValueKind::DelayCentimetres, 0, scales::MaxDelay, 1, 0},
    {ValueKind::DelayInches, 0, scales::MaxDelay, 1, 0},
    {ValueKind::CrossoverFrequency, 20, 20000, 1, 0},
    {ValueKind::MasterVolume, 0, 35, 1, 0},
    {ValueKind::InvertedPercent, 0, 100, 1, 100},
    {ValueKind::MixerLevel, 0, 100, 1, 0},
    {ValueKind::PhaseAngle, 20, 200, 1, 20},
    {ValueKind::LevelDbu, 0, 80, 1, 120},
    {ValueKind::SignedLevel, 0, 120, 1, 120},
    {ValueKind::PlainCount, 2, 30, 1, 0},
    {ValueKind::SubwooferLevel, 0, 600, 40, 0},
    {ValueKind::Temperature, 0, 150, 1, 0},
    {ValueKind::Slope, 0, 7, 1, 0},
};
// clang-format on

constexpr int SlopeOff = 8;

// Six significant digits with trailing zeros dropped: 60.0 shows as "60" and -59.7 as "-59.7".
QString shortest(double value)
{
    return QString::number(value, 'g', 6);
}

// trunc() into an int. A typed value can lie far outside every range (nine
// digits times a scale of 40); it saturates, so that the box clamps it to the
// nearer end of its range instead of overflowing.
int truncated(double value)
{
    // NaN compares false with both limits, so it is caught first.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    // Truncates toward zero, so -2.7 gives -2. Callers that want rounding add 0.5 or a bias first.
    return int(value);
}

// Every kind except the two distance kinds maps to milliseconds.
scales::DelayUnit delayUnit(int kind)
{
    if (kind == ValueKind::DelayCentimetres)
        return scales::DelayUnit::Centimetres;
    if (kind == ValueKind::DelayInches)
        return scales::DelayUnit::Inches;
    return scales::DelayUnit::Milliseconds;
}
} // namespace

ValueKind::ValueKind(int kind) : m_kind(kind)
{
    // An int kind with no row, such as 10 or 12, keeps the member defaults: range 0..0, scale 1,
    // offset 0.
    for (const KindDefaults& d : s_defaults) {
        if (d.kind == kind) {
            m_minimum = d.minimum;
            m_maximum = d.maximum;
            m_scale = d.scale;
            m_offset = d.offset;
            return;
        }
    }
}

ValueKind::ValueKind(int kind, int minimum, int maximum, double scale, int offset)
    : m_kind(kind), m_minimum(minimum), m_maximum(maximum), m_scale(scale), m_offset(offset)
{
}

void ValueKind::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

int ValueKind::clamp(int code) const
{
    if (code < m_minimum)
        return m_minimum;
    if (code > m_maximum)
        return m_maximum;
    return code;
}

QString ValueKind::text(int code) const
{
    switch (m_kind) {
    case Bandwidth:
        return QString::number(scales::bandwidthCodeToQ(code), 'f', 3);
    case EqGain:
        // With the defaults, code 630 gives (630 - 600) / 10 = "3.0".
        return QString::number((code - m_offset) / m_scale, 'f', 1);
    case ChannelGain:
        // Code 600 gives "0dB". Code 3 gives 0.3 - 60 = "-59.7dB".
        return shortest(code / m_scale - m_offset) + QStringLiteral("dB");
    case DelayMilliseconds:
    case DelayCentimetres:
    case DelayInches:
        return scales::delayToText(code, delayUnit(m_kind), m_maximum);
    case CrossoverFrequency:
        return QString::number(code) + QStringLiteral("Hz");
    case InvertedPercent:
        // Code 30 with offset 100 shows "70%".
        return QString::number(m_offset - code) + QStringLiteral("%");
    case PhaseAngle:
        // Code 20 shows "0°" and code 200 shows "360°", two degrees per code.
        return QString::number((code - m_offset) * 2) + QStringLiteral("°");
    case LevelDbu:
        // Code 80 with offset 120 shows "-40dBu".
        return shortest(code * m_scale - m_offset) + QStringLiteral("dBu");
    case SignedLevel:
        return shortest(code * m_scale - m_offset);
    case SubwooferLevel:
        // Code 360 with scale 40 shows "9".
        return shortest(code / m_scale);
    case Temperature:
        return QString::number(code) + QStringLiteral("°C");
    case Slope:
        if (code == SlopeOff)
            return offText();
        // Code 0 shows "-6dB/Oct", code 3 shows "-24dB/Oct" and code 7 shows "-48dB/Oct".
        return QStringLiteral("-") + QString::number(6 * (code + 1)) + QStringLiteral("dB/Oct");
    default:
        return QString::number(code);
    }
}

bool ValueKind::acceptsOffText() const
{
    switch (m_kind) {
    case EqGain:
    case ChannelGain:
    case InvertedPercent:
    case LevelDbu:
    case SignedLevel:
    case SubwooferLevel:
    case Slope:
        return true;
    default:
        return false;
    }
}

int ValueKind::codeFromText(const QString& text) const
{
    return codeFromText(text, offText());
}

int ValueKind::codeFromText(const QString& text, const QString& off) const
{
    // Only an exact match of the whole text counts, and it is tested before any characters are
    // filtered out.
    if (acceptsOffText() && text == off)
        return m_minimum;

    // Unit text is dropped here, so "-3dB" reads as -3.
    const double x = scales::typedNumber(text);
    switch (m_kind) {
    case Bandwidth:
        return scales::qToBandwidthCode(x);
    case EqGain:
        // Adding 0.5 before truncating rounds to the nearest code while the sum stays positive:
        // "-3.04" gives -30.4 + 600.5 = 570.
        return truncated(x * m_scale + m_offset + 0.5);
    case ChannelGain:
        // The tiny bias keeps a shown value from reading back one code low:
        // (-59.7 + 60) * 10 is 2.9999999999999716 in binary floating point.
        return truncated((x + m_offset) * m_scale + 1e-9);
    case DelayMilliseconds:
    case DelayCentimetres:
    case DelayInches:
        return scales::valueToDelay(x, delayUnit(m_kind), m_maximum);
    case InvertedPercent:
        // "70" gives 100 - 70 = 30.
        return truncated(m_offset - x);
    case PhaseAngle:
        // "90" gives 45 + 20 = 65. An odd "91" gives 65.5, which truncates to 65 and shows as 90.
        return truncated(x / 2 + m_offset);
    case LevelDbu:
    case SignedLevel:
        // "-40" gives (-40 + 120) / 1 = 80.
        return truncated((x + m_offset) / m_scale);
    case SubwooferLevel:
        // "9" gives 360.
        return truncated(x * m_scale);
    case Slope:
        // The sign is ignored: "-24dB/Oct" reads as -24, and 24 / 6 - 1 gives 3.
        return truncated(std::abs(x) / 6 - 1);
    default:
        return truncated(x);
    }
}

int ValueKind::stepUp(int code, int eqGainStep) const
{
    return step(code, +1, eqGainStep);
}

int ValueKind::stepDown(int code, int eqGainStep) const
{
    return step(code, -1, eqGainStep);
}

int ValueKind::step(int code, int direction, int eqGainStep) const
{
    switch (m_kind) {
    case EqGain: {
        const int s = eqGainStep > 0 ? eqGainStep : 1;
        // Snaps to a multiple of the step in code units. For code 603 with step 5, up gives 5 *
        // (608 / 5) = 605 and down gives 5 * (598 / 5) = 595.
        return clamp(s * ((code + direction * s) / s));
    }
    case ChannelGain:
    case SubwooferLevel:
        // One scale unit per press: 10 codes (1 dB) for channel gain, 40 codes for the subwoofer
        // level.
        return clamp(code + direction * int(m_scale));
    case CrossoverFrequency: {
        if (code <= 50)
            return clamp(code + direction);
        // Above 50 Hz the arrows move to the neighbouring frequency-table entry, truncated to
        // whole Hz: 60 goes up to 62 (from 62.5), and 1000 goes down to 972.
        const int index = scales::nearestFrequencyIndex(code) + direction;
        return clamp(int(scales::frequencyAt(index)));
    }
    case InvertedPercent:
        // The code runs opposite to the shown percentage, so the up arrow lowers the code.
        return clamp(code - direction);
    default:
        return clamp(code + direction);
    }
}

QString ValueKind::rangeName() const
{
    switch (m_kind) {
    case Bandwidth:
        // Kinds not listed get an empty name, so outOfRangeText() then starts with the report text
        // itself.
        return QCoreApplication::translate("ValueKind", "Q值");
    case EqFrequency:
        return QCoreApplication::translate("ValueKind", "EQ频率");
    case EqGain:
        return QCoreApplication::translate("ValueKind", "EQ增益");
    case ChannelGain:
        return QCoreApplication::translate("ValueKind", "通道音量");
    case DelayMilliseconds:
    case DelayCentimetres:
    case DelayInches:
        return QCoreApplication::translate("ValueKind", "延时");
    case CrossoverFrequency:
        return QCoreApplication::translate("ValueKind", "高低通频率");
    case MasterVolume:
        return QCoreApplication::translate("ValueKind", "主音量");
    case MixerLevel:
        return QCoreApplication::translate("ValueKind", "混音");
    case PhaseAngle:
        return QCoreApplication::translate("ValueKind", "低音相位");
    default:
        return QString();
    }
}

QString ValueKind::outOfRangeText(int code) const
{
    return rangeName() + QCoreApplication::translate("ValueKind", "Pos数据错误：") + QString::number(code);
}

QString ValueKind::outOfRangeTitle()
{
    return QCoreApplication::translate("ValueKind", "检测到数据错误！");
}

QString ValueKind::offText()
{
    return QCoreApplication::translate("ValueKind", "关闭");
}

} // namespace vqd
