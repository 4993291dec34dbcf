#pragma once

#include "ImageLayout.h"

#include <array>

namespace vqd {
class ParameterImage;

namespace roomeq {

// One EQ band in the processor's codes: frequency in Hz as stored (the
// processor computes it at the nearest grid frequency), bandwidth code
// (0.05 + 0.01 x code octaves) and gain code (600 = 0 dB, 0.1 dB steps).
struct BandCode
{
    int frequency = 1000;
    int widthCode = 95;
    int gainCode = out::FlatGain;

    bool operator==(const BandCode& o) const
    {
        return frequency == o.frequency && widthCode == o.widthCode && gainCode == o.gainCode;
    }
    bool operator!=(const BandCode& o) const { return !(*this == o); }
};
using BandCodes = std::array<BandCode, out::BandCount>;

// Ranges the editors keep to; a value outside them cannot be set.
constexpr double MinBandHz = 20.0;
constexpr double MaxBandHz = 20000.0;
constexpr double MinBandDb = -12.0;
constexpr double MaxBandDb = 12.0;
constexpr double MinBandOctaves = 0.05;
constexpr double MaxBandOctaves = 3.0;

// The storable frequency (20..20000) whose grid frequency lies nearest to hz
// on a log scale; hz outside the range is clamped first.
int frequencyCodeFor(double hz);
// The grid frequency the processor computes a band stored at `code` with.
double gridFrequencyOf(int code);

// Bandwidth in octaves of a peaking filter of quality q, and back (the
// relation the processor's Q table is built from).
double qToOctaves(double q);
double octavesToQ(double octaves);
// The nearest bandwidth code, clamped to 0..295. Nearest in octaves, since
// that is what the processor's design uses; the typed-Q rule of the band
// boxes always takes the wider neighbour instead.
int widthCodeForOctaves(double octaves);
int widthCodeForQ(double q);

// The nearest 0.1 dB gain code, clamped to 480..720 (the EQ gain step of the
// band boxes does not apply: an import or a fit sets exact codes).
int gainCodeForDb(double db);

// The 31 bands of an output's working copy.
BandCodes readBands(const ParameterImage& image, int channel);

// Writes the 31 bands of `channel` into the working copy in one edit (one
// image lock), and repeats it on every output of its link group as the EQ
// page does: frequency and bandwidth copied, gain moved by the same
// difference, clamped to the gain range. The link's change detection sends
// the changed records.
void applyBands(ParameterImage& image, int channel, const BandCodes& bands);

} // namespace roomeq
} // namespace vqd
