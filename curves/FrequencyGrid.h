#pragma once

#include "ValueScales.h"

#include <array>

namespace vqd {

// What depends only on the 241 frequencies of the response grid, computed once
// for the process: every response evaluation and every plot area reuses it.
class FrequencyGrid
{
public:
    static constexpr int Size = scales::FrequencyCount;

    static const FrequencyGrid& instance();

    // cos and sin of the digital frequency of each grid point at 96 kHz.
    const double* cosines() const { return m_cos.data(); }
    const double* sines() const { return m_sin.data(); }
    // log10(f / 20): how far right of the plot's 20 Hz edge each point lies, in decades.
    const double* decades() const { return m_decades.data(); }

private:
    FrequencyGrid();

    std::array<double, Size> m_cos{};
    std::array<double, Size> m_sin{};
    std::array<double, Size> m_decades{};
};

} // namespace vqd
