#pragma once

#include <QString>

namespace vqd {

// What a number box shows and accepts: the value kind decides how a stored
// code is turned into text, how typed text becomes a code again, how the
// arrows step, and which name an out-of-range report carries. Headless and
// pure: the box (NumSpin) owns the widget side and the message box.
//
// Translations: the texts this class produces or compares ("关闭" and the
// out-of-range texts) go through QCoreApplication::translate with the context
// "ValueKind", so they follow whatever translator the application installed.
// A caller that has its own translated "关闭" may pass it to codeFromText().
class ValueKind
{
public:
    enum Kind : int
    {
        Bandwidth = 0,          // EQ bandwidth, shown as Q
        EqFrequency = 1,        // Hz
        EqGain = 2,             // dB with one decimal, no unit
        ChannelGain = 3,        // dB with "dB"
        DelayMilliseconds = 4,  // three decimals
        DelayCentimetres = 5,   // whole numbers
        DelayInches = 6,        // whole numbers
        CrossoverFrequency = 7, // Hz with "Hz"
        MasterVolume = 8,
        InvertedPercent = 9, // offset - code, with "%"
        MixerLevel = 11,
        PhaseAngle = 13,  // degrees with "°"
        LevelDbu = 14,    // with "dBu"
        SignedLevel = 15, // like LevelDbu without unit
        PlainCount = 16,
        SubwooferLevel = 17, // channel level of the subwoofer roles, code / 40
        Temperature = 18,    // with "°C"
        Slope = 19,          // "-24dB/Oct"; code 8 is "关闭"
    };

    // The range, scale and offset a page normally gives a box of this kind
    // (inverted percentage: 0..100, offset 100).
    explicit ValueKind(int kind = EqFrequency);
    ValueKind(int kind, int minimum, int maximum, double scale = 1.0, int offset = 0);

    int kind() const { return m_kind; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    double scale() const { return m_scale; }
    int offset() const { return m_offset; }

    void setKind(int kind) { m_kind = kind; }
    void setRange(int minimum, int maximum);
    void setScale(double scale) { m_scale = scale; }
    void setOffset(int offset) { m_offset = offset; }

    // The text shown for a code. Codes outside the range are formatted too
    // (Q and frequency lookups clamp to their tables); reporting them is the
    // caller's part (see outOfRange()). A box that shows "关闭" at its minimum
    // (the noise gate) does so with its own special-value text; only the
    // slope kind shows "关闭" by itself (for code 8).
    QString text(int code) const;

    // Turns typed text into a code. Every character other than "0123456789.-"
    // is dropped and the rest read as a decimal number (0 when it does not
    // parse). For the kinds that know an "off" text, the whole text equal to
    // `offText` gives the minimum. The result is not clamped to the range.
    int codeFromText(const QString& text) const;
    int codeFromText(const QString& text, const QString& offText) const;

    // The code after one press of the up or down arrow, clamped to the range.
    // `eqGainStep` (1, 5 or 10) is used by the EQ gain kind only.
    int stepUp(int code, int eqGainStep = 1) const;
    int stepDown(int code, int eqGainStep = 1) const;

    bool inRange(int code) const { return code >= m_minimum && code <= m_maximum; }
    int clamp(int code) const;

    // The out-of-range report: whether a code is outside the range, the
    // kind's name ("EQ增益", ...; empty for kinds without one) and the
    // informative text of the warning box (name + "Pos数据错误：" + code).
    bool outOfRange(int code) const { return !inRange(code); }
    QString rangeName() const;
    QString outOfRangeText(int code) const;
    // The warning box's main text, "检测到数据错误！".
    static QString outOfRangeTitle();
    // The translated "关闭".
    static QString offText();

    // Whether typed text equal to "关闭" selects the minimum for this kind.
    bool acceptsOffText() const;

private:
    int step(int code, int direction, int eqGainStep) const;

    int m_kind = EqFrequency;
    int m_minimum = 0;
    int m_maximum = 0;
    double m_scale = 1.0;
    int m_offset = 0;
};

} // namespace vqd
