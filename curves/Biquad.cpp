#include "Biquad.h"

#include "FrequencyGrid.h"

#include <cmath>

namespace vqd {

namespace {
// 10 * log10(r) through the natural logarithm, which the C library computes
// several times faster than log10; a full recompute takes ~7500 of them.
constexpr double DbPerNeper = 4.3429448190325182765; // 10 / ln 10

// |B(e^jw)|^2 / |A(e^jw)|^2 with a0 = 1, from e^jw * B(e^jw) = (b0 + b2) cos w + b1 + j (b0 - b2) sin w.
inline double squaredMagnitude(const Biquad& q, double c, double s)
{
    const double nr = q.b0 * c + q.b1 + q.b2 * c;
    const double ni = (q.b0 - q.b2) * s;
    const double dr = q.a0 * c + q.a1 + q.a2 * c;
    const double di = (q.a0 - q.a2) * s;
    return (nr * nr + ni * ni) / (dr * dr + di * di);
}
} // namespace

Biquad Biquad::normalised() const
{
    return Biquad{b0 / a0, b1 / a0, b2 / a0, 1.0, a1 / a0, a2 / a0};
}

void cascadeResponseDb(const Biquad* sections, int count, double* db)
{
    const FrequencyGrid& grid = FrequencyGrid::instance();
    const double* cosines = grid.cosines();
    const double* sines = grid.sines();
    if (count == 0) {
        for (int i = 0; i < FrequencyGrid::Size; ++i)
            db[i] = 0.0;
        return;
    }
    // The sum over the sections of 20 log10 |H| is taken as 10 log10 of the
    // product of the squared magnitudes: one logarithm per point, not one per
    // section. Sections outside, points inside: no point depends on another, so
    // the compiler runs the points on vector registers; the product is formed
    // in the same order as point by point, so the values are the same.
    double ratio[FrequencyGrid::Size];
    for (int i = 0; i < FrequencyGrid::Size; ++i)
        ratio[i] = squaredMagnitude(sections[0], cosines[i], sines[i]);
    for (int k = 1; k < count; ++k) {
        const Biquad q = sections[k];
        for (int i = 0; i < FrequencyGrid::Size; ++i)
            ratio[i] *= squaredMagnitude(q, cosines[i], sines[i]);
    }
    for (int i = 0; i < FrequencyGrid::Size; ++i)
        db[i] = DbPerNeper * std::log(ratio[i]);
}

} // namespace vqd
