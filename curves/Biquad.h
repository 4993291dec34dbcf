#pragma once

namespace vqd {

// One second-order digital filter section, H(z) = B(z) / A(z).
struct Biquad
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a0 = 1.0;
    double a1 = 0.0;
    double a2 = 0.0;

    // Every coefficient divided by a0.
    Biquad normalised() const;
};

// Magnitude in dB of a cascade of normalised sections at every point of the
// frequency grid, written to db[0..240]. No sections means 0 dB. A point where
// the magnitude is not a number comes out as NaN.
void cascadeResponseDb(const Biquad* sections, int count, double* db);

} // namespace vqd
