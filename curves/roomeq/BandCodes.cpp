/*
 * Converts band values between real units (Hz, octaves, Q, dB) and the processor's stored codes.
 * It also reads or writes an output's 31 bands in the working copy, each under one ImageLock held
 * for the whole loop. applyBands also carries each band onto the outputs linked to the channel.
 */
#include "BandCodes.h"

#include "ImageLock.h"
#include "ParameterImage.h"
#include "ValueScales.h"

#include <algorithm>
#include <cmath>

namespace vqd {
namespace roomeq {

namespace {
// ln 2 / 2: the processor's bandwidth constant, 0.34657359.
constexpr double HalfLn2 = 0.34657359027997264;
} // namespace

int frequencyCodeFor(double hz)
{
    // Scans every grid point a stored frequency can reach and keeps the one nearest in log
    // distance. The strict < keeps the lower point on a tie, and 1000 is returned if no point is
    // storable.
    hz = std::clamp(hz, MinBandHz, MaxBandHz);
    int best = 1000;
    double bestDistance = 1e9;
    for (int k = 0; k < scales::FrequencyCount; ++k) {
        const int code = scales::storableFrequency(k);
        if (code < 0)
            continue;
        const double distance = std::abs(std::log(scales::frequencyAt(k) / hz));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = code;
        }
    }
    return best;
}

double gridFrequencyOf(int code)
{
    return scales::frequencyAt(scales::nearestFrequencyIndex(code));
}

double qToOctaves(double q)
{
    return std::asinh(1.0 / (2.0 * q)) / HalfLn2;
}

// The inverse of qToOctaves: 1 octave gives p = 2 and Q = √2 ≈ 1.414, and qToOctaves(1.414)
// returns ≈ 1.0.
double octavesToQ(double octaves)
{
    const double p = std::pow(2.0, octaves);
    return std::sqrt(p) / (p - 1.0);
}

int widthCodeForOctaves(double octaves)
{
    // For example, 1 octave gives (1 − 0.05)/0.01 ≈ 95 after rounding, the default width code.
    const long code = std::lround((octaves - MinBandOctaves) / 0.01);
    return int(std::clamp(code, 0L, long(scales::MaxBandwidthCode)));
}

int widthCodeForQ(double q)
{
    return widthCodeForOctaves(qToOctaves(q));
}

int gainCodeForDb(double db)
{
    // lround rounds halves away from zero: −3.25 dB gives −33, and with 600 as flat, code 567.
    const long code = std::lround(db * 10.0) + out::FlatGain;
    return int(std::clamp(code, long(scales::MinEqGainCode), long(scales::MaxEqGainCode)));
}

BandCodes readBands(const ParameterImage& image, int channel)
{
    const ImageLock lock(image);
    const OutputBlock block = image.output(channel);
    BandCodes bands;
    for (int b = 0; b < out::BandCount; ++b)
        bands[size_t(b)] = {block.bandFrequency(b), block.bandWidth(b), block.bandGain(b)};
    return bands;
}

void applyBands(ParameterImage& image, int channel, const BandCodes& bands)
{
    const ImageLock lock(image);
    const OutputBlock block = image.output(channel);
    for (int b = 0; b < out::BandCount; ++b) {
        const BandCode& band = bands[size_t(b)];
        // This is read before setBand overwrites the gain, so linked outputs move by this
        // channel's change rather than by zero.
        const int difference = band.gainCode - block.bandGain(b);
        block.setBand(b, band.frequency, band.gainCode, band.widthCode);
        for (int c = 0; c < layout::OutputCount; ++c) {
            if (!image.links().linked(channel, c))
                continue;
            const OutputBlock other = image.output(c);
            other.setBand(
                b, band.frequency,
                std::clamp(other.bandGain(b) + difference, scales::MinEqGainCode, scales::MaxEqGainCode),
                band.widthCode);
        }
    }
}

} // namespace roomeq
} // namespace vqd
