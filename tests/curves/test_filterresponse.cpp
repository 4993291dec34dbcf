/*
 * Checks that EQFilter turns the parameters stored in a ParameterImage into per-band, crossover
 * and total dB curves on a fixed frequency grid, and then into plot coordinates and a painter
 * path. Each test writes codes into channel 0 through OutputBlock setters. It then calls
 * setPlotArea (via show) before reading the responses back. Expected values come from the
 * reference functions, evaluated at the same grid frequencies, with gain codes mapped to dB as
 * (code - 600) / 10 and bandwidth codes to octaves as 0.05 + 0.01 * code. init rebuilds both the
 * image and the filter before every test, so no state carries over between tests.
 */
#include "EQFilter.h"
#include "ParameterImage.h"
#include "ResponseReference.h"
#include "ValueScales.h"

#include <QTest>

#include <cmath>
#include <memory>

using namespace vqd;

namespace {
// Tags for the "row" column; the tests only compare against HighPass to choose between the
// high-pass and low-pass setters and responses.
constexpr int HighPass = 31;
constexpr int LowPass = 32;
// Well below anything audible, well above the rounding of the two ways of computing.
constexpr double Tolerance = 1e-7;

// Frequency of grid point i, from the table the filter is evaluated on; the tests rely on index 0
// being 19.7 Hz, 136 being 1000 Hz and 240 being the right edge of the plot.
double gridHz(int i)
{
    return scales::frequencyTable()[size_t(i)];
}
} // namespace

class TestFilterResponse : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void flatBandIsExactlyZero();
    void peakingBand_data();
    void peakingBand();
    void crossoverSections_data();
    void crossoverSections();
    void switchedOffCrossover_data();
    void switchedOffCrossover();
    void firstOrderLowPassIgnoresType_data();
    void firstOrderLowPassIgnoresType();
    void linkwitzRileyCrossesAtMinusSix();
    void totalIsSumOfBandsAndCrossover();
    void curvePoints();
    void nonFiniteTotalDrawnOnBaseline_data();
    void nonFiniteTotalDrawnOnBaseline();
    void dragRecomputesOnlyItsRow();

private:
    // Setters on the returned block are expected to land in m_image, since the filter is built
    // from that image and every test reads its changes through the filter.
    OutputBlock channel(int c = 0) const { return m_image.output(c); }
    // Puts the high-pass at 20 Hz and the low-pass at 20000 Hz, settings that switchedOffCrossover
    // shows turn each filter off, so that only the bands remain.
    void flattenCrossover(int c = 0) const;
    // Plot 720 x 240 pixels: 240 pixels a decade, 10 pixels a dB.
    void show(int c = 0) { m_filter->setPlotArea(40, 10, 759, 249, c); }

    ParameterImage m_image;
    std::unique_ptr<EQFilter> m_filter;
};

// QtTest calls this before every test function; the filter is created after initialise so that it
// starts from the initialised values.
void TestFilterResponse::init()
{
    m_image.initialise();
    m_filter = std::make_unique<EQFilter>(m_image);
}

void TestFilterResponse::flattenCrossover(int c) const
{
    channel(c).setHighPassFrequency(20);
    channel(c).setLowPassFrequency(20000);
}

// Gain code 600 is (600 - 600) / 10 = 0 dB; the bandwidth codes (b * 37) % 296 stay within 0..295,
// and the centres 20 + 661 * b climb from 20 Hz.
void TestFilterResponse::flatBandIsExactlyZero()
{
    // Odd centres, the narrowest and the widest band: A = 1 must still give exactly 0 dB.
    for (int b = 0; b < out::BandCount; ++b)
        channel().setBand(b, 20 + 661 * b, 600, (b * 37) % 296);
    // With both crossover filters off, only the flat bands feed the total, so it too must be
    // exactly 0.
    flattenCrossover();
    show();
    for (int b = 0; b < out::BandCount; ++b)
        for (double v : m_filter->bandResponse(b))
            QCOMPARE(v, 0.0);
    for (double v : m_filter->totalResponse())
        QCOMPARE(v, 0.0);
}

void TestFilterResponse::peakingBand_data()
{
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("bandwidth");
    QTest::addColumn<double>("evaluatedAt"); // the grid frequency the band snaps to

    // Gain 720 is (720 - 600) / 10 = +12 dB, and bandwidth 133 is 0.05 + 1.33 = 1.38 octaves,
    // converted as in peakingBand.
    QTest::newRow("1000 Hz +12 dB Q 1.007") << 1000 << 720 << 133 << 1000.0;
    // A 20 Hz centre is expected at the 20.3 Hz grid point, not at 19.7 Hz; bandwidth 0 is the
    // narrowest, 0.05 octaves.
    QTest::newRow("boost at 20 Hz, narrowest") << 20 << 650 << 0 << 20.3;
    // Gain 480 is -12 dB; bandwidth 295 gives 3.0 octaves.
    QTest::newRow("cut at 20 kHz, widest") << 20000 << 480 << 295 << 20000.0;
    QTest::newRow("1001 Hz snaps down") << 1001 << 555 << 52 << 1000.0;
    // 1015 Hz lies halfway between the 1000 and 1030 Hz grid points and is expected to round up.
    QTest::newRow("1015 Hz halfway snaps up") << 1015 << 640 << 95 << 1030.0;
    // A centre below the grid is expected to clamp to its first point, 19.7 Hz.
    QTest::newRow("below the grid") << 5 << 700 << 45 << 19.7;
}

void TestFilterResponse::peakingBand()
{
    QFETCH(int, frequency);
    QFETCH(int, gain);
    QFETCH(int, bandwidth);
    QFETCH(double, evaluatedAt);

    channel().setBand(7, frequency, gain, bandwidth);
    show();
    // These are the same code conversions the filter is expected to use; the reference takes dB
    // and octaves, not codes.
    const double gainDb = (gain - 600) / 10.0;
    const double octaves = 0.05 + 0.01 * bandwidth;
    const auto& response = m_filter->bandResponse(7);
    // Every grid point is checked, and the first miss fails with its frequency and both values to
    // 12 significant digits.
    for (int i = 0; i < EQFilter::PointCount; ++i) {
        const double expected = reference::peakingDb(gridHz(i), evaluatedAt, gainDb, octaves);
        if (qAbs(response[size_t(i)] - expected) > Tolerance)
            QFAIL(qPrintable(QStringLiteral("at %1 Hz: %2, expected %3")
                                 .arg(gridHz(i))
                                 .arg(response[size_t(i)], 0, 'g', 12)
                                 .arg(expected, 0, 'g', 12)));
    }
    QCOMPARE(m_filter->bandFrequency(7), frequency); // the stored value is kept
}

void TestFilterResponse::crossoverSections_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("slope");
    QTest::addColumn<QString>("sections");
    // The section string and the divisor go unchanged to reference::crossoverDb; only the Bessel
    // rows use divisors other than 1.
    QTest::addColumn<double>("divisor");

    // Every row of the processor's section tables, as documented.
    const QStringList hpLr = {"1st 1",
                              "1",
                              "1st 1; 0.70422535211",
                              "0.70422535211; 0.70422535211",
                              "1st 1; 0.62; 0.62",
                              "1; 0.5; 0.5",
                              "1st 1; 0.453134315; 0.92592592593; 0.453134315",
                              "0.92592592593; 0.373134315; 0.92592592593; 0.373134315"};
    const QStringList hpBw = {"1st 0.70422535",
                              "0.70422535",
                              "1st 1; 0.5",
                              "0.92592593; 0.38167939",
                              "1st 1; 0.8064616129; 0.3086417953",
                              "0.96153846; 0.70422535211; 0.2590673575",
                              "1st 1; 0.90909090909; 0.625; 0.2222222222",
                              "0.98039126; 0.83333333; 0.55555556; 0.1953125"};
    const QStringList hpBessel = {"1st 0.70422535",
                                  "0.70422535",
                                  "1st 0.756; 0.72463768",
                                  "0.96153846; 0.61728395",
                                  "1st 0.5937; 0.943396226415; 0.757575757576; 0.4424778761",
                                  "0.98039216; 0.89285714; 0.70422535; 0.40650406",
                                  "1st 0.6656; 0.8928571428; 0.54347826",
                                  "0.980392156; 0.819672131; 0.490196"};
    const QList<double> hpBesselDivisor = {1.2683112435, 1.2683112435, 1.2854981442, 1.5006420029,
                                           1.5554981442, 1.679120141,  1.3854981442, 1.5554981442};
    // The low-pass Butterworth table is the high-pass one with only its first and last rows
    // replaced.
    QStringList lpBw = hpBw;
    lpBw[0] = "1st 1";
    lpBw[7] = "0.98039216; 0.83333333; 0.55555556; 0.1953125";
    // Low-pass Bessel rows use a different notation from the other tables; reference::crossoverDb
    // reads all of them.
    const QStringList lpBessel = {"1st 1",
                                  "(1, 0.3333333333)",
                                  "(0.5693712514, 0.154812441), (0.430628846, 0)",
                                  "(0.369, 0.087858766), (0.6278294896, 0.109408)",
                                  "(0.117235677, 0.02064747), (0.226516664, 0.0259273886), "
                                  "(0.3067559, 0.0294683265), (0.3494916166, 0.031272257)",
                                  "(0.5937, 0), (1.0944, 0.3395), (0.8304, 0.3011), (0.4332, 0.2381)",
                                  "(0.6656, 0), (1.1402, 0.4128), (0.6216, 0.3245)",
                                  "(1.2217, 0.3887), (0.9686, 0.3505), (0.5131, 0.2756)"};
    const QList<double> lpBesselDivisor = {1, 1.3616541287, 1.75567236868, 2.1139176749, 3.17961723751, 1, 1,
                                           1};

    // Slopes 0 to 7 are the table rows; slope 8 switches a filter off (switchedOffCrossover). Type
    // codes: 0 Linkwitz-Riley, 1 Bessel, 2 Butterworth.
    for (int slope = 0; slope < 8; ++slope) {
        QTest::addRow("high-pass Linkwitz-Riley %d", slope) << HighPass << 0 << slope << hpLr[slope] << 1.0;
        QTest::addRow("high-pass Butterworth %d", slope) << HighPass << 2 << slope << hpBw[slope] << 1.0;
        QTest::addRow("high-pass Bessel %d", slope)
            << HighPass << 1 << slope << hpBessel[slope] << hpBesselDivisor[slope];
        // Low-pass Linkwitz-Riley reuses the high-pass table; the direction reaches
        // reference::crossoverDb separately as its first argument.
        QTest::addRow("low-pass Linkwitz-Riley %d", slope) << LowPass << 0 << slope << hpLr[slope] << 1.0;
        QTest::addRow("low-pass Butterworth %d", slope) << LowPass << 2 << slope << lpBw[slope] << 1.0;
        QTest::addRow("low-pass Bessel %d", slope)
            << LowPass << 1 << slope << lpBessel[slope] << lpBesselDivisor[slope];
    }
}

void TestFilterResponse::crossoverSections()
{
    QFETCH(int, row);
    QFETCH(int, type);
    QFETCH(int, slope);
    QFETCH(QString, sections);
    QFETCH(double, divisor);

    const bool highPass = row == HighPass;
    // Both corners lie inside the 20 Hz to 20000 Hz range, so the filter under test is not
    // switched off.
    const int frequency = highPass ? 1000 : 2500;
    // Flattening first keeps the other filter off, which the final loop checks.
    flattenCrossover();
    if (highPass) {
        channel().setHighPassFrequency(frequency);
        channel().setHighPassType(type);
        channel().setHighPassSlope(slope);
    } else {
        channel().setLowPassFrequency(frequency);
        channel().setLowPassType(type);
        channel().setLowPassSlope(slope);
    }
    show();
    const auto& response = highPass ? m_filter->highPassResponse() : m_filter->lowPassResponse();
    for (int i = 0; i < EQFilter::PointCount; ++i) {
        const double expected = reference::crossoverDb(highPass, gridHz(i), frequency, sections, divisor);
        if (qAbs(response[size_t(i)] - expected) > Tolerance)
            QFAIL(qPrintable(QStringLiteral("at %1 Hz: %2, expected %3")
                                 .arg(gridHz(i))
                                 .arg(response[size_t(i)], 0, 'g', 12)
                                 .arg(expected, 0, 'g', 12)));
    }
    // The other filter is off and contributes nothing.
    for (double v : highPass ? m_filter->lowPassResponse() : m_filter->highPassResponse())
        QCOMPARE(v, 0.0);
}

void TestFilterResponse::switchedOffCrossover_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("slope");

    for (int slope = 0; slope < 8; ++slope) {
        // A high-pass at 20 Hz is off whatever its slope.
        QTest::addRow("high-pass at 20 Hz, slope %d", slope) << HighPass << 20 << 0 << slope;
        QTest::addRow("high-pass type 3, slope %d", slope) << HighPass << 1000 << 3 << slope;
        // A slope-0 low-pass ignores its type (firstOrderLowPassIgnoresType), so type 3 only
        // switches the low-pass off from slope 1 up.
        if (slope > 0)
            QTest::addRow("low-pass type 3, slope %d", slope) << LowPass << 1000 << 3 << slope;
    }
    // Slope 8 is one past the last table row and type 255 is far outside the three types; both are
    // expected to give no filter.
    QTest::newRow("high-pass slope 8") << HighPass << 1000 << 0 << 8;
    QTest::newRow("high-pass type 255") << HighPass << 1000 << 255 << 3;
    QTest::newRow("low-pass at 20000 Hz") << LowPass << 20000 << 2 << 7;
    QTest::newRow("low-pass slope 8") << LowPass << 1000 << 1 << 8;
    QTest::newRow("low-pass type 255") << LowPass << 1000 << 255 << 5;
}

void TestFilterResponse::switchedOffCrossover()
{
    QFETCH(int, row);
    QFETCH(int, frequency);
    QFETCH(int, type);
    QFETCH(int, slope);

    flattenCrossover();
    if (row == HighPass) {
        channel().setHighPassFrequency(frequency);
        channel().setHighPassType(type);
        channel().setHighPassSlope(slope);
    } else {
        channel().setLowPassFrequency(frequency);
        channel().setLowPassType(type);
        channel().setLowPassSlope(slope);
    }
    show();
    for (double v : row == HighPass ? m_filter->highPassResponse() : m_filter->lowPassResponse())
        QCOMPARE(v, 0.0);
    // The total must be exactly 0 here, which also requires the freshly initialised bands to be
    // flat.
    for (double v : m_filter->totalResponse())
        QCOMPARE(v, 0.0);
}

void TestFilterResponse::firstOrderLowPassIgnoresType_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("Linkwitz-Riley") << 0;
    QTest::newRow("Bessel") << 1;
    QTest::newRow("Butterworth") << 2;
    QTest::newRow("type 3") << 3;
    QTest::newRow("type 200") << 200;
}

void TestFilterResponse::firstOrderLowPassIgnoresType()
{
    QFETCH(int, type);
    flattenCrossover();
    // Slope 0 is first order for every type code, including 3 and 200, which switch higher slopes
    // off.
    channel().setLowPassFrequency(1000);
    channel().setLowPassType(type);
    channel().setLowPassSlope(0);
    show();
    const auto& response = m_filter->lowPassResponse();
    for (int i = 0; i < EQFilter::PointCount; ++i)
        QVERIFY(qAbs(response[size_t(i)] - reference::firstOrderDb(false, gridHz(i), 1000, 1.0)) < Tolerance);
    // At 20 kHz, a first-order 1 kHz low-pass is -20 * log10(sqrt(1 + 20^2)), about -26 dB.
    QVERIFY(response[240] < -20.0); // still rolls off
}

void TestFilterResponse::linkwitzRileyCrossesAtMinusSix()
{
    // Two sections of Q 0.71, each about -3 dB at its corner.
    flattenCrossover();
    channel().setHighPassFrequency(1000);
    channel().setHighPassType(0);
    // Type 0 with slope 3 is row 3 of the Linkwitz-Riley table, two sections of 0.70422535211.
    channel().setHighPassSlope(3);
    show();
    QCOMPARE(gridHz(136), 1000.0);
    QVERIFY2(qAbs(m_filter->highPassResponse()[136] + 6.0) < 0.1,
             qPrintable(QString::number(m_filter->highPassResponse()[136])));
    // The bands are flat and the low-pass is off, so the total is the high-pass alone.
    QCOMPARE(m_filter->totalResponse()[136], m_filter->highPassResponse()[136]);
    // 24 dB per octave: two octaves down is far below -40 dB, the top of the range is untouched.
    QVERIFY(m_filter->highPassResponse()[88] < -40.0); // 250 Hz
    // Index 240 is 20 kHz, more than four octaves above the corner, so the response there is close
    // to 0 dB.
    QVERIFY(qAbs(m_filter->highPassResponse()[240]) < 0.01);
}

void TestFilterResponse::totalIsSumOfBandsAndCrossover()
{
    // 100 Hz snaps to the 99.2 Hz grid point; 660 is +6 dB and 95 is 1.0 octave, matching the
    // first expected term.
    channel().setBand(3, 100, 660, 95);
    // 560 is -4 dB and 200 is 2.05 octaves; 2000 Hz is taken as a grid point as it stands.
    channel().setBand(20, 2000, 560, 200);
    // 15000 Hz snaps to 15102 Hz; 480 is -12 dB and 10 is 0.15 octaves.
    channel().setBand(30, 15000, 480, 10);
    channel().setHighPassFrequency(80);
    channel().setHighPassType(0);
    // Linkwitz-Riley slope 3 and Butterworth slope 5 select the table rows written out in the last
    // two expected terms.
    channel().setHighPassSlope(3);
    channel().setLowPassFrequency(8000);
    channel().setLowPassType(2);
    channel().setLowPassSlope(5);
    show();
    for (int i = 0; i < EQFilter::PointCount; ++i) {
        const double hz = gridHz(i);
        // Responses add in dB, so the expected total is the plain sum of the five reference
        // curves.
        const double expected =
            reference::peakingDb(hz, 99.2, 6.0, 1.0) + reference::peakingDb(hz, 2000, -4.0, 2.05) +
            reference::peakingDb(hz, 15102, -12.0, 0.15) +
            reference::crossoverDb(true, hz, 80, "0.70422535211; 0.70422535211", 1) +
            reference::crossoverDb(false, hz, 8000, "0.96153846; 0.70422535211; 0.2590673575", 1);
        QVERIFY2(qAbs(m_filter->totalResponse()[size_t(i)] - expected) < Tolerance,
                 qPrintable(QString::number(hz)));
    }
}

void TestFilterResponse::curvePoints()
{
    // Bandwidth 5 is 0.10 octaves; the total at index 136 is then checked to lie within 0.01 dB of
    // +12.
    channel().setBand(17, 1000, 720, 5); // +12 dB right at the 1000 Hz grid point
    flattenCrossover();
    m_filter->setScaleFactor(1.5);
    m_filter->setPlotArea(60, 15, 959, 254, 0); // W = 900 (300 a decade), H = 240
    const auto& xs = m_filter->curveXs();
    const auto& ys = m_filter->curveYs();
    // x is left + 300 * log10(f / 20): 20 kHz lands on the right edge, 1000 Hz at 60 + 300 *
    // log10(50), about 569.7, and 19.7 Hz just left of 60.
    QCOMPARE(xs[240], 60.0f + 900.0f);
    QCOMPARE(xs[136], float(60.0 + std::log10(50.0) * 300));
    QCOMPARE(xs[0], float(60.0 + std::log10(19.7 / 20) * 300));
    // The baseline is the vertical middle, top + H / 2 = 15 + 120; the scale factor of 1.5 appears
    // in none of the expected values.
    QCOMPARE(m_filter->baseline(), 15.0 + 120.0);
    const double total = m_filter->totalResponse()[136];
    QVERIFY(qAbs(total - 12.0) < 0.01);
    // y is top + 10 * (12 - dB), so +12 dB sits at the top edge, y = 15, and each dB is 10 pixels.
    QCOMPARE(ys[136], float(15.0 + 10.0 * (12.0 - total)));
    QCOMPARE(ys[0], float(15.0 + 10.0 * (12.0 - m_filter->totalResponse()[0])));

    const QPainterPath& path = m_filter->path();
    // The path has one element per grid point: the first is a moveTo, and the rest sit at the same
    // x and y as curveXs and curveYs.
    QCOMPARE(path.elementCount(), EQFilter::PointCount);
    QVERIFY(path.elementAt(0).isMoveTo());
    QCOMPARE(QPointF(path.elementAt(136)), QPointF(double(xs[136]), double(ys[136])));
    QCOMPARE(QPointF(path.elementAt(240)), QPointF(double(xs[240]), double(ys[240])));
}

void TestFilterResponse::nonFiniteTotalDrawnOnBaseline_data()
{
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("lowPass");
    QTest::addColumn<bool>("nan");

    // Codes no editor writes, but a damaged preset file can: a gain code of
    // 65535 overflows to +inf, a 0 Hz low-pass has a zero numerator (-inf).
    QTest::newRow("infinite") << 65535 << 20000 << false;
    QTest::newRow("minus infinite") << 600 << 0 << false;
    // An infinite band gain plus the low-pass's -inf gives NaN rather than an infinity.
    QTest::newRow("infinite minus infinite") << 65535 << 0 << true;
}

void TestFilterResponse::nonFiniteTotalDrawnOnBaseline()
{
    QFETCH(int, gain);
    QFETCH(int, lowPass);
    QFETCH(bool, nan);

    // The high-pass at 20 Hz is off; only the low-pass frequency varies, and the first row's 20000
    // Hz switches the low-pass off.
    channel().setHighPassFrequency(20);
    channel().setBand(4, 50, gain, 133);
    channel().setLowPassFrequency(lowPass);
    channel().setLowPassType(0);
    channel().setLowPassSlope(1);
    show();
    // Index 100 is expected to be non-finite in every row, either infinite or NaN.
    const double total = m_filter->totalResponse()[100];
    QCOMPARE(std::isnan(total), nan);
    QVERIFY(!std::isfinite(total));
    // A non-finite total is drawn at the baseline instead, so no path element gets a non-finite y.
    QCOMPARE(double(m_filter->curveYs()[100]), m_filter->baseline());
    for (int i = 0; i < m_filter->path().elementCount(); ++i)
        QVERIFY(std::isfinite(m_filter->path().elementAt(i).y));
}

void TestFilterResponse::dragRecomputesOnlyItsRow()
{
    // A drag recomputes the dragged band and the total from the stored rows:
    // after it, every row still matches a fresh computation of the image.
    channel().setBand(2, 32, 650, 100);
    channel().setBand(9, 1600, 520, 60);
    show();
    m_filter->setFrequencyFixed(false, false);
    const QPointF at = m_filter->handleRect(9).center();
    const auto start = m_filter->bandDragStart(9, at.x(), at.y());
    // In the show() plot, x = 40 + 240 * log10(f / 20), so x = 520 is two decades up, at 2000 Hz;
    // y = 10 + 10 * (12 - dB) = 70 gives +6 dB.
    QVERIFY(m_filter->dragBand(start, 40 + 480, 10 + 60, 9)); // 1600 -> 2000 Hz, +6 dB

    // This filter is built from m_image alone, so matching it also shows that the drag wrote its
    // new values back into the image.
    EQFilter fresh(m_image);
    fresh.setPlotArea(40, 10, 759, 249, 0);
    for (int b = 0; b < out::BandCount; ++b)
        QCOMPARE(m_filter->bandResponse(b), fresh.bandResponse(b));
    QCOMPARE(m_filter->highPassResponse(), fresh.highPassResponse());
    QCOMPARE(m_filter->totalResponse(), fresh.totalResponse());
    QCOMPARE(m_filter->curveYs(), fresh.curveYs());
}

// Runs the tests under a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(TestFilterResponse)
#include "test_filterresponse.moc"
