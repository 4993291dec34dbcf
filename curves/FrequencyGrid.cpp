#include "FrequencyGrid.h"

#include <cmath>

namespace vqd {

const FrequencyGrid& FrequencyGrid::instance()
{
    static const FrequencyGrid grid;
    return grid;
}

FrequencyGrid::FrequencyGrid()
{
    const auto& table = scales::frequencyTable();
    for (int i = 0; i < Size; ++i) {
        // The processor's own curve uses this rounded 2*pi; the grid must match it.
        const double w = 6.2831852 * table[size_t(i)] / 96000.0;
        m_cos[size_t(i)] = std::cos(w);
        m_sin[size_t(i)] = std::sin(w);
        m_decades[size_t(i)] = std::log10(table[size_t(i)] / 20.0);
    }
}

} // namespace vqd
