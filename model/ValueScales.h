#pragma once

#include <array>

// Meaning of the integer codes stored in the parameter image, the fixed tables
// they index, and the quantisation rules every editor applies. All pure.
namespace vqd {
namespace scales {

constexpr int FrequencyCount = 241;
constexpr int QCount = 296;
constexpr int CrossoverSliderCount = 54;

// The EQ frequency grid, about 1/24 octave apart. Not a formula: a few entries
// break the progression, so it is kept as a literal table.
const std::array<double, FrequencyCount>& frequencyTable();
// Q for each bandwidth code, strictly decreasing.
const std::array<double, QCount>& qTable();
const std::array<int, CrossoverSliderCount>& crossoverSliderTable();

constexpr int FlatGainCode = 600;
constexpr int MinEqGainCode = 480;
constexpr int MaxEqGainCode = 720;
constexpr int MaxBandwidthCode = 295;
constexpr int MaxDelay = 960; // samples at 48 kHz = 20 ms
constexpr int TemperatureValue = 75; // degrees Celsius + 50; fixed at 25 degrees

inline double gainCodeToDb(int code) { return (code - 600) / 10.0; }
inline double bandwidthCodeToOctaves(int code) { return 0.05 + 0.01 * code; }
int octavesToBandwidthCode(double octaves);
double bandwidthCodeToQ(int code);
int qToBandwidthCode(double q);

// Snaps a frequency to the grid; a tie goes to the upper entry.
int nearestFrequencyIndex(double hz);
double frequencyAt(int index);

int crossoverSliderIndex(int hz);
int crossoverSliderFrequency(int index);

// Half-up rounding that looks only at the (n+1)-th decimal digit after
// truncation; used for non-negative delay values.
double roundHalfUp(double value, int decimals);

// Lowers a gain code to a multiple of the EQ gain step (1, 5 or 10).
int quantiseGain(int code, int step);

// Speed of sound in m/s for the fixed temperature value.
double speedOfSound(double base = 331.0);

enum class DelayUnit { Milliseconds, Centimetres, Inches };
} // namespace scales
} // namespace vqd
