#pragma once

#include <QString>

#include <array>

// Meaning of the integer codes stored in the parameter image, the fixed tables
// they index, and the quantisation rules every editor applies. All pure.
namespace vqd {
class OutputBlock;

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
constexpr int MaxDelay = 960;        // samples at 48 kHz = 20 ms
constexpr int TemperatureValue = 75; // degrees Celsius + 50; fixed at 25 degrees

inline double gainCodeToDb(int code)
{
    return (code - 600) / 10.0;
}
inline double bandwidthCodeToOctaves(int code)
{
    return 0.05 + 0.01 * code;
}
int octavesToBandwidthCode(double octaves);
double bandwidthCodeToQ(int code);
int qToBandwidthCode(double q);

// Snaps a frequency to the grid; a tie goes to the upper entry.
int nearestFrequencyIndex(double hz);
double frequencyAt(int index);
// The whole number of Hz (20..20000) that a band is stored with to be computed
// at grid point `index`: the nearest one that snaps back to it, or -1 where
// none does (below about 50 Hz the grid is finer than 1 Hz).
int storableFrequency(int index);

int crossoverSliderIndex(int hz);
int crossoverSliderFrequency(int index);

// Half-up rounding that looks only at the (n+1)-th decimal digit after
// truncation; used for non-negative delay values.
double roundHalfUp(double value, int decimals);

// Lowers a gain code to a multiple of the EQ gain step (1, 5 or 10).
int quantiseGain(int code, int step);

// Speed of sound in m/s for the fixed temperature value.
double speedOfSound(double base = 331.0);

enum class DelayUnit
{
    Milliseconds,
    Centimetres,
    Inches
};

// Typed text of a number box as a number: every character other than
// "0123456789.-" is dropped and the rest read as a decimal; 0 when it does
// not parse.
double typedNumber(const QString& text);

// Milliseconds of a delay code; the box maximum reads as exactly 20 ms.
double delayMilliseconds(int code, int maximum = MaxDelay);
// The text a delay box shows: milliseconds with three decimals, centimetres
// and inches as whole numbers.
QString delayToText(int code, DelayUnit unit, int maximum = MaxDelay);
// Typed text of a delay box back to a code, 0..maximum.
int textToDelay(const QString& text, DelayUnit unit, int maximum = MaxDelay);
int valueToDelay(double value, DelayUnit unit, int maximum = MaxDelay);
// The delay of a channel in a unit, for the delay page's labels. A unit value
// outside the enumeration gives 0.
double delayInUnit(int code, DelayUnit unit);

// An output's EQ is flat when every band gain is 0 dB. Works on any copy
// (working copy or bypass memory).
bool isFlatEq(const OutputBlock& block);
} // namespace scales
} // namespace vqd
