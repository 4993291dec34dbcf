/*
 * Builds the normalised biquad sections the processor runs for an EQ band and for the high-pass
 * and low-pass crossover filters, at 96 kHz by default or at a given 2π/rate. highPass and lowPass
 * pick a tabulated cascade by type and slope code. fromRow turns each row factor into a first- or
 * second-order section, while the Bessel low-pass bilinear-transforms analogue prototypes instead.
 * Every section passes through finish, and an empty Sections means the filter is off.
 */
#include "FilterDesign.h"

#include "ValueScales.h"

#include <cmath>

namespace vqd {
namespace filters {

namespace {
// Slope codes 0..7 index the tables; SlopeOff (8) equals this count, so the range checks in
// highPass and lowPass turn it into an empty cascade.
constexpr int SlopeCount = 8;

// A cascade as the processor tabulates it: for even slope codes the first
// factor is a first-order section's g, every other factor is a second-order
// section's t = 1 / (2Q). The corner is the filter frequency / divisor.
struct Row
{
    // Divides the filter frequency to give the design corner; it is 1 in every Linkwitz-Riley and
    // Butterworth row.
    double divisor;
    int count;
    double factors[MaxSections];
};

// clang-format off
constexpr Row HighPassLinkwitzRiley[SlopeCount] = {
    {1, 1, {1}},
    {1, 1, {1}},
    {1, 2, {1, 0.70422535211}},
    {1, 2, {0.70422535211, 0.70422535211}},
    {1, 3, {1, 0.62, 0.62}},
    {1, 3, {1, 0.5, 0.5}},
    {1, 4, {1, 0.453134315, 0.92592592593, 0.453134315}},
    {1, 4, {0.92592592593, 0.373134315, 0.92592592593, 0.373134315}},
};
constexpr Row HighPassButterworth[SlopeCount] = {
    {1, 1, {0.70422535}},
    {1, 1, {0.70422535}},
    {1, 2, {1, 0.5}},
    {1, 2, {0.92592593, 0.38167939}},
    {1, 3, {1, 0.8064616129, 0.3086417953}},
    {1, 3, {0.96153846, 0.70422535211, 0.2590673575}},
    {1, 4, {1, 0.90909090909, 0.625, 0.2222222222}},
    {1, 4, {0.98039126, 0.83333333, 0.55555556, 0.1953125}},
};
constexpr Row HighPassBessel[SlopeCount] = {
    {1.2683112435, 1, {0.70422535}},
    {1.2683112435, 1, {0.70422535}},
    {1.2854981442, 2, {0.756, 0.72463768}},
    {1.5006420029, 2, {0.96153846, 0.61728395}},
    {1.5554981442, 4, {0.5937, 0.943396226415, 0.757575757576, 0.4424778761}},
    {1.679120141, 4, {0.98039216, 0.89285714, 0.70422535, 0.40650406}},
    {1.3854981442, 3, {0.6656, 0.8928571428, 0.54347826}},
    {1.5554981442, 3, {0.980392156, 0.819672131, 0.490196}},
};
constexpr Row LowPassLinkwitzRiley[SlopeCount] = {
    {1, 1, {1}},
    {1, 1, {1}},
    {1, 2, {1, 0.70422535211}},
    {1, 2, {0.70422535211, 0.70422535211}},
    {1, 3, {1, 0.62, 0.62}},
    {1, 3, {1, 0.5, 0.5}},
    {1, 4, {1, 0.453134315, 0.92592592593, 0.453134315}},
    {1, 4, {0.92592592593, 0.373134315, 0.92592592593, 0.373134315}},
};
constexpr Row LowPassButterworth[SlopeCount] = {
    {1, 1, {1}},
    {1, 1, {0.70422535}},
    {1, 2, {1, 0.5}},
    {1, 2, {0.92592593, 0.38167939}},
    {1, 3, {1, 0.8064616129, 0.3086417953}},
    {1, 3, {0.96153846, 0.70422535211, 0.2590673575}},
    {1, 4, {1, 0.90909090909, 0.625, 0.2222222222}},
    {1, 4, {0.98039216, 0.83333333, 0.55555556, 0.1953125}},
};

// The Bessel low-pass of slope codes 1..7 comes from analogue prototype
// sections 1 / (h s^2 + g s + 1); slope code 0 is the plain first-order low-pass.
struct Prototype
{
    double g;
    double h;
};
struct PrototypeRow
{
    double divisor;
    int count;
    Prototype sections[MaxSections];
};
constexpr PrototypeRow LowPassBessel[SlopeCount] = {
    {1, 0, {}},
    {1.3616541287, 1, {{1, 0.3333333333}}},
    {1.75567236868, 2, {{0.5693712514, 0.154812441}, {0.430628846, 0}}},
    {2.1139176749, 2, {{0.369, 0.087858766}, {0.6278294896, 0.109408}}},
    {3.17961723751, 4, {{0.117235677, 0.02064747}, {0.226516664, 0.0259273886}, {0.3067559, 0.0294683265},
                        {0.3494916166, 0.031272257}}},
    {1, 4, {{0.5937, 0}, {1.0944, 0.3395}, {0.8304, 0.3011}, {0.4332, 0.2381}}},
    {1, 3, {{0.6656, 0}, {1.1402, 0.4128}, {0.6216, 0.3245}}},
    {1, 3, {{1.2217, 0.3887}, {0.9686, 0.3505}, {0.5131, 0.2756}}},
};
// clang-format on

enum class Pass
{
    High,
    Low
};

// A zero a0 is replaced by 1e-10 before normalised() is called, so that call never sees a0 = 0.
Biquad finish(Biquad q)
{
    if (q.a0 == 0.0)
        q.a0 = 1e-10;
    return q.normalised();
}

// alpha = t·sin(w0) with t = 1/(2Q). The low-pass has unity gain at DC: at z = 1 the b's sum to
// 2(1 − cos w0) and the a's to 2 − 2cos w0. The high-pass is the same at z = −1, where both sums
// are 2(1 + cos w0).
Biquad secondOrder(Pass pass, double w0, double t)
{
    const double cs = std::cos(w0);
    const double alpha = t * std::sin(w0);
    Biquad q;
    if (pass == Pass::High) {
        q.b0 = (1 + cs) / 2;
        q.b1 = -(1 + cs);
        q.b2 = (1 + cs) / 2;
    } else {
        q.b0 = (1 - cs) / 2;
        q.b1 = 1 - cs;
        q.b2 = (1 - cs) / 2;
    }
    q.a0 = 1 + alpha;
    q.a1 = -2 * cs;
    q.a2 = 1 - alpha;
    return finish(q);
}

// Bilinear first-order section with k = tan(w0/2), g scaling the analogue pole. For the low-pass
// at z = 1, 2k over (g + k) + (k − g) = 2k gives unity at DC. For the high-pass at z = −1, 2 over
// (1 + kg) − (kg − 1) = 2 gives unity at Nyquist.
Biquad firstOrder(Pass pass, double w0, double g)
{
    const double k = std::tan(w0 / 2);
    Biquad q;
    if (pass == Pass::High) {
        q.b0 = 1;
        q.b1 = -1;
        q.a0 = 1 + k * g;
        q.a1 = k * g - 1;
    } else {
        q.b0 = k;
        q.b1 = k;
        q.a0 = g + k;
        q.a1 = k - g;
    }
    q.b2 = 0;
    q.a2 = 0;
    return finish(q);
}

// Bilinear transform of one analogue prototype section.
Biquad prototypeLowPass(double w0, const Prototype& p)
{
    // Maps 1/(h s² + g s + 1) by multiplying through by k², with numerator k²(1 + z⁻¹)². Both
    // coefficient sums at z = 1 are 4k², so each section has unity gain at DC.
    const double k = std::tan(w0 / 2);
    const double k2 = k * k;
    Biquad q;
    q.b0 = k2;
    q.b1 = 2 * k2;
    q.b2 = k2;
    q.a0 = p.h + k2 + k * p.g;
    q.a1 = 2 * k2 - 2 * p.h;
    q.a2 = p.h + k2 - k * p.g;
    return finish(q);
}

// For even slope codes, the first factor becomes a first-order section's g. For example,
// Butterworth slope 2 is {1, 0.5}: a first-order section with g = 1, then a second-order one with
// t = 0.5. Slope 3 gives two second-order sections.
Sections fromRow(Pass pass, int frequency, int slope, const Row& row, double radiansPerHz)
{
    Sections result;
    // For example, 1000 Hz with divisor 1 at 96 kHz gives w0 ≈ 0.06545 rad.
    const double w0 = radiansPerHz * (frequency / row.divisor);
    for (int i = 0; i < row.count; ++i) {
        const double factor = row.factors[i];
        if (i == 0 && slope % 2 == 0)
            result.list[size_t(result.count++)] = firstOrder(pass, w0, factor);
        else if (factor != 0.0) // a factor of 0 stands for an absent section
            result.list[size_t(result.count++)] = secondOrder(pass, w0, factor);
    }
    return result;
}

Sections firstOrderLowPass(int frequency, double radiansPerHz)
{
    Sections result;
    result.list[0] = firstOrder(Pass::Low, radiansPerHz * frequency, 1.0);
    result.count = 1;
    return result;
}
} // namespace

Biquad peakingBand(double centreHz, int gainCode, int bandwidthCode)
{
    return peakingBand(centreHz, scales::gainCodeToDb(gainCode),
                       scales::bandwidthCodeToOctaves(bandwidthCode), ProcessorRadiansPerHz);
}

// a = 10^(gain/40), so the section's peak, a², is the requested gain: +6 dB gives a ≈ 1.413 and a²
// ≈ 1.995. The bandwidth enters through alpha = sin w0 · sinh(ln2/2 · octaves · w0 / sin w0).
Biquad peakingBand(double centreHz, double gainDb, double octaves, double radiansPerHz)
{
    const double w0 = radiansPerHz * centreHz;
    const double a = std::pow(10.0, gainDb / 40.0);
    const double sn = std::sin(w0);
    const double cs = std::cos(w0);
    const double alpha = sn * std::sinh(0.34657359 * octaves * w0 / sn);
    return Biquad{1 + alpha * a, -2 * cs, 1 - alpha * a, 1 + alpha / a, -2 * cs, 1 - alpha / a}.normalised();
}

Sections highPass(int frequency, int type, int slope)
{
    return highPass(frequency, type, slope, ProcessorRadiansPerHz);
}

Sections highPass(int frequency, int type, int slope, double radiansPerHz)
{
    // The slope check also guards the table index below; an unknown type code likewise returns an
    // empty cascade.
    if (frequency == 20 || slope < 0 || slope >= SlopeCount)
        return {};
    switch (type) {
    case LinkwitzRiley:
        return fromRow(Pass::High, frequency, slope, HighPassLinkwitzRiley[slope], radiansPerHz);
    case Bessel:
        return fromRow(Pass::High, frequency, slope, HighPassBessel[slope], radiansPerHz);
    case Butterworth:
        return fromRow(Pass::High, frequency, slope, HighPassButterworth[slope], radiansPerHz);
    default:
        return {};
    }
}

Sections lowPass(int frequency, int type, int slope)
{
    return lowPass(frequency, type, slope, ProcessorRadiansPerHz);
}

Sections lowPass(int frequency, int type, int slope, double radiansPerHz)
{
    // The slope check runs before the slope-0 shortcut, so codes outside 0..7 never reach it or
    // the tables.
    if (frequency == 20000 || slope < 0 || slope >= SlopeCount)
        return {};
    // The first-order low-pass has no type: the processor builds it whatever the type code says.
    if (slope == 0)
        return firstOrderLowPass(frequency, radiansPerHz);
    switch (type) {
    case LinkwitzRiley:
        return fromRow(Pass::Low, frequency, slope, LowPassLinkwitzRiley[slope], radiansPerHz);
    case Butterworth:
        return fromRow(Pass::Low, frequency, slope, LowPassButterworth[slope], radiansPerHz);
    case Bessel: {
        const PrototypeRow& row = LowPassBessel[slope];
        // For example, slope 1 at 1000 Hz puts the prototype's corner at 1000 / 1.3616541287 ≈
        // 734.4 Hz, and every section is built at that w0.
        const double w0 = radiansPerHz * (frequency / row.divisor);
        Sections result;
        for (int i = 0; i < row.count; ++i) {
            if (row.sections[i].g != 0.0) // g = 0 stands for an absent section
                result.list[size_t(result.count++)] = prototypeLowPass(w0, row.sections[i]);
        }
        return result;
    }
    default:
        return {};
    }
}

} // namespace filters
} // namespace vqd
