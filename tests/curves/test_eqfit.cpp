// The fit of an output's bands to a target: on measurements made of the
// processor's own bands, it finds a correction within a stated error, keeps
// to the boost limit and the range, and its bands are exactly what the
// processor computes from the stored codes.
#include "EQFilter.h"
#include "EqFit.h"
#include "ParameterImage.h"

#include <QTest>

#include <cmath>
#include <vector>

using namespace vqd;
using namespace vqd::roomeq;

namespace {
struct Shape
{
    int hz;
    int widthCode;
    double db;
};

// A speaker at 80 dB with the peaks and dips of the given processor bands.
GridCurve measured(const std::vector<Shape>& shapes)
{
    GridCurve curve;
    curve.fill(80.0);
    for (const Shape& s : shapes) {
        const GridCurve band =
            bandResponse({s.hz, s.widthCode, scales::FlatGainCode + int(std::lround(s.db * 10))});
        for (size_t i = 0; i < curve.size(); ++i)
            curve[i] += band[i];
    }
    return curve;
}

// Two broad peaks and two dips no deeper than a +3 dB boost can fill.
const std::vector<Shape> Room = {{120, 60, 6.0}, {500, 80, -3.0}, {2520, 100, 4.0}, {8000, 40, -2.5}};
// A dip that no +3 dB boost fills.
const std::vector<Shape> DeepDip = {{250, 50, -9.0}, {4000, 70, 5.0}};

FitRequest request(const std::vector<Shape>& shapes, double maxBoost, bool graphic)
{
    ParameterImage image;
    image.initialise();
    FitRequest r;
    r.measurement = measured(shapes);
    r.channel.fill(0.0);
    r.target.fill(0.0);
    r.maxBoostDb = maxBoost;
    r.graphic = graphic;
    r.current = readBands(image, 0); // the factory bands: the graphic EQ's fixed ones
    return r;
}

double largest(const GridCurve& curve)
{
    double m = -1e9;
    for (const double v : curve)
        m = std::max(m, v);
    return m;
}
} // namespace

class TestEqFit : public QObject
{
    Q_OBJECT
private slots:
    void reachesTarget_data();
    void reachesTarget();
    void bandsAreTheProcessors();
    void keepsToRangeAndBandCount();
    void addsTheChannelResponse();
    void nothingToFit();
    void passBandOfCrossovers_data();
    void passBandOfCrossovers();
};

void TestEqFit::reachesTarget_data()
{
    QTest::addColumn<bool>("graphic");
    QTest::addColumn<int>("shapes"); // 0 Room, 1 DeepDip
    QTest::addColumn<double>("maxBoost");
    QTest::addColumn<double>("rmsBound");
    QTest::addColumn<double>("maxBound");

    // The parametric fit can undo the processor's own bands; the graphic one
    // only as far as its fixed frequencies and widths allow.
    QTest::newRow("parametric, room") << false << 0 << 3.0 << 0.1 << 0.3;
    QTest::newRow("graphic, room") << true << 0 << 3.0 << 0.25 << 0.8;
    QTest::newRow("parametric, room, +1.5 dB") << false << 0 << 1.5 << 0.45 << 1.6;
    // A dip 9 dB deep is filled by the limit and no more: 6 dB stay.
    QTest::newRow("parametric, deep dip, +3 dB") << false << 1 << 3.0 << 1.2 << 6.05;
    QTest::newRow("graphic, deep dip, +3 dB") << true << 1 << 3.0 << 1.3 << 6.05;
    QTest::newRow("parametric, deep dip, no boost") << false << 1 << 0.0 << 2.0 << 9.05;
    QTest::newRow("graphic, deep dip, no boost") << true << 1 << 0.0 << 2.0 << 9.05;
    QTest::newRow("parametric, deep dip, +12 dB") << false << 1 << 12.0 << 0.1 << 0.3;
}

void TestEqFit::reachesTarget()
{
    QFETCH(bool, graphic);
    QFETCH(int, shapes);
    QFETCH(double, maxBoost);
    QFETCH(double, rmsBound);
    QFETCH(double, maxBound);

    const FitRequest r = request(shapes == 0 ? Room : DeepDip, maxBoost, graphic);
    const FitResult fit = fitEq(r);
    QCOMPARE(fit.points, scales::FrequencyCount - 1); // 19.7 Hz is below the range
    QVERIFY2(fit.rmsError <= rmsBound, qPrintable(QString::number(fit.rmsError)));
    QVERIFY2(fit.maxError <= maxBound, qPrintable(QString::number(fit.maxError)));

    // No band boosts beyond the limit, and neither do the bands together.
    const int maxGain = scales::FlatGainCode + int(std::lround(maxBoost * 10));
    for (int b = 0; b < out::BandCount; ++b) {
        const BandCode& band = fit.bands[size_t(b)];
        QVERIFY2(band.gainCode >= scales::MinEqGainCode && band.gainCode <= maxGain,
                 qPrintable(QString::number(band.gainCode)));
        QVERIFY(band.widthCode >= 0 && band.widthCode <= scales::MaxBandwidthCode);
        QVERIFY(band.frequency >= 20 && band.frequency <= 20000);
        if (graphic) {
            QCOMPARE(band.frequency, r.current[size_t(b)].frequency);
            QCOMPARE(band.widthCode, r.current[size_t(b)].widthCode);
        }
    }
    QVERIFY2(largest(fit.eq) <= maxBoost + 1e-9, qPrintable(QString::number(largest(fit.eq))));
}

void TestEqFit::bandsAreTheProcessors()
{
    // The fit's own account of its bands against the curve the tuner draws
    // from the stored codes.
    const FitResult fit = fitEq(request(Room, 3.0, false));
    ParameterImage image;
    image.initialise();
    applyBands(image, 0, fit.bands);
    EQFilter filter(image);
    filter.setPlotArea(40, 10, 759, 249, 0);
    for (int i = 0; i < scales::FrequencyCount; ++i) {
        const double bands = filter.totalResponse()[size_t(i)] - filter.highPassResponse()[size_t(i)] -
                             filter.lowPassResponse()[size_t(i)];
        QVERIFY2(std::abs(bands - fit.eq[size_t(i)]) < 1e-9, qPrintable(QString::number(i)));
    }
}

void TestEqFit::keepsToRangeAndBandCount()
{
    FitRequest r = request(Room, 3.0, false);
    r.lowHz = 300;
    r.highHz = 6000;
    r.bandCount = 2;
    const FitResult fit = fitEq(r);
    QVERIFY(fit.usedBands >= 1 && fit.usedBands <= 2);
    for (int b = 0; b < out::BandCount; ++b) {
        const BandCode& band = fit.bands[size_t(b)];
        if (b >= fit.usedBands) {
            // Flat where it was: an unused band keeps its place and width.
            QCOMPARE(band.gainCode, scales::FlatGainCode);
            QCOMPARE(band.frequency, r.current[size_t(b)].frequency);
            QCOMPARE(band.widthCode, r.current[size_t(b)].widthCode);
            continue;
        }
        const double centre = scales::frequencyAt(scales::nearestFrequencyIndex(band.frequency));
        QVERIFY2(centre >= 300 && centre <= 6000, qPrintable(QString::number(centre)));
    }
    QCOMPARE(fit.points, scales::nearestFrequencyIndex(5993) - scales::nearestFrequencyIndex(306) + 1);

    // In graphic mode the bands outside the range stay flat.
    r.graphic = true;
    const FitResult graphic = fitEq(r);
    for (int b = 0; b < out::BandCount; ++b) {
        const double centre =
            scales::frequencyAt(scales::nearestFrequencyIndex(graphic.bands[size_t(b)].frequency));
        if (centre < 300 || centre > 6000)
            QCOMPARE(graphic.bands[size_t(b)].gainCode, scales::FlatGainCode);
    }
}

void TestEqFit::addsTheChannelResponse()
{
    // A channel with a 24 dB high-pass at 100 Hz and 6 dB below 0 dB of gain:
    // the prediction is measurement + channel + bands, fitted above the corner.
    ParameterImage image;
    image.initialise();
    {
        const ImageLock lock(image);
        image.output(2).setHighPassFrequency(100);
        image.output(2).setHighPassType(0);
        image.output(2).setHighPassSlope(3);
        image.output(2).setLowPassFrequency(20000); // off
        image.output(2).setChannelGain(540);
    }
    FitRequest r = request(Room, 3.0, false);
    r.channel = channelBaseResponse(image, 2);
    QVERIFY(std::abs(r.channel[size_t(scales::nearestFrequencyIndex(5000))] + 6.0) < 0.01);
    QVERIFY(r.channel[size_t(scales::nearestFrequencyIndex(50))] < -20.0);
    r.lowHz = 200;
    const FitResult fit = fitEq(r);
    for (int i = 0; i < scales::FrequencyCount; ++i) {
        QCOMPARE(fit.predicted[size_t(i)],
                 r.measurement[size_t(i)] + r.channel[size_t(i)] + fit.eq[size_t(i)]);
    }
    QVERIFY2(fit.rmsError <= 0.3, qPrintable(QString::number(fit.rmsError)));
    // The target follows the level of what it is compared with.
    QVERIFY(std::abs(fit.target[size_t(scales::nearestFrequencyIndex(1000))] - 74.0) < 1.0);
}

void TestEqFit::nothingToFit()
{
    // A measurement that misses the range entirely leaves every band flat.
    FitRequest r = request(Room, 3.0, false);
    for (int i = 0; i < scales::FrequencyCount; ++i) {
        if (scales::frequencyAt(i) < 10000)
            r.measurement[size_t(i)] = std::nan("");
    }
    r.highHz = 5000;
    const FitResult fit = fitEq(r);
    QCOMPARE(fit.points, 0);
    QCOMPARE(fit.usedBands, 0);
    for (const BandCode& band : fit.bands)
        QCOMPARE(band.gainCode, scales::FlatGainCode);
}

void TestEqFit::passBandOfCrossovers_data()
{
    QTest::addColumn<int>("highPass"); // Hz; Linkwitz-Riley 24 dB/oct
    QTest::addColumn<int>("lowPass");
    QTest::addColumn<double>("lowHz");
    QTest::addColumn<double>("highHz");

    // A Linkwitz-Riley filter is 6 dB down at its frequency and 3 dB down
    // about a quarter octave further into the pass band.
    QTest::newRow("both off") << 20 << 20000 << 20.0 << 20000.0;
    QTest::newRow("high-pass 100 Hz") << 100 << 20000 << 125.0 << 20000.0;
    QTest::newRow("band 250 Hz - 5 kHz") << 250 << 5000 << 315.0 << 4000.0;
}

void TestEqFit::passBandOfCrossovers()
{
    QFETCH(int, highPass);
    QFETCH(int, lowPass);
    QFETCH(double, lowHz);
    QFETCH(double, highHz);

    ParameterImage image;
    image.initialise();
    {
        const ImageLock lock(image);
        const OutputBlock block = image.output(4);
        block.setHighPassFrequency(highPass);
        block.setHighPassType(0);
        block.setHighPassSlope(3);
        block.setLowPassFrequency(lowPass);
        block.setLowPassType(0);
        block.setLowPassSlope(3);
        block.setChannelGain(520); // -8 dB: the band is found around the channel's own level
    }
    const FrequencyRange range = passBand(channelBaseResponse(image, 4));
    QCOMPARE(range.lowHz, lowHz);
    QCOMPARE(range.highHz, highHz);
}

QTEST_GUILESS_MAIN(TestEqFit)
#include "test_eqfit.moc"
