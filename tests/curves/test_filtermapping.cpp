/*
 * Tests mapFilterList and applyMapping, which turn a parsed FilterList into the codes of one
 * output's peaking bands, crossover and channel gain in a ParameterImage. The reverse path is
 * tested as well, through exportFilterList and exportSections, along with quantisationReport,
 * which sets a list's ideal response against that of the codes chosen for it. init resets the
 * shared image before every test so that output 0 is a full-range speaker with no crossover. The
 * tests map a list onto output 0, check the codes or the refusal, and apply it. Responses are
 * checked by evaluating biquad magnitudes directly with sectionDb and cascadeDb, and image bytes
 * are compared through group0 snapshots.
 */
#include "EQFilter.h"
#include "FilterDesign.h"
#include "FilterMapping.h"
#include "ImageLock.h"
#include "ParameterImage.h"
#include "ValueScales.h"

#include <QTest>

#include <cmath>

using namespace vqd;
using namespace vqd::roomeq;

namespace {
constexpr double Pi = 3.14159265358979323846;

// Fixtures are meant to parse: a parse failure aborts the whole run with qFatal rather than
// showing up as a mapping refusal.
FilterList parsed(const QString& text)
{
    const ParseOutcome outcome = parseFilterText(text);
    if (!outcome.ok())
        qFatal("fixture does not parse: %s", qPrintable(outcome.message()));
    return outcome.list;
}

// Copies group 0's bytes under an ImageLock; the tests compare these snapshots to show that
// applyMapping wrote nothing, or wrote the same codes again.
QByteArray group0(const ParameterImage& image)
{
    const ImageLock lock(image);
    return QByteArray(reinterpret_cast<const char*>(image.groupBytes(lock, 0)), layout::GroupSize);
}

// Magnitude of one section in dB at w radians per sample. Multiplying top and bottom by e^{jw}
// turns b0 + b1 e^{-jw} + b2 e^{-2jw} into (b0 + b2) cos w + b1 + j (b0 - b2) sin w without
// changing its size, and the same holds for the a terms. The ratio of squared magnitudes goes
// through 10 log10, so an amplitude ratio of 2 gives about 6.02 dB.
double sectionDb(const Biquad& s, double w)
{
    const Biquad q = s.normalised();
    const double c = std::cos(w), n = std::sin(w);
    const double nr = q.b0 * c + q.b1 + q.b2 * c, ni = (q.b0 - q.b2) * n;
    const double dr = q.a0 * c + q.a1 + q.a2 * c, di = (q.a0 - q.a2) * n;
    return 10 * std::log10((nr * nr + ni * ni) / (dr * dr + di * di));
}

// Sections in series multiply in magnitude, so their dB values add; an empty list gives 0 dB.
double cascadeDb(const std::vector<Biquad>& sections, double w)
{
    double db = 0;
    for (const Biquad& s : sections)
        db += sectionDb(s, w);
    return db;
}

// An auto-EQ list as such tools write it: off the processor's grid and codes.
const char* const AutoEq = "Preamp: -6.1 dB\n"
                           "Filter 1: ON PK Fc 105 Hz Gain 6.4 dB Q 0.70\n"
                           "Filter 2: ON PK Fc 3150 Hz Gain -4.2 dB Q 2.31\n"
                           "Filter 3: ON PK Fc 247 Hz Gain -2.9 dB Q 1.13\n"
                           "Filter 4: ON PK Fc 8733 Hz Gain 3.7 dB Q 4.02\n"
                           "Filter 5: ON PK Fc 41.3 Hz Gain 1.1 dB Q 0.52\n"
                           "Filter 6: ON HP Fc 63 Hz\n";
} // namespace

class TestFilterMapping : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void peakingToBand_data();
    void peakingToBand();
    void crossoverLines_data();
    void crossoverLines();
    void refusals_data();
    void refusals();
    void outputRefusals_data();
    void outputRefusals();
    void importSetsBandsCrossoverAndGain();
    void linkGroupFollows();
    void importExportRoundTrip();
    void exportedLinesDescribeTheProcessorsFilters_data();
    void exportedLinesDescribeTheProcessorsFilters();
    void reportIsTheProcessorsResponse();
    void reportOfCodesOnTheGridIsExact();
    void biquadsAt48k_data();
    void biquadsAt48k();

private:
    // One image, reset by init before each test function, so the edits one test makes never reach
    // the next.
    ParameterImage m_image;
};

void TestFilterMapping::init()
{
    // Qt calls init before every test function and before every data row.
    m_image.initialise();
    // Links are cleared so that mapping onto output 0 changes no other output unless a test links
    // one.
    m_image.links().clear();
    // Output 0 a full-range speaker, crossover off.
    m_image.system().setRole(0, 6);
    const OutputBlock block = m_image.output(0);
    // Graphic EQ mode would refuse every import, as outputRefusals shows.
    block.setGraphicEq(false);
    // A low-pass at 20 kHz counts as no crossover, as the refusal of an LP line at 20000 Hz shows.
    block.setHighPassFrequency(20);
    block.setLowPassFrequency(20000);
}

void TestFilterMapping::peakingToBand_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<double>("gridHz");
    // Width codes are hundredths of an octave above 0.05 octaves: 3.0 octaves is 295, 1.917 is
    // 187, and the Q 28.852 row, about 0.05 octaves, is 0.
    QTest::addColumn<int>("width");
    // Gain codes are tenths of a dB from the flat 600: -3.5 dB is 565, 2 dB is 620, and 0.04 dB
    // rounds to 600.
    QTest::addColumn<int>("gain");

    // Q 1.0 is 1.3885 octaves: code 134 (the typed-Q rule would also give 134).
    QTest::newRow("on the grid") << "PK Fc 1000 Hz Gain -3.5 dB Q 1.0" << 1000 << 1000.0 << 134 << 565;
    // 62.5 Hz cannot be stored; 63 snaps back to it.
    QTest::newRow("one-decimal grid point") << "PK Fc 62.5 Hz Gain 2 dB Q 1.414" << 63 << 62.5 << 95 << 620;
    // 1016 Hz is about 0.023 octave above 1000 and 0.020 octave below 1030, so in octaves the
    // nearer grid point is 1030.
    QTest::newRow("between grid points, nearer the upper")
        << "PK Fc 1016 Hz Gain 0.04 dB Q 2.87" << 1030 << 1030.0 << 45 << 600;
    // Q 0.7 is 1.917 octaves: code 187 by the nearest octave.
    QTest::newRow("gain rounds to 0.1 dB")
        << "PK Fc 105 Hz Gain 6.46 dB Q 0.70" << 105 << 105.0 << 187 << 665;
    // The top of the frequency range with the narrowest width, and the gain at its -12 dB end.
    QTest::newRow("range ends") << "PK Fc 20000 Hz Gain -12 dB Q 28.852" << 20000 << 20000.0 << 0 << 480;
    // 20 Hz is stored as code 20, although its grid point is whatever frequencyAt(1) returns.
    QTest::newRow("widest") << "PK Fc 20 Hz Gain 12 dB BW Oct 3.0" << 20 << scales::frequencyAt(1) << 295
                            << 720;
}

void TestFilterMapping::peakingToBand()
{
    QFETCH(QString, line);
    QFETCH(int, frequency);
    QFETCH(double, gridHz);
    QFETCH(int, width);
    QFETCH(int, gain);

    const Mapping m = mapFilterList(parsed("Filter 1: ON " + line), m_image, 0);
    QVERIFY2(m.ok(), qPrintable(m.message()));
    QCOMPARE(m.mapped.size(), 1);
    // The codes written to the band; gridFrequencyOf turns the frequency code back into the hertz
    // the processor uses, so code 63 is 62.5 Hz.
    const BandCode to = m.mapped[0].to;
    QCOMPARE(to.frequency, frequency);
    QCOMPARE(gridFrequencyOf(to.frequency), gridHz);
    QCOMPARE(to.widthCode, width);
    QCOMPARE(to.gainCode, gain);
}

void TestFilterMapping::crossoverLines_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<bool>("high");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("type");
    // Slope codes as the rows use them: 0 for first order, 1 for 12 dB/oct, 3 for 24 dB/oct.
    QTest::addColumn<int>("slope");

    QTest::newRow("HP: Butterworth 12")
        << "Filter: ON HP Fc 80 Hz" << true << 80 << filters::Butterworth << 1;
    // Two identical Butterworth HP lines at one frequency combine into one Linkwitz-Riley 24
    // crossover.
    QTest::newRow("two HP: Linkwitz-Riley 24")
        << "Filter: ON HP Fc 80 Hz\nFilter: ON HP Fc 80 Hz" << true << 80 << filters::LinkwitzRiley << 3;
    // A single second-order section with Q 0.5 is read as Linkwitz-Riley 12.
    QTest::newRow("HPQ 0.5: Linkwitz-Riley 12")
        << "Filter: ON HPQ Fc 2500 Hz Q 0.5" << true << 2500 << filters::LinkwitzRiley << 1;
    QTest::newRow("HP1: first order")
        << "Filter: ON HP1 Fc 120 Hz" << true << 120 << filters::LinkwitzRiley << 0;
    QTest::newRow("LP: Butterworth 12")
        << "Filter: ON LP Fc 5000 Hz" << false << 5000 << filters::Butterworth << 1;
    QTest::newRow("LP at 10 kHz") << "Filter: ON LP Fc 10000 Hz" << false << 10000 << filters::Butterworth
                                  << 1;
    // Q 1.3066 and 0.5412 are the two sections of a fourth-order Butterworth; they are recognised
    // whichever comes first.
    QTest::newRow("Butterworth 24, sections in any order")
        << "Filter: ON LPQ Fc 300 Hz Q 1.3066\nFilter: ON LPQ Fc 300 Hz Q 0.5412" << false << 300
        << filters::Butterworth << 3;
}

void TestFilterMapping::crossoverLines()
{
    QFETCH(QString, lines);
    QFETCH(bool, high);
    QFETCH(int, frequency);
    QFETCH(int, type);
    QFETCH(int, slope);

    const Mapping m = mapFilterList(parsed(lines), m_image, 0);
    QVERIFY2(m.ok(), qPrintable(m.message()));
    QCOMPARE(m.setHighPass, high);
    // Each row sets exactly one side; the other stays as the image had it.
    QCOMPARE(m.setLowPass, !high);
    const CrossoverCode code = high ? m.highPass : m.lowPass;
    QCOMPARE(code.frequency, frequency);
    QCOMPARE(code.type, type);
    QCOMPARE(code.slope, slope);
}

void TestFilterMapping::refusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    // A valid peak comes first, so the refusal must cite the offending line.
    const QString peak = "Filter: ON PK Fc 100 Hz Gain 1 dB Q 1\n";
    QTest::newRow("shelf") << peak + "Filter: ON LSC Fc 105 Hz Gain 6 dB Q 0.7" << 2 << "no shelving filter";
    QTest::newRow("notch") << peak + peak + "Filter: ON NO Fc 105 Hz" << 3 << "no notch filter";
    QTest::newRow("all-pass") << "Filter: ON AP Fc 105 Hz" << 1 << "no all-pass filter";
    // Thirty-two valid lines: the 32nd, one past the 31 bands, is the one refused.
    QTest::newRow("32 peaking filters") << peak.repeated(32) << 32 << "more than 31 peaking filters";
    QTest::newRow("gain beyond 12 dB")
        << "Filter: ON PK Fc 100 Hz Gain 12.1 dB Q 1" << 1 << "-12.0..+12.0 dB";
    // Q 40 is narrower than the 0.05 octave limit.
    QTest::newRow("Q too narrow") << peak + "Filter: ON PK Fc 100 Hz Gain 1 dB Q 40" << 2 << "Q 40.000";
    // 3.5 octaves is wider than the 3.00 octave limit.
    QTest::newRow("Q too wide") << "Filter: ON PK Fc 100 Hz Gain 1 dB BW Oct 3.5" << 1
                                << "0.05..3.00 octaves";
    QTest::newRow("below 20 Hz") << "Filter: ON PK Fc 15 Hz Gain 1 dB Q 1" << 1 << "20..20000 Hz";
    QTest::newRow("HPQ with another Q") << "Filter: ON HPQ Fc 80 Hz Q 2" << 1 << "makes no crossover";
    // Two HP lines that disagree are refused together: errorLine is the first of them and the
    // message lists both.
    QTest::newRow("HP lines at two frequencies")
        << "Filter: ON HP Fc 80 Hz\nFilter: ON HP Fc 120 Hz" << 1 << "lines 1, 2";
    QTest::newRow("LP at 20 kHz is off") << "Filter: ON LP Fc 20000 Hz" << 1 << "makes no crossover";
    QTest::newRow("HP above LP") << "Filter: ON LP Fc 1000 Hz\nFilter: ON HP Fc 2000 Hz" << 2
                                 << "above the low-pass";
    QTest::newRow("preamp beyond +6 dB") << peak + "Preamp: 6.1 dB" << 2 << "-60.0..+6.0 dB";
    QTest::newRow("preamp below -60 dB") << "Preamp: -61 dB" << 1 << "-60.0..+6.0 dB";
    // The OFF filter is dropped while parsing, which leaves nothing to map; with no line to blame,
    // errorLine is 0.
    QTest::newRow("nothing to set") << "Filter: OFF PK Fc 100 Hz Gain 1 dB Q 1" << 0 << "no filter";
}

void TestFilterMapping::refusals()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, reason);

    const QByteArray before = group0(m_image);
    const Mapping m = mapFilterList(parsed(text), m_image, 0);
    QVERIFY(!m.ok());
    QCOMPARE(m.errorLine, line);
    QVERIFY2(m.error.contains(reason), qPrintable(m.error));
    applyMapping(m_image, 0, m); // a refused mapping is never written
    // Output 0's group bytes must be exactly as they were before.
    QCOMPARE(group0(m_image), before);
}

void TestFilterMapping::outputRefusals_data()
{
    QTest::addColumn<bool>("graphic");
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("lockedOutput"); // -1: none
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    const QString peak = "Filter: ON PK Fc 100 Hz Gain 1 dB Q 1\n";
    QTest::newRow("graphic mode") << true << 6 << -1 << peak << 0 << "graphic EQ mode";
    QTest::newRow("preamp on a subwoofer")
        << false << 22 << -1 << peak + "Preamp: -3 dB" << 2 << "subwoofer role";
    // The lock marker is set on output 5, not on output 0, and it still refuses an import onto
    // output 0.
    QTest::newRow("data-locked") << false << 6 << 5 << peak << 0 << "data-locked";
}

void TestFilterMapping::outputRefusals()
{
    QFETCH(bool, graphic);
    QFETCH(int, role);
    QFETCH(int, lockedOutput);
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, reason);

    m_image.output(0).setGraphicEq(graphic);
    m_image.system().setRole(0, role);
    if (lockedOutput >= 0)
        m_image.output(lockedOutput).setLockMarker(true);
    const Mapping m = mapFilterList(parsed(text), m_image, 0);
    QVERIFY(!m.ok());
    QCOMPARE(m.errorLine, line);
    QVERIFY2(m.error.contains(reason), qPrintable(m.error));
}

void TestFilterMapping::importSetsBandsCrossoverAndGain()
{
    // The list puts 3150 Hz before 105 Hz, and the band checks below rely on that.
    const QString list = "Preamp: -6.1 dB\nFilter: ON PK Fc 3150 Hz Gain -4.2 dB Q 2.31\n"
                         "Filter: ON PK Fc 105 Hz Gain 6.4 dB Q 0.70\nFilter: ON HP Fc 63 Hz\n";
    const OutputBlock block = m_image.output(0);
    block.setBandGain(7, 650); // an older edit that the import replaces
    // Saved to show that the import resets band 7's gain but keeps its frequency.
    const int frequency7 = block.bandFrequency(7);
    const Mapping m = mapFilterList(parsed(list), m_image, 0);
    QVERIFY2(m.ok(), qPrintable(m.message()));
    applyMapping(m_image, 0, m);

    // In frequency order from the first band; every other band flat where it was.
    QCOMPARE(block.bandFrequency(0), 105);
    // 6.4 dB and -4.2 dB give 600 + 64 and 600 - 42, and the -6.1 dB preamp gives channel gain
    // 539.
    QCOMPARE(block.bandGain(0), 664);
    QCOMPARE(block.bandFrequency(1), frequencyCodeFor(3150));
    QCOMPARE(block.bandGain(1), 558);
    QCOMPARE(block.bandGain(7), 600);
    QCOMPARE(block.bandFrequency(7), frequency7);
    // One HP line becomes Butterworth at slope code 1, 12 dB/oct.
    QCOMPARE(block.highPassFrequency(), 63);
    QCOMPARE(block.highPassType(), filters::Butterworth);
    QCOMPARE(block.highPassSlope(), 1);
    QCOMPARE(block.lowPassFrequency(), 20000); // no LP line: left as it was
    QCOMPARE(block.channelGain(), 539);
    // Other outputs untouched.
    QCOMPARE(m_image.output(1).bandGain(0), 600);
}

void TestFilterMapping::linkGroupFollows()
{
    // Links output 1 with output 0; the checks below show how it follows an import onto output 0.
    m_image.links().setGroup(1, 0);
    const OutputBlock linked = m_image.output(1);
    linked.setBandGain(0, 610); // 1 dB above output 0's flat band
    linked.setChannelGain(500);
    linked.setHighPassFrequency(30);
    const Mapping m = mapFilterList(parsed("Preamp: -5 dB\nFilter: ON PK Fc 200 Hz Gain 3 dB Q 1\n"
                                           "Filter: ON HP Fc 50 Hz"),
                                    m_image, 0);
    QVERIFY2(m.ok(), qPrintable(m.message()));
    applyMapping(m_image, 0, m);

    QCOMPARE(linked.bandFrequency(0), 198); // copied (the grid point nearest 200 Hz)
    QCOMPARE(linked.bandWidth(0), m.bands[0].widthCode);
    QCOMPARE(linked.bandGain(0), 640); // moved by the same +3 dB
    // Channel gain moves by output 0's change too: the -5 dB preamp takes 50 codes off 500.
    QCOMPARE(linked.channelGain(), 500 - 50);
    // Output 0's high-pass went from 20 to 50 Hz, so the linked one moves 30 Hz, from 30 to 60.
    QCOMPARE(linked.highPassFrequency(), 30 + 30);
    QCOMPARE(linked.highPassSlope(), 1);
    // Outputs outside the group stay flat.
    QCOMPARE(m_image.output(2).bandGain(0), 600);
}

void TestFilterMapping::importExportRoundTrip()
{
    // Five peaking filters off the grid and one HP line.
    const FilterList original = parsed(AutoEq);
    const Mapping m = mapFilterList(original, m_image, 0);
    QVERIFY2(m.ok(), qPrintable(m.message()));
    applyMapping(m_image, 0, m);

    // The export is written as APO text and parsed again, so the writer and the reader are covered
    // as well as the export.
    const FilterList exported = parseFilterText(writeApo(exportFilterList(m_image, 0))).list;
    QCOMPARE(exported.preampDb, -6.1);
    QCOMPARE(exported.filters.size(), original.filters.size());
    // The exported peaking filters, in frequency order, within the quantisation
    // of the original's: half a grid step, half a bandwidth code, 0.05 dB.
    QVector<Filter> wanted, got;
    for (const Filter& f : original.filters)
        if (f.type == FilterType::Peaking)
            wanted.append(f);
    for (const Filter& f : exported.filters)
        if (f.type == FilterType::Peaking)
            got.append(f);
    std::sort(wanted.begin(), wanted.end(),
              [](const Filter& a, const Filter& b) { return a.frequency < b.frequency; });
    QCOMPARE(got.size(), wanted.size());
    for (int i = 0; i < got.size(); ++i) {
        // Half of a 1/24 octave grid step is 1/48 octave; the extra 1e-3 allows for the rounding
        // of the written text.
        QVERIFY2(std::abs(std::log2(got[i].frequency / wanted[i].frequency)) <= 1.0 / 48 + 1e-3,
                 qPrintable(QString::number(got[i].frequency)));
        // A width code is 0.01 octave, so half a code is 0.005.
        QVERIFY(std::abs(qToOctaves(got[i].q) - qToOctaves(wanted[i].q)) <= 0.005 + 1e-3);
        QVERIFY(std::abs(got[i].gainDb - wanted[i].gainDb) <= 0.05 + 1e-9);
    }
    // And the export maps back onto exactly the same codes.
    const QByteArray first = group0(m_image);
    const Mapping again = mapFilterList(exported, m_image, 0);
    QVERIFY2(again.ok(), qPrintable(again.message()));
    applyMapping(m_image, 0, again);
    QCOMPARE(group0(m_image), first);
}

void TestFilterMapping::exportedLinesDescribeTheProcessorsFilters_data()
{
    QTest::addColumn<bool>("high");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("slope");
    // Every type at slope codes 0 to 7, on both sides: 48 rows.
    for (int type : {filters::LinkwitzRiley, filters::Bessel, filters::Butterworth})
        for (int slope = 0; slope < 8; ++slope)
            for (bool high : {true, false})
                QTest::addRow("%s type %d slope %d", high ? "HP" : "LP", type, slope)
                    << high << type << slope;
}

void TestFilterMapping::exportedLinesDescribeTheProcessorsFilters()
{
    QFETCH(bool, high);
    QFETCH(int, type);
    QFETCH(int, slope);
    const OutputBlock block = m_image.output(0);
    if (high) {
        block.setHighPassFrequency(700);
        block.setHighPassType(type);
        block.setHighPassSlope(slope);
    } else {
        block.setLowPassFrequency(700);
        block.setLowPassType(type);
        block.setLowPassSlope(slope);
    }
    // The lines of the export, read as a file means them, make the response the processor makes.
    const FilterList lines = parseFilterText(writeFilterSettings(exportFilterList(m_image, 0))).list;
    // With an empty Mapping, only the ideal response of the lines is read from the report.
    Mapping none;
    const QuantisationReport linesResponse = quantisationReport(lines, none, 200);
    const filters::Sections made =
        high ? filters::highPass(700, type, slope) : filters::lowPass(700, type, slope);
    // Only the first count entries of the section list hold sections.
    const std::vector<Biquad> sections(made.list.begin(), made.list.begin() + made.count);
    for (size_t i = 0; i < linesResponse.frequencies.size(); ++i) {
        // The lines' ideal response includes their preamp, so the same offset is added to the
        // processor's.
        const double processor =
            cascadeDb(sections, filters::ProcessorRadiansPerHz * linesResponse.frequencies[i]) +
            lines.preampDb;
        // The lines carry three decimals of Q and a tenth of a hertz.
        QVERIFY2(std::abs(linesResponse.idealDb[i] - processor) < 0.02,
                 qPrintable(QStringLiteral("%1 Hz: %2 vs %3")
                                .arg(linesResponse.frequencies[i])
                                .arg(linesResponse.idealDb[i])
                                .arg(processor)));
    }
}

void TestFilterMapping::reportIsTheProcessorsResponse()
{
    const FilterList list = parsed(AutoEq);
    const Mapping m = mapFilterList(list, m_image, 0);
    QVERIFY(m.ok());
    const QuantisationReport report = quantisationReport(list, m, 241);

    double largest = 0;
    for (size_t i = 0; i < report.frequencies.size(); ++i)
        largest = std::max(largest, std::abs(report.idealDb[i] - report.quantisedDb[i]));
    // maxDifferenceDb must be exactly the largest gap over the report's own points.
    QCOMPARE(report.maxDifferenceDb, largest);
    QVERIFY(report.maxDifferenceDb > 0.01); // the list is off the grid: it cannot be exact
    QVERIFY(report.maxDifferenceDb < 1.0);

    // What the report calls quantised is what the curve view computes from the
    // written codes, at the curve's own grid points (whose frequencies it turns
    // into radians with a constant of its own, hence the tolerance).
    applyMapping(m_image, 0, m);
    EQFilter curve(m_image);
    curve.setPlotArea(40, 10, 759, 249, 0);
    for (int i = 0; i < EQFilter::PointCount; ++i) {
        const double hz = scales::frequencyAt(i);
        // Only curve points from 20 Hz up are compared.
        if (hz < 20.0)
            continue;
        // The bands and high-pass sections the mapping chose, rebuilt in the form the curve view
        // would compute them.
        std::vector<Biquad> bands;
        for (const MappedBand& b : m.mapped)
            bands.push_back(
                filters::peakingBand(gridFrequencyOf(b.to.frequency), b.to.gainCode, b.to.widthCode));
        const filters::Sections hp =
            filters::highPass(m.highPass.frequency, m.highPass.type, m.highPass.slope);
        for (int s = 0; s < hp.count; ++s)
            bands.push_back(hp.list[size_t(s)]);
        const double w = filters::ProcessorRadiansPerHz * hz;
        QVERIFY2(std::abs(cascadeDb(bands, w) - curve.totalResponse()[size_t(i)]) < 1e-4,
                 qPrintable(QStringLiteral("%1 Hz: %2 vs %3")
                                .arg(hz)
                                .arg(cascadeDb(bands, w))
                                .arg(curve.totalResponse()[size_t(i)])));
    }
    // The report's own points: the same sections, and the preamp as the channel gain.
    std::vector<Biquad> all;
    for (const MappedBand& b : m.mapped)
        all.push_back(filters::peakingBand(gridFrequencyOf(b.to.frequency), b.to.gainCode, b.to.widthCode));
    // The AutoEq HP line at 63 Hz maps to Butterworth at slope 1, a single section.
    const filters::Sections hp = filters::highPass(63, filters::Butterworth, 1);
    all.push_back(hp.list[0]);
    for (size_t i = 0; i < report.frequencies.size(); ++i) {
        const double w = filters::ProcessorRadiansPerHz * report.frequencies[i];
        // -6.1 is the AutoEq preamp, applied as channel gain.
        QVERIFY(std::abs(report.quantisedDb[i] - (cascadeDb(all, w) - 6.1)) < 1e-9);
    }
}

void TestFilterMapping::reportOfCodesOnTheGridIsExact()
{
    // Grid frequencies, exact bandwidth codes, whole tenths of a dB: nothing to round.
    const QString list = QStringLiteral("Filter: ON PK Fc 1000 Hz Gain -3.5 dB BW Oct 1.38\n"
                                        "Filter: ON PK Fc 250 Hz Gain 4.2 dB BW Oct 0.5\n"
                                        "Filter: ON HPQ Fc 80 Hz Q 0.5\nPreamp: -2.5 dB\n");
    // BW Oct 1.38 is exactly width code 133 and 0.5 octaves is code 45, while HPQ Q 0.5 at 80 Hz
    // maps to Linkwitz-Riley 12.
    const FilterList parsedList = parsed(list);
    const Mapping m = mapFilterList(parsedList, m_image, 0);
    QVERIFY2(m.ok(), qPrintable(m.message()));
    // No point count is given, so the exact match must hold on the report's default points.
    QVERIFY(quantisationReport(parsedList, m).maxDifferenceDb < 1e-9);
}

void TestFilterMapping::biquadsAt48k_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<double>("atHz");
    QTest::addColumn<double>("db");

    QTest::newRow("band peak") << "Filter: ON PK Fc 1000 Hz Gain 6 dB Q 1.4" << 1000.0 << 6.0;
    QTest::newRow("band peak, high") << "Filter: ON PK Fc 16000 Hz Gain -9 dB Q 4" << 16000.0 << -9.0;
    // Two HP lines make Linkwitz-Riley 24, two sections each at their corner Q: 2 × 20 log10 0.71
    // is about -5.95 dB.
    QTest::newRow("LR24 crosses at -6")
        << "Filter: ON HP Fc 1000 Hz\nFilter: ON HP Fc 1000 Hz" << 1000.0 << 2 * 20 * std::log10(0.71);
    // One such section gives about -2.97 dB at 10 kHz.
    QTest::newRow("Butterworth LP at 10 kHz")
        << "Filter: ON LP Fc 10000 Hz" << 10000.0 << 20 * std::log10(0.71);
}

void TestFilterMapping::biquadsAt48k()
{
    QFETCH(QString, list);
    QFETCH(double, atHz);
    QFETCH(double, db);
    const Mapping m = mapFilterList(parsed(list), m_image, 0);
    QVERIFY2(m.ok(), qPrintable(m.message()));
    applyMapping(m_image, 0, m);
    // A 48 kHz sample rate: 2π radians per 48000 Hz.
    const double radiansPerHz48k = 2 * Pi / 48000;
    // The same codes, designed again as sections for 48 kHz.
    const std::vector<Biquad> sections = exportSections(m_image, 0, radiansPerHz48k);
    QVERIFY(!sections.empty());
    // At 48 kHz the same corner and depth as the processor's at 96 kHz (the
    // Butterworth sections' Q is the processor's 0.71).
    QVERIFY2(std::abs(cascadeDb(sections, radiansPerHz48k * atHz) - db) < 0.01,
             qPrintable(QString::number(cascadeDb(sections, radiansPerHz48k * atHz))));
    const std::vector<Biquad> at96k = exportSections(m_image, 0, filters::ProcessorRadiansPerHz);
    // Away from the corners the two designs must differ by less than 0.5 dB at 50, 300 and 2000
    // Hz.
    for (double hz : {50.0, 300.0, 2000.0})
        QVERIFY(std::abs(cascadeDb(sections, radiansPerHz48k * hz) -
                         cascadeDb(at96k, filters::ProcessorRadiansPerHz * hz)) < 0.5);
}

QTEST_GUILESS_MAIN(TestFilterMapping)
#include "test_filtermapping.moc"
