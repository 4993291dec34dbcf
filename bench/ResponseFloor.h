#pragma once

#include <array>
#include <vector>

// The speed floor for a channel's response: the plainest loop a compiler can
// vectorise (sections outside, grid points inside), with no project code in
// it. The benchmark sets the project's computation beside it in the same run,
// so the ratio does not depend on how busy the machine is.
namespace floorref {

constexpr int Points = 241;

struct Section
{
    double b0, b1, b2, a1, a2; // normalised: a0 = 1
};

// One row of the channel (a band, the high-pass or the low-pass): its sections.
using Row = std::vector<Section>;

struct Result
{
    std::array<std::array<double, Points>, 33> rows{};
    std::array<double, Points> total{};
};

// cos and sin of the 241 grid frequencies at 96 kHz.
void prepareGrid(const double* hz);

// dB of every row and their sum.
void compute(const std::vector<Row>& rows, Result& out);

} // namespace floorref
