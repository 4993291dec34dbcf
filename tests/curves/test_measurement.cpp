// Measurement files as measurement programs export them, their refusals, and
// their place on the EQ grid.
#include "Measurement.h"

#include <QTest>

#include <cmath>

using namespace vqd;
using namespace vqd::roomeq;

namespace {
// Returns the index of the grid point nearest to hz, so a test can read one point of a resampled
// curve whose grid frequencies seldom fall exactly on round numbers.
int gridIndex(double hz)
{
    return scales::nearestFrequencyIndex(hz);
}
} // namespace

class TestMeasurement : public QObject
{
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void refuses_data();
    void refuses();
    void interpolatesInLogFrequency();
    void averagesDenseSweeps();
    void normalisesOnTheMidBand();
};

// Each row gives the file text, how many points it must give, the second point's frequency and
// level, and whether a phase column was found; the second point is checked because it shows both
// the column order and any merging. For example, in the last row 200,70 and 200,74 become one
// point of 72 dB, so four lines give three points.
void TestMeasurement::parses_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("secondHz");
    QTest::addColumn<double>("secondDb");
    QTest::addColumn<bool>("phase");

    QTest::newRow("text export, comments and phase")
        << QByteArray("* Measurement data measured by a program\n"
                      "* Freq(Hz) SPL(dB) Phase(degrees)\n"
                      "20.000 78.500 -12.0\n"
                      "21.000 79.250 -14.5\n"
                      "22.000 80.000 -17.0\n")
        << 3 << 21.0 << 79.25 << true;
    QTest::newRow("byte-order mark before a comment")
        << QByteArray("\xEF\xBB\xBF* export\n100 80\n200 82\n") << 2 << 200.0 << 82.0 << false;
    QTest::newRow("tabs, no phase") << QByteArray("100\t80\n200\t82.5\n") << 2 << 200.0 << 82.5 << false;
    QTest::newRow("csv with header, CRLF")
        << QByteArray("frequency,dB\r\n100,80\r\n1000,75\r\n") << 2 << 1000.0 << 75.0 << false;
    // The header puts phase before level, so the level comes from the third column: the second
    // point is 70 dB, not 40.
    QTest::newRow("header names the order")
        << QByteArray("Freq (Hz), Phase (deg), SPL (dB)\n100, 45, 80\n200, 40, 70\n") << 2 << 200.0 << 70.0
        << true;
    // Header words that name no known column are passed over, and the first two columns are read
    // as frequency and level.
    QTest::newRow("header with unknown names: first two columns")
        << QByteArray("x y\n100 80\n200 70\n") << 2 << 200.0 << 70.0 << false;
    QTest::newRow("semicolons, blank lines, exponent")
        << QByteArray("\n1e2;80\n\n2e2;81\n") << 2 << 200.0 << 81.0 << false;
    // Joined sweeps repeat the seam: one point at the mean level.
    QTest::newRow("repeated frequency is averaged")
        << QByteArray("100,80\n200,70\n200,74\n400,60\n") << 3 << 200.0 << 72.0 << false;
}

// ok() is checked with the parser's message so that a failing row shows why; the level and phase
// arrays must have as many entries as the frequencies.
void TestMeasurement::parses()
{
    QFETCH(QByteArray, text);
    QFETCH(int, points);
    QFETCH(double, secondHz);
    QFETCH(double, secondDb);
    QFETCH(bool, phase);

    const MeasurementParse parse = parseMeasurement(text);
    QVERIFY2(parse.ok(), qPrintable(parse.message()));
    const Measurement& m = parse.measurement;
    QCOMPARE(m.size(), points);
    QCOMPARE(m.db.size(), points);
    QCOMPARE(m.hz[1], secondHz);
    QCOMPARE(m.db[1], secondDb);
    QCOMPARE(m.hasPhase(), phase);
    if (phase)
        QCOMPARE(m.phase.size(), points);
}

void TestMeasurement::refuses_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    QTest::newRow("level not a number")
        << QByteArray("* c\n100 80\n200 loud\n") << 3 << "level 'loud' is not a number";
    QTest::newRow("frequency not a number")
        << QByteArray("100,80\n2k,70\n") << 2 << "frequency '2k' is not a number";
    QTest::newRow("second header") << QByteArray("Freq,SPL\nHz,dB\n100,80\n") << 2
                                   << "frequency 'Hz' is not a number";
    QTest::newRow("text after the points")
        << QByteArray("100,80\n200,70\nend of data\n") << 3 << "frequency 'end' is not a number";
    QTest::newRow("one column") << QByteArray("100,80\n200\n") << 2 << "2 columns needed, 1 found";
    QTest::newRow("phase column missing later")
        << QByteArray("100 80 10\n200 70\n") << 2 << "3 columns needed, 2 found";
    QTest::newRow("falling frequency") << QByteArray("100,80\n200,70\n150,75\n") << 3
                                       << "frequency 150 Hz is below the previous point's 200 Hz";
    QTest::newRow("zero frequency") << QByteArray("0,80\n200,70\n") << 1 << "frequency 0 Hz is not above 0";
    QTest::newRow("infinite level") << QByteArray("100,inf\n200,70\n") << 1 << "level 'inf' is not a number";
    // Averaged, resampled or levelled, such values would overflow to infinity.
    QTest::newRow("level out of range")
        << QByteArray("100 1e308\n100 -1e308\n200 1\n") << 1 << "level 1e+308 dB is out of range";
    QTest::newRow("level just out of range")
        << QByteArray("100 80\n200 -1000.5\n") << 2 << "level -1000.5 dB is out of range";
    QTest::newRow("phase out of range")
        << QByteArray("100 80 0\n200 70 -2e9\n") << 2 << "phase -2e+09 degrees is out of range";
    QTest::newRow("one point") << QByteArray("* only\n100,80\n") << 0
                               << "only one measured point, at least 2 are needed";
    QTest::newRow("one point twice") << QByteArray("100,80\n100,81\n") << 0
                                     << "only one measured point, at least 2 are needed";
    QTest::newRow("comments only") << QByteArray("* a\n* b\n") << 0 << "no measured points";
    QTest::newRow("empty") << QByteArray() << 0 << "no measured points";
}

// A refused parse must carry no points, and its message gets the "line N: " prefix only when a
// line is blamed.
void TestMeasurement::refuses()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, reason);

    const MeasurementParse parse = parseMeasurement(text);
    QVERIFY(!parse.ok());
    QCOMPARE(parse.line, line);
    QCOMPARE(parse.error, reason);
    QCOMPARE(parse.measurement.size(), 0);
    if (line > 0)
        QCOMPARE(parse.message(), QStringLiteral("line %1: %2").arg(line).arg(reason));
}

// Two points, 0 dB at 100 Hz and 10 dB at 1 kHz. The expected level is taken at each grid point's
// own frequency, not at the asked one: at the point nearest 315 Hz it is about 10 × log10(3.15) ≈
// 5 dB, so the interpolation must be straight in log frequency.
void TestMeasurement::interpolatesInLogFrequency()
{
    const MeasurementParse parse = parseMeasurement("100,0\n1000,10\n");
    QVERIFY(parse.ok());
    const GridCurve grid = resampleToGrid(parse.measurement);
    // 10 dB a decade: the level follows log10(f / 100).
    for (const double hz : {102.0, 315.0, 500.0, 1000.0}) {
        const int i = gridIndex(hz);
        QCOMPARE(grid[size_t(i)], 10.0 * std::log10(scales::frequencyAt(i) / 100.0));
    }
    // Outside the measured range nothing is known.
    QVERIFY(std::isnan(grid[size_t(gridIndex(99.2))]));
    // The grid point nearest 1030 Hz lies above the last measured point, so it must stay NaN.
    QVERIFY(std::isnan(grid[size_t(gridIndex(1030))]));
    // The lowest grid point lies below 100 Hz, the first measured point.
    QVERIFY(std::isnan(grid[0]));
}

// 3801 points, from 1000 to 20000 Hz in steps of 5 Hz. To land within 0.2 dB of 80, each grid
// point must combine many neighbouring points rather than pick one.
void TestMeasurement::averagesDenseSweeps()
{
    // A linear sweep every 5 Hz from 1 to 20 kHz, alternating +1 and -1 dB
    // around 80 dB: single points would put ±1 dB of noise on the grid.
    QByteArray text;
    int n = 0;
    // n counts the points: even ones get 79 dB, odd ones 81.
    for (int hz = 1000; hz <= 20000; hz += 5, ++n)
        text += QByteArray::number(hz) + ',' + QByteArray::number(n % 2 ? 81 : 79) + '\n';
    const MeasurementParse parse = parseMeasurement(text);
    QVERIFY(parse.ok());
    const GridCurve grid = resampleToGrid(parse.measurement);
    for (const double hz : {2000.0, 5000.0, 10079.0, 16000.0})
        QVERIFY2(std::abs(grid[size_t(gridIndex(hz))] - 80.0) < 0.2, qPrintable(QString::number(hz)));
}

void TestMeasurement::normalisesOnTheMidBand()
{
    // 85 dB up to 4 kHz, 91 dB above: levelled on 200 Hz - 2 kHz, the treble
    // sits at +6 dB whatever the sound level of the measurement.
    const MeasurementParse parse = parseMeasurement("20,85\n4000,85\n4001,91\n20000,91\n");
    QVERIFY(parse.ok());
    // Normalising shifts the curve so that the mean over 200 Hz to 2 kHz is 0 dB: that band is all
    // 85 dB, so 1 kHz reads 0 and the 91 dB treble reads 6. Unknown points stay NaN.
    const GridCurve level = normalised(resampleToGrid(parse.measurement));
    QVERIFY(std::abs(level[size_t(gridIndex(1000))]) < 1e-9);
    QVERIFY(std::abs(level[size_t(gridIndex(10079))] - 6.0) < 1e-9);
    QVERIFY(std::isnan(level[0]));

    // A tweeter measured from 3 kHz up has no mid band: levelled on what it has.
    const MeasurementParse treble = parseMeasurement("3000,90\n20000,94\n");
    QVERIFY(treble.ok());
    // With no points between 200 Hz and 2 kHz, the curve is levelled on the mean of all its known
    // points, so the mean over the whole range is 0.
    const GridCurve high = normalised(resampleToGrid(treble.measurement));
    QVERIFY(std::abs(meanLevel(high, 0, 20000)) < 1e-9);
}

QTEST_GUILESS_MAIN(TestMeasurement)
#include "test_measurement.moc"
