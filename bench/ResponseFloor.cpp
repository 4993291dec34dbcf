/*
 * Computes each row's magnitude response in dB over a fixed grid as the product of its biquad
 * sections' squared magnitudes, and sums the rows into a total. prepareGrid must run first,
 * because compute reads the shared cos/sin tables that it fills.
 */
#include "ResponseFloor.h"

#include <cmath>

namespace floorref {

namespace {
double s_cos[Points];
double s_sin[Points];
} // namespace

void prepareGrid(const double* hz)
{
    for (int i = 0; i < Points; ++i) {
        // 6.2831852 is 2π, so this turns hz into radians per sample at 96 kHz.
        const double w = 6.2831852 * hz[i] / 96000.0;
        s_cos[i] = std::cos(w);
        s_sin[i] = std::sin(w);
    }
}

void compute(const std::vector<Row>& rows, Result& out)
{
    for (int i = 0; i < Points; ++i)
        out.total[i] = 0.0;
    for (size_t r = 0; r < rows.size(); ++r) {
        double ratio[Points];
        for (int i = 0; i < Points; ++i)
            ratio[i] = 1.0;
        for (const Section& q : rows[r]) {
            for (int i = 0; i < Points; ++i) {
                const double c = s_cos[i];
                const double nr = (q.b0 + q.b2) * c + q.b1;
                const double ni = (q.b0 - q.b2) * s_sin[i];
                const double dr = (1.0 + q.a2) * c + q.a1;
                const double di = (1.0 - q.a2) * s_sin[i];
                // Squared magnitudes multiply across sections, so the logarithm is taken only once
                // per row.
                ratio[i] *= (nr * nr + ni * ni) / (dr * dr + di * di);
            }
        }
        double* db = out.rows[r].data();
        for (int i = 0; i < Points; ++i) {
            // 10/ln 10 times the natural log of a power ratio gives dB; for example, a ratio of
            // 100 gives 20 dB. rows must not number more than 33, the size of out.rows.
            db[i] = 4.3429448190325182765 * std::log(ratio[i]);
            out.total[i] += db[i];
        }
    }
}

} // namespace floorref
