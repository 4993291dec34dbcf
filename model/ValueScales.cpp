#include "ValueScales.h"

#include <cmath>

namespace vqd {
namespace scales {

namespace {
// clang-format off
constexpr std::array<double, FrequencyCount> s_frequencies = {
    19.7, 20.3, 20.9, 21.5, 22.1, 22.7, 23.4, 24.1, 24.8, 25.5, 26.3, 27, 27.8, 28.7, 29.5, 30.4, 31.3, 32.2, 33.1, 34.1,
    35.1, 36.1, 37.2, 38.3, 39.4, 40.5, 41.7, 42.9, 44.2, 45.5, 46.8, 48.2, 49.6, 51.1, 52.6, 54.1, 55.7, 57.3, 59, 60.7,
    62.5, 64.3, 66.2, 68.2, 70.2, 72.2, 74.3, 76.5, 78.7, 81.1, 83.4, 85.9, 88.4, 91, 93.6, 96.4, 99.2, 102, 105, 108,
    111, 115, 118, 121, 125, 129, 132, 136, 140, 144, 149, 153, 158, 162, 167, 172, 179, 182, 187, 193,
    198, 204, 210, 216, 223, 229, 236, 243, 250, 257, 265, 273, 281, 289, 297, 306, 315, 324, 334, 344,
    354, 364, 375, 386, 397, 409, 420, 433, 445, 459, 472, 486, 500, 515, 530, 545, 561, 578, 595, 612,
    630, 648, 667, 687, 707, 728, 749, 771, 794, 817, 841, 866, 891, 917, 944, 972, 1000, 1030, 1060, 1090,
    1123, 1155, 1190, 1224, 1260, 1297, 1335, 1374, 1414, 1456, 1498, 1542, 1587, 1634, 1682, 1731, 1782, 1834, 1888, 1943,
    2000, 2059, 2119, 2181, 2245, 2311, 2378, 2448, 2520, 2594, 2670, 2748, 2828, 2911, 2997, 3084, 3175, 3268, 3364, 3462,
    3564, 3668, 3776, 3886, 4000, 4117, 4238, 4362, 4490, 4621, 4757, 4896, 5000, 5187, 5339, 5496, 5657, 5823, 5993, 6169,
    6350, 6536, 6727, 6924, 7127, 7336, 7551, 7772, 8000, 8234, 8476, 8724, 8980, 9243, 9514, 9792, 10079, 10374, 10679, 10992,
    11314, 11645, 11987, 12338, 12699, 13071, 13454, 13849, 14254, 14672, 15102, 15545, 16000, 16469, 16951, 17448, 17959, 18486, 19027, 19585,
    20000};

constexpr std::array<int, CrossoverSliderCount> s_crossoverSlider = {
    20, 23, 27, 32, 37, 42, 50, 55, 63, 71, 76, 80, 90, 100, 125, 140, 160, 180, 200, 250, 289, 315, 375, 400, 450, 500, 550,
    630, 710, 800, 900, 1000, 1250, 1600, 2000, 2250, 2500, 3000, 3150, 3500, 4000, 4500, 5000, 5500, 6300, 7100, 8000, 9000,
    10000, 12500, 13500, 16000, 18000, 20000};
// clang-format on

std::array<double, QCount> buildQTable()
{
    std::array<double, QCount> table{};
    for (int i = 0; i < QCount; ++i) {
        const double n = 0.05 + 0.01 * i;
        const double p = std::pow(2.0, n);
        table[size_t(i)] = std::round(std::sqrt(p) / (p - 1.0) * 1000.0) / 1000.0;
    }
    return table;
}
} // namespace

const std::array<double, FrequencyCount>& frequencyTable() { return s_frequencies; }

const std::array<double, QCount>& qTable()
{
    static const std::array<double, QCount> table = buildQTable();
    return table;
}

const std::array<int, CrossoverSliderCount>& crossoverSliderTable() { return s_crossoverSlider; }

int octavesToBandwidthCode(double octaves)
{
    if (octaves > 3.0)
        return MaxBandwidthCode;
    if (octaves < 0.05)
        return 0;
    return int((octaves - 0.05) / 0.01 + 0.05);
}

double bandwidthCodeToQ(int code)
{
    if (code < 0)
        code = 0;
    if (code > MaxBandwidthCode)
        code = MaxBandwidthCode;
    return qTable()[size_t(code)];
}

int qToBandwidthCode(double q)
{
    const auto& table = qTable();
    if (q >= table[0])
        return 0;
    for (int i = 1; i < MaxBandwidthCode; ++i)
        if (table[size_t(i)] <= q)
            return i;
    return MaxBandwidthCode;
}

int nearestFrequencyIndex(double hz)
{
    if (hz <= s_frequencies[0])
        return 0;
    for (int i = 1; i < FrequencyCount; ++i) {
        if (hz <= s_frequencies[size_t(i)])
            return (s_frequencies[size_t(i)] - hz <= hz - s_frequencies[size_t(i - 1)]) ? i : i - 1;
    }
    return FrequencyCount - 1;
}

double frequencyAt(int index)
{
    if (index < 0)
        index = 0;
    if (index >= FrequencyCount)
        index = FrequencyCount - 1;
    return s_frequencies[size_t(index)];
}

int crossoverSliderIndex(int hz)
{
    for (int i = 0; i < CrossoverSliderCount; ++i)
        if (s_crossoverSlider[size_t(i)] >= hz)
            return i;
    return 0;
}

int crossoverSliderFrequency(int index)
{
    if (index < 0)
        index = 0;
    if (index >= CrossoverSliderCount)
        index = CrossoverSliderCount - 1;
    return s_crossoverSlider[size_t(index)];
}

double roundHalfUp(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals + 1);
    long long t = static_cast<long long>(value * scale);
    const long long d = t % 10;
    t -= d;
    if (d >= 5)
        t += 10;
    return double(t) / scale;
}

int quantiseGain(int code, int step)
{
    if (step <= 0)
        return code;
    return step * (code / step);
}

double speedOfSound(double base) { return base + 0.6 * (TemperatureValue - 50); }

} // namespace scales
} // namespace vqd
