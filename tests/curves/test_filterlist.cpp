/*
 * Unit tests for the filter-list text layer: parseApo with an optional channel name,
 * parseFilterSettings, detectFormat, parseFilterText (which picks between the two readers), and
 * the writers writeApo, writeFilterSettings and writeBiquads. A parse returns a ParseOutcome. On
 * success it holds the FilterList; on refusal it holds an empty list plus errorLine and error, and
 * message() puts "line N: " in front whenever a line is known. Line numbers count every physical
 * line, blank and comment lines included, and the tests check them next to the values. Some types
 * that the processor cannot use, such as shelves, still parse so that a later stage can refuse
 * them by their line.
 */
#include "BandCodes.h"
#include "FilterList.h"

#include <QTest>

using namespace vqd;
using namespace vqd::roomeq;

// Lets FilterType be used as a QTest data column.
Q_DECLARE_METATYPE(vqd::roomeq::FilterType)

namespace {
const char* const MeasurementExport = "Filter Settings file\n"
                                      "\n"
                                      "Measurement export 1.0\n"
                                      "Dated: 1 March 2026 10:00:00\n"
                                      "\n"
                                      "Notes: driver's seat, 8 positions\n"
                                      "\n"
                                      "Equaliser: Generic\n"
                                      "Average 1\n"
                                      "Filter  1: ON  PK       Fc     209 Hz  Gain -33.9 dB  Q 3.943\n"
                                      "Filter  2: ON  None\n"
                                      "Filter  3: OFF PK       Fc    1000 Hz  Gain  -3.0 dB  Q 1.000\n"
                                      "Filter  4: ON  PK       Fc    63.5 Hz  Gain   4.5 dB  Q 0.800\n"
                                      "Filter  5: ON  None\n";
} // namespace

class TestFilterList : public QObject
{
    Q_OBJECT
private slots:
    void apoLines_data();
    void apoLines();
    void apoRefusals_data();
    void apoRefusals();
    void filterSettings_data();
    void filterSettings();
    void formatDetection_data();
    void formatDetection();
    void writtenListsReadBack_data();
    void writtenListsReadBack();
    void biquadText();
};

void TestFilterList::apoLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("preamp");
    QTest::addColumn<FilterType>("type");
    QTest::addColumn<int>("order");
    QTest::addColumn<double>("fc");
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("q");
    QTest::addColumn<int>("line"); // of the first filter

    // A preamp of 0.0 in a row means there is no Preamp line: apoLines checks hasPreamp against
    // the value being non-zero.
    const double none = 0.0;
    QTest::newRow("auto-EQ file") << "Preamp: -6.1 dB\nFilter 1: ON PK Fc 105 Hz Gain 6.4 dB Q 0.70\n"
                                     "Filter 2: ON PK Fc 2000 Hz Gain -3.0 dB Q 2.00\n"
                                  << "" << 2 << -6.1 << FilterType::Peaking << 2 << 105.0 << 6.4 << 0.70 << 2;
    QTest::newRow("no filter number")
        << "Filter: ON PK Fc 1000 Hz Gain -2 dB Q 1"
        << "" << 1 << none << FilterType::Peaking << 2 << 1000.0 << -2.0 << 1.0 << 1;
    // The octave bandwidth becomes a Q through octavesToQ, compared within 1e-9.
    QTest::newRow("bandwidth in octaves")
        << "Filter: ON PK Fc 1000 Hz Gain 3 dB BW Oct 1.0"
        << "" << 1 << none << FilterType::Peaking << 2 << 1000.0 << 3.0 << octavesToQ(1.0) << 1;
    // 1.5 kHz is read as 1500 Hz.
    QTest::newRow("kHz") << "Filter 1: ON PK Fc 1.5 kHz Gain 1 dB Q 1"
                         << "" << 1 << none << FilterType::Peaking << 2 << 1500.0 << 1.0 << 1.0 << 1;
    // A plain HP line carries no Q in the text and gets ButterworthQ at second order.
    QTest::newRow("HP is Butterworth")
        << "Filter 1: ON HP Fc 80 Hz"
        << "" << 1 << none << FilterType::HighPass << 2 << 80.0 << 0.0 << ButterworthQ << 1;
    QTest::newRow("LPQ says its Q") << "Filter 1: ON LPQ Fc 5000 Hz Q 0.5"
                                    << "" << 1 << none << FilterType::LowPass << 2 << 5000.0 << 0.0 << 0.5
                                    << 1;
    // HP1 gives a first-order high-pass; its Q column still reads ButterworthQ.
    QTest::newRow("first-order") << "Filter 1: ON HP1 Fc 120 Hz"
                                 << "" << 1 << none << FilterType::HighPass << 1 << 120.0 << 0.0
                                 << ButterworthQ << 1;
    QTest::newRow("shelf kept for its refusal")
        << "Filter 1: ON LSC Fc 105 Hz Gain 6 dB Q 0.7"
        << "" << 1 << none << FilterType::LowShelf << 2 << 1000.0 << 0.0 << ButterworthQ << 1;
    QTest::newRow("comments, blanks, OFF, CRLF")
        << "# made by hand\r\n\r\nFilter 1: OFF PK Fc 50 Hz Gain 3 dB Q 1\r\nFilter 2: ON PK Fc 60 Hz Gain 2 "
           "dB "
           "Q 1\r\n"
        << "" << 1 << none << FilterType::Peaking << 2 << 60.0 << 2.0 << 1.0 << 4;
    QTest::newRow("preamps add up; Device skipped")
        << "Device: Speakers\nPreamp: -3 dB\nPreamp: -1.5 dB\nFilter: ON PK Fc 60 Hz Gain 2 dB Q 1"
        << "" << 1 << -4.5 << FilterType::Peaking << 2 << 60.0 << 2.0 << 1.0 << 4;
    const QString channels = "Preamp: -2 dB\nChannel: L\nFilter: ON PK Fc 100 Hz Gain 1 dB Q 1\n"
                             "Channel: R RR\nFilter: ON PK Fc 200 Hz Gain 2 dB Q 1\n"
                             "Channel: all\nFilter: ON PK Fc 300 Hz Gain 3 dB Q 1\n";
    QTest::newRow("named channel and all-channel lines")
        << channels << "r" << 2 << -2.0 << FilterType::Peaking << 2 << 200.0 << 2.0 << 1.0 << 5;
    QTest::newRow("other channel's lines skipped")
        << channels << "L" << 2 << -2.0 << FilterType::Peaking << 2 << 100.0 << 1.0 << 1.0 << 3;
}

void TestFilterList::apoLines()
{
    QFETCH(QString, text);
    QFETCH(QString, channel);
    QFETCH(int, count);
    QFETCH(double, preamp);
    QFETCH(FilterType, type);
    QFETCH(int, order);
    QFETCH(double, fc);
    QFETCH(double, gain);
    QFETCH(double, q);
    QFETCH(int, line);

    // An empty channel name reads a list without Channel: sections; apoRefusals shows such a
    // section then being refused.
    const ParseOutcome outcome = parseApo(text, channel);
    QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
    QCOMPARE(outcome.list.filters.size(), count);
    QCOMPARE(outcome.list.hasPreamp, preamp != 0.0);
    QCOMPARE(outcome.list.preampDb, preamp);
    const Filter& f = outcome.list.filters.first();
    QCOMPARE(f.type, type);
    QCOMPARE(f.order, order);
    QCOMPARE(f.frequency, fc);
    QCOMPARE(f.gainDb, gain);
    // Q is compared with a tolerance because octave bandwidths pass through octavesToQ.
    QVERIFY(qAbs(f.q - q) < 1e-9);
    QCOMPARE(f.line, line);
}

void TestFilterList::apoRefusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    const QString ok = "Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1\n";
    QTest::newRow("Include") << ok + "Include: other.txt"
                             << "" << 2 << "Include:";
    QTest::newRow("GraphicEQ") << ok + "GraphicEQ: 25 0; 40 1"
                               << "" << 2 << "graphic EQ curve";
    QTest::newRow("Convolution") << "Convolution: room.wav"
                                 << "" << 1 << "impulse response";
    QTest::newRow("If") << ok + ok + "If: sampleRate == 48000"
                        << "" << 3 << "conditions";
    QTest::newRow("unknown command") << "Volume: 3"
                                     << "" << 1 << "unknown command \"Volume\"";
    QTest::newRow("not a command") << ok + "hello"
                                   << "" << 2 << "not an APO command";
    QTest::newRow("Fc not a number") << "\nFilter 3: ON PK Fc abc Hz Gain 1 dB Q 1"
                                     << "" << 2 << "Fc without a number";
    QTest::newRow("peaking without Q") << "Filter 1: ON PK Fc 100 Hz Gain 1 dB"
                                       << "" << 1 << "no Q or BW";
    QTest::newRow("peaking without gain") << "Filter 1: ON PK Fc 100 Hz Q 1"
                                          << "" << 1 << "no Gain";
    QTest::newRow("without Fc") << "Filter 1: ON PK Gain 1 dB Q 1"
                                << "" << 1 << "no Fc";
    QTest::newRow("unknown type") << "Filter 1: ON XY Fc 100 Hz"
                                  << "" << 1 << "unknown filter type \"XY\"";
    QTest::newRow("unexpected field") << "Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1 T60 3"
                                      << "" << 1 << "unexpected \"T60\"";
    // A plain HP takes no Q; the message points to HPQ instead.
    QTest::newRow("HP with a Q") << "Filter 1: ON HP Fc 80 Hz Q 2"
                                 << "" << 1 << "HPQ takes one";
    QTest::newRow("HPQ without Q") << "Filter 1: ON HPQ Fc 80 Hz"
                                   << "" << 1 << "no Q";
    QTest::newRow("HP with a gain") << "Filter 1: ON HP Fc 80 Hz Gain 3 dB"
                                    << "" << 1 << "has no Gain";
    QTest::newRow("negative Q") << "Filter 1: ON PK Fc 100 Hz Gain 1 dB Q -1"
                                << "" << 1 << "Q must be above 0";
    QTest::newRow("zero Fc") << "Filter 1: ON PK Fc 0 Hz Gain 1 dB Q 1"
                             << "" << 1 << "above 0 Hz";
    // Read as they stand, these overflowed into an infinite Fc or a Q that is not a number.
    QTest::newRow("Fc out of range") << "Filter 1: ON PK Fc 1e307 kHz Gain 1 dB Q 1"
                                     << "" << 1 << "Fc is out of range";
    QTest::newRow("BW too wide") << "Filter 1: ON PK Fc 100 Hz Gain 1 dB BW Oct 8066"
                                 << "" << 1 << "BW Oct 8066 is out of range";
    QTest::newRow("BW too narrow") << "Filter 1: ON PK Fc 100 Hz Gain 1 dB BW Oct 1e-300"
                                   << "" << 1 << "BW Oct 1e-300 is out of range";
    // A BW without Oct is refused: only octave bandwidths are read.
    QTest::newRow("BW not in octaves") << "Filter 1: ON PK Fc 100 Hz Gain 1 dB BW 60"
                                       << "" << 1 << "octaves";
    QTest::newRow("preamp not a number") << "Preamp: loud"
                                         << "" << 1 << "Preamp: N dB";
    QTest::newRow("no type") << "Filter 1: ON"
                             << "" << 1 << "no type";
    QTest::newRow("one channel's line, no channel named")
        << "Preamp: -2 dB\nChannel: L\nFilter: ON PK Fc 100 Hz Gain 1 dB Q 1"
        << "" << 3 << "channel L only";
    QTest::newRow("empty Channel:") << "Channel:"
                                    << "" << 1 << "names no channel";
    // A channel that no Channel: line mentions refuses the whole text, so errorLine is 0.
    QTest::newRow("channel named nowhere") << "Channel: L\nFilter: ON PK Fc 100 Hz Gain 1 dB Q 1"
                                           << "SUB" << 0 << "names channel SUB";
}

void TestFilterList::apoRefusals()
{
    QFETCH(QString, text);
    QFETCH(QString, channel);
    QFETCH(int, line);
    QFETCH(QString, reason);

    const ParseOutcome outcome = parseApo(text, channel);
    QVERIFY(!outcome.ok());
    QCOMPARE(outcome.errorLine, line);
    QVERIFY2(outcome.error.contains(reason), qPrintable(outcome.error));
    // A refusal leaves the list empty, even when earlier lines parsed.
    QVERIFY(outcome.list.filters.isEmpty());
    // With errorLine 0 there is no line prefix to check.
    if (line > 0)
        QVERIFY(outcome.message().startsWith(QStringLiteral("line %1: ").arg(line)));
}

void TestFilterList::filterSettings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("errorLine");
    QTest::addColumn<QString>("reason");

    QTest::newRow("export with header, None and OFF") << MeasurementExport << 2 << 0 << "";
    QTest::newRow("malformed gain") << QString(MeasurementExport) +
                                           "Filter  6: ON  PK       Fc     100 Hz  Gain  x dB  Q 1.0\n"
                                    << 0 << 15 << "Gain without a number";
    // LS is read as a third filter so that the mapper can refuse it later.
    QTest::newRow("shelf read for its refusal")
        << QString(MeasurementExport) + "Filter  6: ON  LS       Fc     100 Hz  Gain  3 dB\n"
        << 3 << 0 << "";
    QTest::newRow("unknown type") << QString(MeasurementExport) + "Filter  6: ON  ZZ Fc 100 Hz\n"
                                  << 0 << 15 << "unknown filter type";
}

void TestFilterList::filterSettings()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(int, errorLine);
    QFETCH(QString, reason);

    const ParseOutcome outcome = parseFilterSettings(text);
    QCOMPARE(outcome.errorLine, errorLine);
    QVERIFY2(outcome.error.contains(reason), qPrintable(outcome.error));
    QCOMPARE(outcome.list.filters.size(), count);
    // Rows with at least two filters must keep the two ON peaking entries first, whatever was
    // appended.
    if (count >= 2) {
        const Filter& first = outcome.list.filters[0];
        QCOMPARE(first.line, 10);
        QCOMPARE(first.frequency, 209.0);
        QCOMPARE(first.gainDb, -33.9);
        QCOMPARE(first.q, 3.943);
        QCOMPARE(outcome.list.filters[1].frequency, 63.5);
        QCOMPARE(outcome.list.filters[1].line, 13);
    }
}

void TestFilterList::formatDetection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("settings");
    // Leading blank and indented lines do not hide the title.
    QTest::newRow("title") << "\n  Filter Settings file\nFilter 1: ON PK Fc 100 Hz Gain 1 dB Q 1" << true;
    QTest::newRow("APO") << "Preamp: -1 dB\nFilter 1: ON PK Fc 100 Hz Gain 1 dB Q 1" << false;
    // Unknown text is not taken for a header: the APO reader refuses it.
    QTest::newRow("stray text") << "My EQ\nFilter 1: ON PK Fc 100 Hz Gain 1 dB Q 1" << false;
}

void TestFilterList::formatDetection()
{
    QFETCH(QString, text);
    QFETCH(bool, settings);
    // Only the FilterSettings result is tested; anything else counts as APO here.
    QCOMPARE(detectFormat(text) == ListFormat::FilterSettings, settings);
}

void TestFilterList::writtenListsReadBack_data()
{
    QTest::addColumn<bool>("settingsFormat");
    QTest::newRow("apo") << false;
    QTest::newRow("filter settings") << true;
}

void TestFilterList::writtenListsReadBack()
{
    QFETCH(bool, settingsFormat);
    FilterList list;
    list.hasPreamp = true;
    list.preampDb = -4.5;
    const auto add = [&](FilterType type, int order, double fc, double gain, double q) {
        Filter f;
        f.type = type;
        f.order = order;
        f.frequency = fc;
        f.gainDb = gain;
        f.q = q;
        list.filters.append(f);
    };
    // Two high-passes that differ only in Q check that a Q other than Butterworth is written and
    // read back; 62.5 Hz, -3.5 dB and 11.9 dB must survive exactly, since frequency and gain are
    // compared without tolerance.
    add(FilterType::HighPass, 2, 80, 0, ButterworthQ);
    add(FilterType::HighPass, 2, 80, 0, 0.5);
    add(FilterType::LowPass, 1, 8000, 0, ButterworthQ);
    add(FilterType::Peaking, 2, 62.5, -3.5, 2.515);
    add(FilterType::Peaking, 2, 12338, 11.9, 0.404);

    // Each writer's text must be recognised as its own format by detectFormat before
    // parseFilterText reads it back.
    const QString text = settingsFormat ? writeFilterSettings(list, "output 3") : writeApo(list);
    QCOMPARE(detectFormat(text) == ListFormat::FilterSettings, settingsFormat);
    const ParseOutcome back = parseFilterText(text);
    QVERIFY2(back.ok(), qPrintable(back.message() + "\n" + text));
    QCOMPARE(back.list.preampDb, -4.5);
    QCOMPARE(back.list.filters.size(), list.filters.size());
    for (int i = 0; i < list.filters.size(); ++i) {
        const Filter& a = list.filters[i];
        const Filter& b = back.list.filters[i];
        QCOMPARE(b.type, a.type);
        QCOMPARE(b.order, a.order);
        QCOMPARE(b.frequency, a.frequency);
        QCOMPARE(b.gainDb, a.gainDb);
        // Only Q gets a tolerance, 5e-4.
        QVERIFY2(qAbs(b.q - a.q) < 5e-4, qPrintable(text));
    }
}

void TestFilterList::biquadText()
{
    // Coefficients are given as b0, b1, b2, a0, a1, a2; the writer divides by a0 and flips the
    // sign of the feedback pair: 2, -3.6, 1.62 over 2 give 1, -1.8, 0.81, and a1 -3.2 and a2 1.28
    // over 2 print as 1.6 and -0.64.
    const std::vector<Biquad> sections = {Biquad{2, -3.6, 1.62, 2, -3.2, 1.28},
                                          Biquad{1, 0.5, 0, 1, -0.25, 0}};
    // Blocks are numbered from 1, and every line ends in a comma except the very last of the text.
    QCOMPARE(writeBiquads(sections),
             QStringLiteral("biquad1,\nb0=1,\nb1=-1.8,\nb2=0.81,\na1=1.6,\na2=-0.64,\n"
                            "biquad2,\nb0=1,\nb1=0.5,\nb2=0,\na1=0.25,\na2=0\n"));
}

QTEST_GUILESS_MAIN(TestFilterList)
#include "test_filterlist.moc"
