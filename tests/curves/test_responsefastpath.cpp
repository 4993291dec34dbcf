// The response loops are arranged for the vectoriser. Whatever their order,
// they must give what the point-by-point evaluation gave, to 1e-9 dB, on any
// channel a preset can hold.
#include "EQFilter.h"
#include "FilterDesign.h"
#include "FrequencyGrid.h"
#include "ParameterImage.h"
#include "ValueScales.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

using namespace vqd;

namespace {
// The largest difference, in dB, allowed between the filter's responses and the point-by-point
// ones.
constexpr double Tolerance = 1e-9; // dB

using Response = EQFilter::Response;

// Point by point, each point's sections multiplied in turn: the evaluation
// the loops replaced.
Response pointByPoint(const Biquad* sections, int count)
{
    Response db{};
    // No sections means a flat response: every point is 0 dB.
    if (count == 0)
        return db;
    const FrequencyGrid& grid = FrequencyGrid::instance();
    for (int i = 0; i < EQFilter::PointCount; ++i) {
        double ratio = 1.0;
        for (int k = 0; k < count; ++k) {
            const Biquad& q = sections[k];
            const double c = grid.cosines()[i];
            const double s = grid.sines()[i];
            // Each polynomial b0 + b1·z⁻¹ + b2·z⁻² is multiplied by e^{jω}, which leaves its
            // magnitude unchanged. Its real part is then (b0+b2)·cos + b1 and its imaginary part
            // (b0−b2)·sin, as computed here.
            const double nr = q.b0 * c + q.b1 + q.b2 * c;
            const double ni = (q.b0 - q.b2) * s;
            const double dr = q.a0 * c + q.a1 + q.a2 * c;
            const double di = (q.a0 - q.a2) * s;
            // The ratio of squared magnitudes: the first section sets it and each later one
            // multiplies into it, in section order.
            ratio = k == 0 ? (nr * nr + ni * ni) / (dr * dr + di * di)
                           : ratio * ((nr * nr + ni * ni) / (dr * dr + di * di));
        }
        // The factor is 10, not 20, because the ratio is of squared magnitudes; a ratio of 0 gives
        // -infinity.
        db[size_t(i)] = 10.0 * std::log10(ratio);
    }
    return db;
}

Response pointByPoint(const filters::Sections& s)
{
    return pointByPoint(s.list.data(), s.count);
}

// NaN equals only NaN, and an infinity only the same infinity; otherwise the two values must lie
// within Tolerance.
bool same(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    if (std::isinf(a) || std::isinf(b))
        return a == b;
    return std::abs(a - b) <= Tolerance;
}

// Reports only the first point that differs, with 17 significant digits. QFAIL leaves only this
// function, so the caller must check whether the test has failed.
void compare(const Response& actual, const Response& expected, const char* what, int channel)
{
    for (int i = 0; i < EQFilter::PointCount; ++i) {
        if (same(actual[size_t(i)], expected[size_t(i)]))
            continue;
        QFAIL(qPrintable(QStringLiteral("%1 of random channel %2 at point %3: %4 instead of %5")
                             .arg(what)
                             .arg(channel)
                             .arg(i)
                             .arg(actual[size_t(i)], 0, 'g', 17)
                             .arg(expected[size_t(i)], 0, 'g', 17)));
    }
}
} // namespace

class TestResponseFastPath : public QObject
{
    Q_OBJECT
private slots:
    void randomChannelsMatchPointByPoint();
};

void TestResponseFastPath::randomChannelsMatchPointByPoint()
{
    ParameterImage image;
    image.initialise();
    EQFilter filter(image);
    // A fixed seed makes every run draw the same channels, so the channel number in a failure
    // message, which is the loop count n, can be reproduced.
    QRandomGenerator random(20261215);
    const OutputBlock block = image.output(0);

    for (int n = 0; n < 400; ++n) {
        // Every gain, bandwidth, type and slope code the editors can store,
        // a flat band now and then, and crossovers switched off at their ends.
        for (int b = 0; b < out::BandCount; ++b) {
            // One band in eight is flat; the others get gain codes 480 to 720, frequencies 20 to
            // 20000 Hz and width codes 0 to 295.
            const int gain = random.bounded(8) == 0 ? scales::FlatGainCode : 480 + random.bounded(241);
            block.setBand(b, 20 + random.bounded(19981), gain, random.bounded(296));
        }
        block.setHighPassFrequency(random.bounded(10) == 0 ? 20 : 20 + random.bounded(19981));
        block.setHighPassType(random.bounded(4));
        // Types 0 to 3 and slope codes 0 to 8 for both crossover filters.
        block.setHighPassSlope(random.bounded(9));
        block.setLowPassFrequency(random.bounded(10) == 0 ? 20000 : 20 + random.bounded(19981));
        block.setLowPassType(random.bounded(4));
        block.setLowPassSlope(random.bounded(9));
        filter.setPlotArea(40, 10, 1224, 429, 0);

        Response total{};
        for (int b = 0; b < out::BandCount; ++b) {
            Response band{};
            if (block.bandGain(b) != scales::FlatGainCode) {
                // The band is designed at the grid frequency nearest to its stored frequency, not
                // at the stored frequency itself.
                const double centre =
                    scales::frequencyAt(scales::nearestFrequencyIndex(block.bandFrequency(b)));
                const Biquad q = filters::peakingBand(centre, block.bandGain(b), block.bandWidth(b));
                band = pointByPoint(&q, 1);
            }
            compare(filter.bandResponse(b), band, "band", n);
            for (int i = 0; i < EQFilter::PointCount; ++i)
                total[size_t(i)] += band[size_t(i)];
        }
        const Response highPass = pointByPoint(
            filters::highPass(block.highPassFrequency(), block.highPassType(), block.highPassSlope()));
        const Response lowPass = pointByPoint(
            filters::lowPass(block.lowPassFrequency(), block.lowPassType(), block.lowPassSlope()));
        compare(filter.highPassResponse(), highPass, "high-pass", n);
        compare(filter.lowPassResponse(), lowPass, "low-pass", n);
        for (int i = 0; i < EQFilter::PointCount; ++i)
            total[size_t(i)] += highPass[size_t(i)] + lowPass[size_t(i)];
        // The total must equal the sum, in dB, of every band plus both crossover filters.
        compare(filter.totalResponse(), total, "total", n);
        // Stops at the first failing channel instead of reporting all 400.
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_GUILESS_MAIN(TestResponseFastPath)
#include "test_responsefastpath.moc"
