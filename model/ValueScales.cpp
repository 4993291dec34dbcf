/*
 * Holds the lookup tables behind the shown scales, plus the arithmetic for delays. The tables are
 * the stepped frequency table, the crossover slider positions and the bandwidth-code-to-Q table. A
 * delay code is milliseconds times 48, the maximum code reads as exactly 20 ms, and distances use
 * a speed of sound adjusted by TemperatureValue. Typed text goes through typedNumber() before any
 * conversion. Most lookups by index clamp the index, so callers may pass codes outside a table.
 */
#include "ValueScales.h"

#include "Blocks.h"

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

// Slider positions in Hz, ascending from 20 to 20000. crossoverSliderIndex() depends on this
// order.
constexpr std::array<int, CrossoverSliderCount> s_crossoverSlider = {
    20, 23, 27, 32, 37, 42, 50, 55, 63, 71, 76, 80, 90, 100, 125, 140, 160, 180, 200, 250, 289, 315, 375, 400, 450, 500, 550,
    630, 710, 800, 900, 1000, 1250, 1600, 2000, 2250, 2500, 3000, 3150, 3500, 4000, 4500, 5000, 5500, 6300, 7100, 8000, 9000,
    10000, 12500, 13500, 16000, 18000, 20000};

// Q = sqrt(2^N) / (2^N - 1) for N = 0.05 + 0.01 x code octaves, rounded to three
// decimals. Kept literal so that a change of the formula or of its rounding
// cannot move a stored bandwidth to another Q.
constexpr std::array<double, QCount> s_q = {
    28.852, 24.043, 20.608, 18.031, 16.027, 14.424, 13.112, 12.019, 11.094, 10.301,
    9.614, 9.012, 8.482, 8.01, 7.588, 7.208, 6.864, 6.551, 6.266, 6.004,
    5.764, 5.541, 5.336, 5.144, 4.966, 4.8, 4.645, 4.499, 4.362, 4.233,
    4.112, 3.997, 3.889, 3.786, 3.688, 3.595, 3.507, 3.423, 3.343, 3.266,
    3.193, 3.123, 3.056, 2.992, 2.93, 2.871, 2.814, 2.759, 2.707, 2.656,
    2.607, 2.56, 2.515, 2.471, 2.428, 2.387, 2.348, 2.309, 2.272, 2.236,
    2.201, 2.167, 2.134, 2.102, 2.071, 2.041, 2.012, 1.983, 1.955, 1.928,
    1.902, 1.877, 1.852, 1.827, 1.804, 1.78, 1.758, 1.736, 1.714, 1.693,
    1.673, 1.653, 1.633, 1.614, 1.596, 1.577, 1.559, 1.542, 1.525, 1.508,
    1.492, 1.475, 1.46, 1.444, 1.429, 1.414, 1.4, 1.385, 1.371, 1.358,
    1.344, 1.331, 1.318, 1.305, 1.293, 1.28, 1.268, 1.256, 1.245, 1.233,
    1.222, 1.211, 1.2, 1.189, 1.179, 1.168, 1.158, 1.148, 1.138, 1.128,
    1.119, 1.109, 1.1, 1.091, 1.082, 1.073, 1.064, 1.056, 1.047, 1.039,
    1.031, 1.023, 1.015, 1.007, 0.999, 0.991, 0.984, 0.976, 0.969, 0.961,
    0.954, 0.947, 0.94, 0.933, 0.927, 0.92, 0.913, 0.907, 0.9, 0.894,
    0.887, 0.881, 0.875, 0.869, 0.863, 0.857, 0.851, 0.845, 0.84, 0.834,
    0.828, 0.823, 0.817, 0.812, 0.807, 0.801, 0.796, 0.791, 0.786, 0.781,
    0.776, 0.771, 0.766, 0.761, 0.757, 0.752, 0.747, 0.742, 0.738, 0.733,
    0.729, 0.724, 0.72, 0.716, 0.711, 0.707, 0.703, 0.699, 0.695, 0.69,
    0.686, 0.682, 0.678, 0.674, 0.671, 0.667, 0.663, 0.659, 0.655, 0.652,
    0.648, 0.644, 0.641, 0.637, 0.633, 0.63, 0.626, 0.623, 0.62, 0.616,
    0.613, 0.609, 0.606, 0.603, 0.6, 0.596, 0.593, 0.59, 0.587, 0.584,
    0.581, 0.577, 0.574, 0.571, 0.568, 0.565, 0.563, 0.56, 0.557, 0.554,
    0.551, 0.548, 0.545, 0.543, 0.54, 0.537, 0.534, 0.532, 0.529, 0.526,
    0.524, 0.521, 0.518, 0.516, 0.513, 0.511, 0.508, 0.506, 0.503, 0.501,
    0.498, 0.496, 0.493, 0.491, 0.489, 0.486, 0.484, 0.482, 0.479, 0.477,
    0.475, 0.473, 0.47, 0.468, 0.466, 0.464, 0.461, 0.459, 0.457, 0.455,
    0.453, 0.451, 0.449, 0.447, 0.445, 0.442, 0.44, 0.438, 0.436, 0.434,
    0.432, 0.43, 0.428, 0.427, 0.425, 0.423, 0.421, 0.419, 0.417, 0.415,
    0.413, 0.411, 0.41, 0.408, 0.406, 0.404,
};
// clang-format on

} // namespace

const std::array<double, FrequencyCount>& frequencyTable()
{
    return s_frequencies;
}

const std::array<double, QCount>& qTable()
{
    return s_q;
}

const std::array<int, CrossoverSliderCount>& crossoverSliderTable()
{
    return s_crossoverSlider;
}

// Codes step by 0.01 octave from 0.05. The extra 0.05 absorbs floating error before truncation:
// 1.0 octave gives 0.95 / 0.01 + 0.05, about 95.05, so code 95.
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

// The table descends, so this returns the first code whose Q is at or below q. A Q between two
// entries takes the lower one: 1.0 picks 0.999, not 1.007. Any q below every tested entry falls
// back to MaxBandwidthCode.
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

// Picks the closer of the two entries around hz, and an exact tie goes to the upper one: 1015 lies
// 15 from both 1000 and 1030 and picks 1030. Anything above the last entry gives the last index.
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

// The whole-Hz value that maps back to the same table index. It tries the rounded entry first,
// then one below, then one above, within 20..20000: 22.7 becomes 23 because 23 is still nearer
// 22.7 than 23.4. It is -1 when none of the three lands on the index. The table is built once, on
// the first call.
int storableFrequency(int index)
{
    static const std::array<int, FrequencyCount> codes = [] {
        std::array<int, FrequencyCount> result{};
        for (int k = 0; k < FrequencyCount; ++k) {
            const int nearest = int(std::lround(s_frequencies[size_t(k)]));
            result[size_t(k)] = -1;
            for (int candidate : {nearest, nearest - 1, nearest + 1}) {
                if (candidate >= 20 && candidate <= 20000 && nearestFrequencyIndex(candidate) == k) {
                    result[size_t(k)] = candidate;
                    break;
                }
            }
        }
        return result;
    }();
    return index >= 0 && index < FrequencyCount ? codes[size_t(index)] : -1;
}

// Rounds up to the first position at or above hz: 85 gives the index of 90.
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

// Cuts the value to one extra decimal, then rounds on that last digit: 1.23456 to 3 decimals gives
// t = 12345 and d = 5, so 12350 and then 1.235.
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

// Truncates to a multiple of step: 603 with step 5 gives 600. A step of zero or less leaves the
// code unchanged.
int quantiseGain(int code, int step)
{
    if (step <= 0)
        return code;
    return step * (code / step);
}

// Adds 0.6 to the base for each unit TemperatureValue lies above 50, and subtracts it below 50.
double speedOfSound(double base)
{
    return base + 0.6 * (TemperatureValue - 50);
}

// "-3.5dB" reads as -3.5. Text that still fails to parse after filtering, such as "1.2.3", "5-3"
// or an empty string, gives 0.
double typedNumber(const QString& text)
{
    QString digits;
    for (const QChar ch : text)
        if ((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('.') ||
            ch == QLatin1Char('-'))
            digits.append(ch);
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? value : 0.0;
}

// Code 96 gives 2 ms. The maximum code reads as exactly 20 ms whatever code / 48 would give.
double delayMilliseconds(int code, int maximum)
{
    return code == maximum ? 20.0 : code / 48.0;
}

namespace {
constexpr double InchesPerMetre = 3.2808 * 12; // 39.3696

// Rounds to the nearest code: 2.01 ms gives 96.48 + 0.5, so 96. Anything from 20 ms up gives the
// maximum.
int millisecondsToDelay(double ms, int maximum)
{
    if (ms >= 20.0)
        return maximum;
    return int(ms * 48 + 0.5);
}
} // namespace

QString delayToText(int code, DelayUnit unit, int maximum)
{
    const double ms = delayMilliseconds(code, maximum);
    switch (unit) {
    case DelayUnit::Milliseconds:
        return QString::number(roundHalfUp(ms, 3), 'f', 3);
    case DelayUnit::Centimetres:
        // Milliseconds times metres per millisecond gives metres, then times 100 gives
        // centimetres: code 96 (2 ms) at 343 m/s gives 68.6, shown as "69".
        return QString::number(roundHalfUp(ms * speedOfSound() / 1000 * 100, 0));
    case DelayUnit::Inches: {
        // At the maximum the inch text has always been figured with a base of 331.4 m/s.
        const double c = speedOfSound(code == maximum ? 331.4 : 331.0);
        return QString::number(roundHalfUp(ms * c / 1000 * InchesPerMetre, 0));
    }
    }
    return QString();
}

int valueToDelay(double x, DelayUnit unit, int maximum)
{
    const double c = speedOfSound();
    switch (unit) {
    case DelayUnit::Milliseconds:
        if (x < 0)
            return 0;
        return millisecondsToDelay(x, maximum);
    case DelayUnit::Centimetres: {
        // Distances are clamped to what 20 ms covers, so anything longer becomes the maximum. At
        // 343 m/s, "100" cm is 1 m, which is 2.915 ms, giving code 140.
        const double metres = qBound(0.0, x / 100, c * 20 / 1000);
        return millisecondsToDelay(metres * 1000 / c, maximum);
    }
    case DelayUnit::Inches: {
        // Clamps the inches to the 20 ms distance, then converts back through metres to
        // milliseconds.
        const double inches = qBound(0.0, x, c / 1000 * 20 * InchesPerMetre);
        return millisecondsToDelay(inches / InchesPerMetre * 1000 / c, maximum);
    }
    }
    return 0;
}

int textToDelay(const QString& text, DelayUnit unit, int maximum)
{
    return valueToDelay(typedNumber(text), unit, maximum);
}

double delayInUnit(int code, DelayUnit unit)
{
    // Numeric counterpart of delayToText() for the fixed maximum MaxDelay. It uses
    // speedOfSound()'s default base for every unit, including inches at the maximum.
    const double ms = code == MaxDelay ? 20.0 : code / 48.0;
    const double c = speedOfSound();
    switch (unit) {
    case DelayUnit::Milliseconds:
        return roundHalfUp(ms, 3);
    case DelayUnit::Centimetres:
        return roundHalfUp(ms * c / 1000 * 100, 0);
    case DelayUnit::Inches:
        return roundHalfUp(ms * c / 1000 * InchesPerMetre, 0);
    }
    return 0.0;
}

bool isFlatEq(const OutputBlock& block)
{
    // True only when every band's gain code equals FlatGainCode.
    for (int band = 0; band < out::BandCount; ++band)
        if (block.bandGain(band) != FlatGainCode)
            return false;
    return true;
}

} // namespace scales
} // namespace vqd
