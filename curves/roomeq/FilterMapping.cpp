/*
 * Carries a parsed filter list onto one output of a parameter image, and reads an output back as
 * filter lines, sections or text. mapFilterList checks the output and the image first, sorts the
 * lines that are on into peaking bands, high-pass and low-pass, quantises the bands to codes and
 * matches each crossover's lines to a type, slope and frequency code, refusing at the first line
 * it cannot place. applyMapping then writes the result and moves linked outputs by the same
 * differences. The export functions design the stored crossovers and bands back into sections, and
 * quantisationReport compares the file's ideal response with the quantised one. Every function
 * that reads or writes the image holds an ImageLock for its whole run.
 */
#include "FilterMapping.h"

#include "FilterDesign.h"
#include "ImageLock.h"
#include "ParameterImage.h"
#include "SpeakerRoles.h"
#include "ValueScales.h"

#include <algorithm>
#include <cmath>

namespace vqd {
namespace roomeq {

QString Mapping::message() const
{
    // A positive errorLine gives "line N: reason"; 0 gives the reason alone.
    return errorLine > 0 ? QStringLiteral("line %1: %2").arg(errorLine).arg(error) : error;
}

namespace {
using filters::ProcessorRadiansPerHz;

// Channel gain codes run in 0.1 dB steps through channelGainDb: 0 is -60.0 dB and 660 is +6.0 dB.
constexpr int MinChannelGainCode = 0;
constexpr int MaxChannelGainCode = 660;
// The corner codes that crossoverOn treats as an off crossover: 20 for the high-pass and 20000 for
// the low-pass.
constexpr int HighPassOff = 20;
constexpr int LowPassOff = 20000;
// How close a line's Q and corner must come to a section of the processor's
// crossover: the processor stores Butterworth's 0.7071 as 0.7100, 0.4 % off.
constexpr double SectionTolerance = 0.015;

double channelGainDb(int code)
{
    // For example, code 600 gives 0.0 dB and code 555 gives -4.5 dB.
    return code / 10.0 - 60.0;
}

// 20 log10 |H(e^jw)| of a normalised section.
double sectionDb(const Biquad& q, double w)
{
    const double c = std::cos(w), s = std::sin(w);
    // Multiplying B and A by e^jw leaves |B/A| unchanged and makes each a real part plus an
    // imaginary part. The ratio of squared magnitudes then needs 10 log10, not 20.
    const double nr = q.b0 * c + q.b1 + q.b2 * c;
    const double ni = (q.b0 - q.b2) * s;
    const double dr = q.a0 * c + q.a1 + q.a2 * c;
    const double di = (q.a0 - q.a2) * s;
    return 10.0 * std::log10((nr * nr + ni * ni) / (dr * dr + di * di));
}

// A high-pass or low-pass line as the file means it: a second-order section of
// its Q, or a first-order section, with the processor's own section formulas.
Biquad passSection(const Filter& f, double radiansPerHz)
{
    const bool high = f.type == FilterType::HighPass;
    // Turns the corner in Hz into radians per sample at the given rate.
    const double w0 = radiansPerHz * f.frequency;
    const double cs = std::cos(w0);
    Biquad q;
    if (f.order == 1) {
        // Bilinear first-order sections with k = tan(w0/2). The high-pass has zero 1 - z^-1 and
        // the low-pass has k(1 + z^-1), over the shared pole (1 + k) + (k - 1) z^-1.
        const double k = std::tan(w0 / 2);
        if (high)
            q = Biquad{1, -1, 0, 1 + k, k - 1, 0};
        else
            q = Biquad{k, k, 0, 1 + k, k - 1, 0};
        return q.normalised();
    }
    // At DC the low-pass numerator sums to 2(1 - cos w0), as does its denominator, so it passes 0
    // dB there. The high-pass does the same at Nyquist with 2(1 + cos w0).
    const double alpha = std::sin(w0) / (2 * f.q);
    if (high)
        q = Biquad{(1 + cs) / 2, -(1 + cs), (1 + cs) / 2, 1 + alpha, -2 * cs, 1 - alpha};
    else
        q = Biquad{(1 - cs) / 2, 1 - cs, (1 - cs) / 2, 1 + alpha, -2 * cs, 1 - alpha};
    return q.normalised();
}

Biquad idealSection(const Filter& f, double radiansPerHz)
{
    // Only peaking, high-pass and low-pass lines reach this, through quantisationReport's filter.
    // A peaking Q is turned into octaves for the band design.
    if (f.type == FilterType::Peaking)
        return filters::peakingBand(f.frequency, f.gainDb, qToOctaves(f.q), radiansPerHz);
    return passSection(f, radiansPerHz);
}

filters::Sections design(bool high, const CrossoverCode& code, double radiansPerHz = ProcessorRadiansPerHz)
{
    // Defaults to the processor's rate; exportSections passes another rate to write sections for
    // plug-ins.
    return high ? filters::highPass(code.frequency, code.type, code.slope, radiansPerHz)
                : filters::lowPass(code.frequency, code.type, code.slope, radiansPerHz);
}

bool crossoverOn(int frequency, int slope, bool high)
{
    // Both a SlopeOff slope and a corner at the off code count as off.
    return slope != filters::SlopeOff && frequency != (high ? HighPassOff : LowPassOff);
}

bool shapeLess(const SectionShape& a, const SectionShape& b)
{
    // Sorts by order, then Q, ignoring frequency, so that the line shapes and a design's shapes
    // can be compared pair by pair whatever order the file wrote them in.
    if (a.order != b.order)
        return a.order < b.order;
    return a.q < b.q;
}

SectionShape shapeOfLine(const Filter& f)
{
    // A first-order line gets Q 0, so whatever Q the file wrote for it plays no part in sorting.
    return {f.order, f.frequency, f.order == 1 ? 0.0 : f.q};
}

std::vector<SectionShape> shapesOf(const filters::Sections& sections)
{
    std::vector<SectionShape> shapes;
    for (int i = 0; i < sections.count; ++i)
        shapes.push_back(shapeOf(sections.list[size_t(i)], ProcessorRadiansPerHz));
    std::sort(shapes.begin(), shapes.end(), shapeLess);
    return shapes;
}

bool near(double a, double b)
{
    // Relative match within 1.5 %: the stored 0.7100 against 0.7071 is 0.41 % off and passes.
    return std::abs(a / b - 1.0) <= SectionTolerance;
}

// The type, slope and frequency whose sections are the lines' sections.
bool matchCrossover(bool high, const QVector<Filter>& lines, CrossoverCode& found)
{
    std::vector<SectionShape> wanted;
    for (const Filter& f : lines)
        wanted.push_back(shapeOfLine(f));
    std::sort(wanted.begin(), wanted.end(), shapeLess);
    // Tries Linkwitz-Riley, then Butterworth, then Bessel, each with every slope below SlopeOff,
    // and takes the first that fits. The reference designs use frequency code 1000.
    for (int type : {filters::LinkwitzRiley, filters::Butterworth, filters::Bessel}) {
        for (int slope = 0; slope < filters::SlopeOff; ++slope) {
            const std::vector<SectionShape> reference = shapesOf(design(high, {1000, type, slope}));
            // A design with a different number of sections than the lines cannot match.
            if (reference.size() != wanted.size())
                continue;
            // The frequency code that puts the sections where the lines are.
            double sum = 0;
            bool orders = true;
            for (size_t i = 0; i < wanted.size(); ++i) {
                orders = orders && wanted[i].order == reference[i].order;
                // Each line's corner, scaled by 1000 over the reference corner, gives the code
                // that would put that section on it. Averaging these codes over all sections and
                // rounding gives one code: reference corners 1000 and 1000 against lines at 79 and
                // 81 Hz give 80.
                sum += wanted[i].frequency * 1000.0 / reference[i].frequency;
            }
            if (!orders)
                continue;
            const int frequency = int(std::lround(sum / double(wanted.size())));
            // The high-pass is kept to 21..20000 and the low-pass to 20..19999, so a match is
            // never the off value of its kind.
            if (frequency < (high ? HighPassOff + 1 : HighPassOff) ||
                frequency > (high ? LowPassOff : LowPassOff - 1))
                continue;
            // The averaged code is only an estimate, so the design is redone at that code and
            // every section must match in order and corner, and in Q for second-order sections.
            const std::vector<SectionShape> made = shapesOf(design(high, {frequency, type, slope}));
            bool same = made.size() == wanted.size();
            for (size_t i = 0; same && i < made.size(); ++i) {
                same = made[i].order == wanted[i].order && near(made[i].frequency, wanted[i].frequency) &&
                       (made[i].order == 1 || near(made[i].q, wanted[i].q));
            }
            if (same) {
                found = {frequency, type, slope};
                return true;
            }
        }
    }
    return false;
}

QString lineList(const QVector<Filter>& lines)
{
    // Line numbers for the refusal message, as in "3, 4".
    QStringList numbers;
    for (const Filter& f : lines)
        numbers << QString::number(f.line);
    return numbers.join(QStringLiteral(", "));
}

QString refusalOfType(const Filter& f)
{
    // Reached from mapFilterList for every type it does not place, Other included.
    switch (f.type) {
    case FilterType::LowShelf:
    case FilterType::HighShelf:
        return QStringLiteral("%1: the processor has no shelving filter").arg(f.typeName);
    case FilterType::Notch:
        return QStringLiteral("%1: the processor has no notch filter").arg(f.typeName);
    case FilterType::AllPass:
        return QStringLiteral("%1: the processor has no all-pass filter").arg(f.typeName);
    default:
        return QStringLiteral("%1: the processor has no filter of this type").arg(f.typeName);
    }
}
} // namespace

SectionShape shapeOf(const Biquad& section, double radiansPerHz)
{
    // The formulas below assume a0 = 1.
    const Biquad q = section.normalised();
    SectionShape shape;
    // A pole at z = -1 cancels against a zero there (a first-order section
    // written as a second-order one); what is left is first-order.
    const bool poleAtNyquist = std::abs(1.0 - q.a1 + q.a2) < 1e-9 && q.a2 != 0.0;
    if (q.a2 == 0.0 || poleAtNyquist) {
        // The denominator 1 + p z^-1 of a first-order section with its corner
        // at w has p = (k - 1) / (k + 1), k = tan(w / 2).
        const double p = q.a2 == 0.0 ? q.a1 : q.a2;
        shape.order = 1;
        // Solving p = (k - 1)/(k + 1) gives k = (1 + p)/(1 - p) and w = 2 atan k. For example, p =
        // 0 gives k = 1 and w = pi/2.
        shape.frequency = 2.0 * std::atan((1.0 + p) / (1.0 - p)) / radiansPerHz;
        return shape;
    }
    // a1 = -2 cos w0 / (1 + alpha), a2 = (1 - alpha) / (1 + alpha), alpha = sin w0 / (2Q).
    const double alpha = (1.0 - q.a2) / (1.0 + q.a2);
    // The clamp keeps rounding just past ±1 from giving acos a NaN.
    const double w0 = std::acos(std::clamp(-q.a1 * (1.0 + alpha) / 2.0, -1.0, 1.0));
    shape.frequency = w0 / radiansPerHz;
    shape.q = std::sin(w0) / (2.0 * alpha);
    return shape;
}

Mapping mapFilterList(const FilterList& list, const ParameterImage& image, int channel)
{
    Mapping m;
    // refuse records the line and reason in m and returns m. Anything filled in before the refusal
    // stays in it.
    const auto refuse = [&m](int line, const QString& reason) {
        m.errorLine = line;
        m.error = reason;
        return m;
    };
    const ImageLock lock(image);
    const OutputBlock block = image.output(channel);
    if (block.graphicEq())
        return refuse(0, QStringLiteral("output %1 is in graphic EQ mode, whose band frequencies are fixed; "
                                        "switch it to parametric EQ first (the EQ page asks, since the "
                                        "switch resets the bands)")
                             .arg(channel));

    // The data lock keeps a tuning from being changed until its password is given.
    for (int c = 0; c < layout::OutputCount; ++c)
        if (image.output(c).lockMarker())
            return refuse(0, QStringLiteral("the tuning is data-locked; unlock it with its password first"));

    QVector<Filter> peaks;
    for (const Filter& f : list.filters) {
        // Lines that are off are skipped before the type check, so an off shelf is not refused.
        if (!f.on)
            continue;
        switch (f.type) {
        case FilterType::Peaking:
            // The refusal names the first peaking line past the band count.
            if (peaks.size() == out::BandCount)
                return refuse(f.line, QStringLiteral("more than %1 peaking filters: the output has %1 bands")
                                          .arg(out::BandCount));
            peaks.append(f);
            break;
        case FilterType::HighPass:
            m.highPassFilters.append(f);
            break;
        case FilterType::LowPass:
            m.lowPassFilters.append(f);
            break;
        default:
            return refuse(f.line, refusalOfType(f));
        }
    }

    for (const Filter& f : peaks) {
        // The half-hertz, 0.05 dB and 0.005-octave margins let values rounded in the file at the
        // range edges through.
        if (f.frequency < MinBandHz - 0.5 || f.frequency > MaxBandHz + 0.5)
            return refuse(f.line,
                          QStringLiteral("Fc %1 Hz is outside the bands' 20..20000 Hz").arg(f.frequency));
        if (std::abs(f.gainDb) > MaxBandDb + 0.05)
            return refuse(f.line,
                          QStringLiteral("Gain %1 dB is outside the bands' -12.0..+12.0 dB").arg(f.gainDb));
        const double octaves = qToOctaves(f.q);
        if (octaves < MinBandOctaves - 0.005 || octaves > MaxBandOctaves + 0.005)
            return refuse(f.line, QStringLiteral("Q %1 (%2 octaves) is outside the bands' Q %3..%4 "
                                                 "(0.05..3.00 octaves)")
                                      .arg(f.q, 0, 'f', 3)
                                      .arg(octaves, 0, 'f', 3)
                                      .arg(scales::bandwidthCodeToQ(scales::MaxBandwidthCode), 0, 'f', 3)
                                      .arg(scales::bandwidthCodeToQ(0), 0, 'f', 3));
    }
    // Band 0 gets the lowest frequency; a stable sort keeps file order among equal frequencies.
    std::stable_sort(peaks.begin(), peaks.end(),
                     [](const Filter& a, const Filter& b) { return a.frequency < b.frequency; });
    for (int b = 0; b < out::BandCount; ++b) {
        BandCode& band = m.bands[size_t(b)];
        // A band that no line takes keeps its frequency and width but is made flat.
        band = {block.bandFrequency(b), block.bandWidth(b), out::FlatGain};
        if (b < peaks.size()) {
            const Filter& f = peaks[b];
            // mapped keeps each line with its band index and codes, for reporting and for
            // quantisationReport.
            band = {frequencyCodeFor(f.frequency), widthCodeForQ(f.q), gainCodeForDb(f.gainDb)};
            m.mapped.append({f, b, band});
        }
    }

    // High-pass first; a failure points at the first line of the kind that failed.
    for (const bool high : {true, false}) {
        const QVector<Filter>& lines = high ? m.highPassFilters : m.lowPassFilters;
        if (lines.isEmpty())
            continue;
        CrossoverCode code;
        if (!matchCrossover(high, lines, code)) {
            const Filter& first = lines.first();
            return refuse(first.line,
                          QStringLiteral("the %1 (%2 %3) makes no crossover of the processor: it has "
                                         "Linkwitz-Riley, Bessel and Butterworth from 6 to 48 dB/oct, "
                                         "%4 21..20000 Hz (a plain %5 is its 12 dB/oct Butterworth)")
                              .arg(high ? QStringLiteral("high-pass") : QStringLiteral("low-pass"),
                                   lines.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines"),
                                   lineList(lines),
                                   high ? QStringLiteral("at") : QStringLiteral("at 20..19999 Hz, not"),
                                   high ? QStringLiteral("HP") : QStringLiteral("LP")));
        }
        (high ? m.highPass : m.lowPass) = code;
        (high ? m.setHighPass : m.setLowPass) = true;
    }
    // Values the list does not set come from the image. For example, a new 120 Hz high-pass
    // against a stored low-pass at 80 Hz, both on, is refused; equal corners pass.
    const int hpFrequency = m.setHighPass ? m.highPass.frequency : block.highPassFrequency();
    const int hpSlope = m.setHighPass ? m.highPass.slope : block.highPassSlope();
    const int lpFrequency = m.setLowPass ? m.lowPass.frequency : block.lowPassFrequency();
    const int lpSlope = m.setLowPass ? m.lowPass.slope : block.lowPassSlope();
    if ((m.setHighPass || m.setLowPass) && crossoverOn(hpFrequency, hpSlope, true) &&
        crossoverOn(lpFrequency, lpSlope, false) && hpFrequency > lpFrequency) {
        // The line blamed is the first high-pass line when the list set one, otherwise the first
        // low-pass line.
        const Filter& f = m.setHighPass ? m.highPassFilters.first() : m.lowPassFilters.first();
        return refuse(f.line, QStringLiteral("the high-pass at %1 Hz would lie above the low-pass at %2 Hz")
                                  .arg(hpFrequency)
                                  .arg(lpFrequency));
    }

    if (list.hasPreamp) {
        if (roles::isSubwoofer(image.system().role(channel)))
            return refuse(list.preampLine,
                          QStringLiteral("output %1 has a subwoofer role, whose channel gain "
                                         "is a level 0..15, not dB; remove the preamp line")
                              .arg(channel));
        // Rounds to the nearest 0.1 dB code: -3.04 dB gives 569.6, so 570, which is -3.0 dB.
        const long code = std::lround((list.preampDb + 60.0) * 10.0);
        if (code < MinChannelGainCode || code > MaxChannelGainCode)
            return refuse(list.preampLine,
                          QStringLiteral("Preamp %1 dB is outside the channel gain's -60.0..+6.0 dB")
                              .arg(list.preampDb, 0, 'f', 1));
        m.setGain = true;
        m.gainCode = int(code);
    }
    // A list with only off lines, or with no lines at all, has nothing to apply.
    if (peaks.isEmpty() && !m.setHighPass && !m.setLowPass && !m.setGain)
        return refuse(0, QStringLiteral("the list holds no filter that is on and no preamp"));
    return m;
}

void applyMapping(ParameterImage& image, int channel, const Mapping& m)
{
    // A refused mapping changes nothing.
    if (!m.ok())
        return;
    const ImageLock lock(image);
    // Bands go to this output only; crossovers and channel gain are also carried to linked
    // outputs.
    applyBands(image, channel, m.bands);
    const OutputBlock block = image.output(channel);
    const auto linked = [&](auto edit) {
        for (int c = 0; c < layout::OutputCount; ++c)
            if (image.links().linked(channel, c))
                edit(image.output(c));
    };
    if (m.setHighPass) {
        // Linked outputs move by the same difference rather than to the same value, keeping their
        // offsets from this output.
        const int difference = m.highPass.frequency - block.highPassFrequency();
        block.setHighPassFrequency(m.highPass.frequency);
        block.setHighPassType(m.highPass.type);
        block.setHighPassSlope(m.highPass.slope);
        linked([&](const OutputBlock& other) {
            // Keeps a linked high-pass between 20 and that output's own low-pass. For example, HP
            // 60 with LP 100 and a difference of +60 ends at 100.
            other.setHighPassFrequency(std::clamp(other.highPassFrequency() + difference, HighPassOff,
                                                  std::max(HighPassOff, other.lowPassFrequency())));
            other.setHighPassType(m.highPass.type);
            other.setHighPassSlope(m.highPass.slope);
        });
    }
    if (m.setLowPass) {
        const int difference = m.lowPass.frequency - block.lowPassFrequency();
        block.setLowPassFrequency(m.lowPass.frequency);
        block.setLowPassType(m.lowPass.type);
        block.setLowPassSlope(m.lowPass.slope);
        linked([&](const OutputBlock& other) {
            // Keeps a linked low-pass between that output's high-pass (at most 20000) and 20000.
            other.setLowPassFrequency(std::clamp(other.lowPassFrequency() + difference,
                                                 std::min(LowPassOff, other.highPassFrequency()),
                                                 LowPassOff));
            other.setLowPassType(m.lowPass.type);
            other.setLowPassSlope(m.lowPass.slope);
        });
    }
    if (m.setGain) {
        // Linked gains move by the same code difference and are clamped to the 0..660 code range.
        const int difference = m.gainCode - block.channelGain();
        block.setChannelGain(m.gainCode);
        linked([&](const OutputBlock& other) {
            other.setChannelGain(
                std::clamp(other.channelGain() + difference, MinChannelGainCode, MaxChannelGainCode));
        });
    }
}

FilterList exportFilterList(const ParameterImage& image, int channel)
{
    FilterList list;
    const ImageLock lock(image);
    const OutputBlock block = image.output(channel);
    // A subwoofer's channel gain is a level, not dB, so its list gets no preamp.
    if (!roles::isSubwoofer(image.system().role(channel))) {
        list.hasPreamp = true;
        list.preampDb = channelGainDb(block.channelGain());
    }
    for (const bool high : {true, false}) {
        const CrossoverCode code =
            high ? CrossoverCode{block.highPassFrequency(), block.highPassType(), block.highPassSlope()}
                 : CrossoverCode{block.lowPassFrequency(), block.lowPassType(), block.lowPassSlope()};
        // Crossover sections are turned back into lines through shapeOf. First-order lines carry
        // ButterworthQ only because Filter needs some Q.
        const filters::Sections sections = design(high, code);
        for (int i = 0; i < sections.count; ++i) {
            const SectionShape shape = shapeOf(sections.list[size_t(i)], ProcessorRadiansPerHz);
            Filter f;
            f.type = high ? FilterType::HighPass : FilterType::LowPass;
            f.order = shape.order;
            f.frequency = shape.frequency;
            f.q = shape.order == 1 ? ButterworthQ : shape.q;
            list.filters.append(f);
        }
    }
    for (int b = 0; b < out::BandCount; ++b) {
        // Flat bands are left out; the others keep their band order.
        if (block.bandGain(b) == out::FlatGain)
            continue;
        Filter f;
        f.type = FilterType::Peaking;
        f.frequency = gridFrequencyOf(block.bandFrequency(b));
        f.gainDb = scales::gainCodeToDb(block.bandGain(b));
        f.q = octavesToQ(scales::bandwidthCodeToOctaves(block.bandWidth(b)));
        list.filters.append(f);
    }
    return list;
}

std::vector<Biquad> exportSections(const ParameterImage& image, int channel, double radiansPerHz)
{
    // The same path as exportFilterList, but as raw sections at the caller's rate, with no preamp.
    std::vector<Biquad> result;
    const ImageLock lock(image);
    const OutputBlock block = image.output(channel);
    for (const bool high : {true, false}) {
        const CrossoverCode code =
            high ? CrossoverCode{block.highPassFrequency(), block.highPassType(), block.highPassSlope()}
                 : CrossoverCode{block.lowPassFrequency(), block.lowPassType(), block.lowPassSlope()};
        const filters::Sections sections = design(high, code, radiansPerHz);
        for (int i = 0; i < sections.count; ++i)
            result.push_back(sections.list[size_t(i)]);
    }
    for (int b = 0; b < out::BandCount; ++b) {
        if (block.bandGain(b) == out::FlatGain)
            continue;
        result.push_back(filters::peakingBand(
            gridFrequencyOf(block.bandFrequency(b)), scales::gainCodeToDb(block.bandGain(b)),
            scales::bandwidthCodeToOctaves(block.bandWidth(b)), radiansPerHz));
    }
    return result;
}

QString exportText(const ParameterImage& image, int channel, ExportFormat format, const QString& source)
{
    // The plug-ins that read coefficient text run at 48 kHz.
    constexpr double PluginRadiansPerHz = 2 * 3.14159265358979323846 / 48000;
    switch (format) {
    case ExportFormat::Biquads:
        return writeBiquads(exportSections(image, channel, PluginRadiansPerHz));
    case ExportFormat::FilterSettings:
        return writeFilterSettings(exportFilterList(image, channel),
                                   QStringLiteral("Output %1 of %2").arg(channel).arg(source));
    case ExportFormat::Apo:
        // APO is written after the switch, which also covers any value the switch does not list.
        break;
    }
    return writeApo(exportFilterList(image, channel));
}

QuantisationReport quantisationReport(const FilterList& list, const Mapping& m, int points)
{
    QuantisationReport report;
    std::vector<Biquad> ideal, quantised;
    // Ideal sections come from the file's lines as written; quantised ones come from the codes the
    // mapping chose.
    for (const Filter& f : list.filters)
        if (f.on && (f.type == FilterType::Peaking || f.type == FilterType::HighPass ||
                     f.type == FilterType::LowPass))
            ideal.push_back(idealSection(f, ProcessorRadiansPerHz));
    for (const MappedBand& band : m.mapped)
        quantised.push_back(
            filters::peakingBand(gridFrequencyOf(band.to.frequency), band.to.gainCode, band.to.widthCode));
    for (const bool high : {true, false}) {
        if (!(high ? m.setHighPass : m.setLowPass))
            continue;
        const filters::Sections sections = design(high, high ? m.highPass : m.lowPass);
        for (int i = 0; i < sections.count; ++i)
            quantised.push_back(sections.list[size_t(i)]);
    }
    // The preamp and channel gain add a flat offset to each curve.
    const double idealGain = list.hasPreamp ? list.preampDb : 0.0;
    const double quantisedGain = m.setGain ? channelGainDb(m.gainCode) : 0.0;

    // At least 2 points, so the division by points - 1 below is never by zero.
    points = std::max(points, 2);
    const double decades = std::log10(MaxBandHz / MinBandHz);
    for (int i = 0; i < points; ++i) {
        // Log-spaced from MinBandHz to MaxBandHz. With 20 and 20000 Hz and 3 points, this gives
        // 20, about 632 and 20000 Hz.
        const double hz = MinBandHz * std::pow(10.0, decades * i / (points - 1));
        const double w = ProcessorRadiansPerHz * hz;
        double a = idealGain, b = quantisedGain;
        for (const Biquad& q : ideal)
            a += sectionDb(q, w);
        for (const Biquad& q : quantised)
            b += sectionDb(q, w);
        report.frequencies.push_back(hz);
        report.idealDb.push_back(a);
        report.quantisedDb.push_back(b);
        // The strict comparison keeps the first frequency that reaches the largest difference.
        if (std::abs(a - b) > report.maxDifferenceDb) {
            report.maxDifferenceDb = std::abs(a - b);
            report.atHz = hz;
        }
    }
    return report;
}

} // namespace roomeq
} // namespace vqd
