/*
 * Turns two parameter images into readable lines, one per differing value. Tables of Field entries
 * map byte offsets within an area to a label and a formatter. diffArea() compares one area against
 * such a table and reports uncovered bytes raw. diffGroup() runs diffArea() over a group's name
 * field, its music block and each output block. presetDifferences() holds an ImageLock on both
 * images for the whole comparison. It compares group 0 alone, or adds the system bytes and the
 * remaining groups for a whole-machine comparison.
 */
#include "PresetDiff.h"

#include "ParameterImage.h"
#include "SpeakerRoles.h"
#include "ValueScales.h"

#include <QTextCodec>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace vqd;

namespace {
using Format = std::function<QString(int)>;

struct Field
{
    // Relative to the start of the area handed to diffArea(), not to the whole image.
    int offset;
    int width; // 1 or 2 (little-endian u16)
    QString label;
    // Used for both sides unless the area is a subwoofer output and subwooferFormat is set.
    Format format;
    // Set for the channel gain: the subwoofer roles 22..24 read it as a level.
    Format subwooferFormat = nullptr;
};

QString plain(int v)
{
    return QString::number(v);
}
QString hz(int v)
{
    return QString::number(v) + QStringLiteral("Hz");
}
QString eqGain(int v)
{
    return QString::asprintf("%+.1fdB", scales::gainCodeToDb(v));
}
QString q(int v)
{
    // Codes outside 0..QCount-1 are shown raw as "code N" instead of going through the conversion.
    return v >= 0 && v < scales::QCount ? QString::number(scales::bandwidthCodeToQ(v), 'f', 3)
                                        : QStringLiteral("code %1").arg(v);
}
QString channelGain(int v)
{
    // Tenths of a dB above -60: 600 gives "0dB", 550 gives "-5dB", 0 gives "-60dB".
    return QString::number(v / 10.0 - 60) + QStringLiteral("dB");
}
QString subwooferLevel(int v)
{
    // A quarter of... no: the code divided by 40, so 400 reads "10" and 30 reads "0.75".
    return QString::number(v / 40.0);
}
QString delay(int v)
{
    // The top code reads as exactly 20 ms; any other code is divided by 48 and rounded half up to
    // three places, so 96 gives "2.000ms".
    const double ms = v == scales::MaxDelay ? 20.0 : v / 48.0;
    return QString::number(scales::roundHalfUp(ms, 3), 'f', 3) + QStringLiteral("ms");
}
QString filterType(int v)
{
    // Any code other than 0..2 reads as "none".
    switch (v) {
    case 0:
        return QStringLiteral("Linkwitz-Riley");
    case 1:
        return QStringLiteral("Bessel");
    case 2:
        return QStringLiteral("Butterworth");
    default:
        return QStringLiteral("none");
    }
}
QString slope(int v)
{
    // Code 8 means off; other codes step by 6 dB, so 0 gives "-6dB/Oct" and 3 gives "-24dB/Oct".
    return v == 8 ? QStringLiteral("off") : QStringLiteral("-%1dB/Oct").arg(6 * (v + 1));
}

QVector<Field> bandFields(const QString& prefix, int bands)
{
    QVector<Field> fields;
    for (int b = 0; b < bands; ++b) {
        // Bands are numbered from 1 in labels: prefix "CH-2 " gives "CH-2 EQ 1 freq" for band 0.
        const QString label = prefix + QStringLiteral("EQ %1 ").arg(b + 1);
        const int o = out::bandOffset(b);
        fields.append({o + out::BandFrequency, 2, label + QStringLiteral("freq"), hz});
        fields.append({o + out::BandGain, 2, label + QStringLiteral("gain"), eqGain});
        fields.append({o + out::BandWidth, 2, label + QStringLiteral("Q"), q});
    }
    return fields;
}

QVector<Field> outputFields(const QString& p)
{
    QVector<Field> f = bandFields(p, out::BandCount);
    f.append({out::ChannelOn, 1, p + QStringLiteral("channel"),
              [](int v) { return v ? QStringLiteral("on") : QStringLiteral("muted"); }});
    f.append({out::Polarity, 1, p + QStringLiteral("polarity"),
              [](int v) { return v ? QStringLiteral("inverted") : QStringLiteral("normal"); }});
    // This is the only field with a subwoofer formatter, so channel gain is the only value whose
    // reading depends on the role.
    f.append({out::ChannelGain, 2, p + QStringLiteral("gain"), channelGain, subwooferLevel});
    f.append({out::Delay, 2, p + QStringLiteral("delay"), delay});
    f.append({out::EqMode, 1, p + QStringLiteral("EQ mode"),
              [](int v) { return v ? QStringLiteral("GEQ") : QStringLiteral("PEQ"); }});
    f.append({out::LinkByte, 1, p + QStringLiteral("link byte"), plain});
    f.append({out::HighPassFrequency, 2, p + QStringLiteral("high-pass"), hz});
    f.append({out::HighPassType, 1, p + QStringLiteral("high-pass type"), filterType});
    f.append({out::HighPassSlope, 1, p + QStringLiteral("high-pass slope"), slope});
    f.append({out::LowPassFrequency, 2, p + QStringLiteral("low-pass"), hz});
    f.append({out::LowPassType, 1, p + QStringLiteral("low-pass type"), filterType});
    f.append({out::LowPassSlope, 1, p + QStringLiteral("low-pass slope"), slope});
    for (int s = 0; s < out::MixerSourceCount; ++s)
        f.append({out::MixerLevels + s, 1, p + QStringLiteral("mixer input %1").arg(s), plain});
    f.append({out::PhaseAngle, 1, p + QStringLiteral("phase"),
              [](int v) { return QStringLiteral("%1°").arg((v - 20) * 2); }});
    f.append({out::LockMarker, 1, p + QStringLiteral("lock"),
              [](int v) { return v == '!' ? QStringLiteral("locked") : QStringLiteral("unlocked"); }});
    return f;
}

QVector<Field> musicFields(const QString& p)
{
    QVector<Field> f = bandFields(p, music::BandCount);
    f.append({music::HighPassFrequency, 2, p + QStringLiteral("high-pass"), hz});
    f.append({music::LowPassFrequency, 2, p + QStringLiteral("low-pass"), hz});
    return f;
}

QVector<Field> systemFields()
{
    QVector<Field> f;
    f.append({sys::MainSource, 1, QStringLiteral("main source"), plain});
    // 0xFF reads as "none"; any other value is shown as its number.
    f.append({sys::MixSource, 1, QStringLiteral("mix source"),
              [](int v) { return v == 0xFF ? QStringLiteral("none") : QString::number(v); }});
    f.append({sys::MasterGain, 2, QStringLiteral("master volume"), plain});
    f.append({sys::AmpSwitch, 1, QStringLiteral("amplifier switch"), plain});
    f.append({sys::NoiseGate, 1, QStringLiteral("noise gate"), plain});
    f.append({sys::MainAttenuation, 1, QStringLiteral("main source attenuation"), plain});
    f.append({sys::MasterOn, 1, QStringLiteral("master"),
              [](int v) { return v ? QStringLiteral("on") : QStringLiteral("muted"); }});
    f.append({sys::PowerOffDelay, 1, QStringLiteral("power-off delay"), plain});
    for (int c = 0; c < layout::OutputCount; ++c)
        f.append({sys::Roles + c, 1, QStringLiteral("CH-%1 role").arg(c + 1),
                  [](int v) { return QString::fromLatin1(roles::role(v).englishName); }});
    f.append({sys::CurrentPreset, 1, QStringLiteral("current preset"), plain});
    return f;
}

int valueAt(const quint8* p, const Field& f)
{
    // Width-2 fields are little-endian: bytes 0x34, 0x12 give 0x1234, that is 4660.
    return f.width == 2 ? p[f.offset] | (p[f.offset + 1] << 8) : p[f.offset];
}

// Named fields first; bytes no field covers are listed raw. Lines come out in offset order.
// `subwooferA` and `subwooferB`: the area is an output whose role is a subwoofer role in a or b.
void diffArea(const QVector<Field>& fields, const QString& rawPrefix, const quint8* a, const quint8* b,
              int length, QStringList* lines, bool subwooferA = false, bool subwooferB = false)
{
    // Each side is formatted with its own role, so a channel that became a subwoofer shows dB on
    // the left and a level on the right.
    const auto format = [](const Field& f, bool subwoofer, int v) {
        return subwoofer && f.subwooferFormat ? f.subwooferFormat(v) : f.format(v);
    };
    QVector<QPair<int, QString>> found;
    // Marks every byte a field owns, so the raw pass reports only the rest. Each field's offset
    // plus width must stay within `length`.
    QVector<bool> covered(length, false);
    for (const Field& f : fields) {
        for (int i = 0; i < f.width; ++i)
            covered[f.offset + i] = true;
        const int va = valueAt(a, f);
        const int vb = valueAt(b, f);
        if (va != vb)
            found.append({f.offset, QStringLiteral("%1: %2 -> %3")
                                        .arg(f.label, format(f, subwooferA, va), format(f, subwooferB, vb))});
    }
    for (int i = 0; i < length; ++i) {
        // Bytes no field covers come out as "<prefix>byte N: a -> b" with both values in decimal.
        if (!covered[i] && a[i] != b[i])
            found.append(
                {i, QStringLiteral("%1byte %2: %3 -> %4").arg(rawPrefix).arg(i).arg(a[i]).arg(b[i])});
    }
    // Field lines and raw lines are gathered separately, so sorting by offset interleaves them. A
    // stable sort keeps the table order among fields that share an offset.
    std::stable_sort(
        found.begin(), found.end(),
        [](const QPair<int, QString>& x, const QPair<int, QString>& y) { return x.first < y.first; });
    for (const auto& line : found)
        lines->append(line.second);
}

QString nameOf(const quint8* group)
{
    QByteArray field(reinterpret_cast<const char*>(group), layout::NameFieldSize);
    // Forces a terminator so qstrlen stops inside the field, even when the field has none.
    field[layout::NameFieldSize - 1] = 0;
    // Decoded as GBK up to the first zero byte.
    return QTextCodec::codecForName("GBK")->toUnicode(field.constData(), int(qstrlen(field.constData())));
}

// Channel gains read as the roles of each image say (a slot is played with the machine's roles).
void diffGroup(const QString& prefix, const ParameterImage& imageA, const ImageLock& lockA,
               const ParameterImage& imageB, const ImageLock& lockB, int group, QStringList* lines)
{
    const quint8* a = imageA.groupBytes(lockA, group);
    const quint8* b = imageB.groupBytes(lockB, group);
    if (std::memcmp(a, b, layout::NameFieldSize) != 0) {
        // Bytes can differ while the decoded names are equal, for example after the terminator. In
        // that case the name bytes are listed raw.
        if (nameOf(a) != nameOf(b))
            lines->append(QStringLiteral("%1name: \"%2\" -> \"%3\"").arg(prefix, nameOf(a), nameOf(b)));
        else
            diffArea({}, prefix + QStringLiteral("name "), a, b, layout::NameFieldSize, lines);
    }
    const QString musicPrefix = prefix + QStringLiteral("music ");
    diffArea(musicFields(musicPrefix), musicPrefix, a + layout::MusicBlockOffset,
             b + layout::MusicBlockOffset, layout::MusicBlockSize, lines);
    for (int c = 0; c < layout::OutputCount; ++c) {
        const QString channelPrefix = prefix + QStringLiteral("CH-%1 ").arg(c + 1);
        const int o = layout::outputBlockOffset(c);
        // Each side's subwoofer flag comes from that image's own role byte for the channel.
        diffArea(outputFields(channelPrefix), channelPrefix, a + o, b + o, layout::OutputBlockSize, lines,
                 roles::isSubwoofer(imageA.systemBytes(lockA)[sys::Roles + c]),
                 roles::isSubwoofer(imageB.systemBytes(lockB)[sys::Roles + c]));
    }
}
} // namespace

QStringList presetDifferences(const ParameterImage& a, const ParameterImage& b, bool wholeMachine)
{
    // Both images stay locked until the lines are built, so neither side changes mid-comparison.
    const ImageLock lockA(a);
    const ImageLock lockB(b);
    QStringList lines;
    if (wholeMachine) {
        // Only system bytes 0..39 are compared; anything beyond them is never reported.
        constexpr int SystemFileBytes = 40;
        diffArea(systemFields(), QStringLiteral("system "), a.systemBytes(lockA), b.systemBytes(lockB),
                 SystemFileBytes, &lines);
    }
    // Group 0 gets no prefix. The slots are prefixed "P1 " upward so their lines stay apart from
    // group 0's.
    diffGroup(QString(), a, lockA, b, lockB, 0, &lines);
    if (wholeMachine) {
        for (int g = 1; g < layout::GroupCount; ++g)
            diffGroup(QStringLiteral("P%1 ").arg(g), a, lockA, b, lockB, g, &lines);
    }
    return lines;
}
