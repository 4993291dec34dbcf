#pragma once

#include "BandCodes.h"
#include "Measurement.h"

#include <array>

namespace vqd {
class ParameterImage;

namespace roomeq {

struct FitRequest
{
    // The measured response on the grid; unknown points (NaN) are left out.
    GridCurve measurement{};
    // What the channel does besides its bands (crossovers and gain), so that
    // the predicted result is measurement + channel + bands.
    GridCurve channel{};
    // The wanted result (0 dB everywhere for flat); unknown points are left out.
    // Only its shape counts: it is moved to the median level of measurement
    // plus channel over the range (see FitResult::target).
    GridCurve target{};
    double lowHz = 20.0;
    double highHz = 20000.0;
    // No band boosts more than this, and neither does the sum of the bands at
    // any grid frequency. 0..12 dB; cuts go down to the processor's -12 dB.
    double maxBoostDb = 3.0;
    // Parametric: how many bands the fit may use (1..31).
    int bandCount = out::BandCount;
    // Graphic: the 31 bands keep their frequencies and bandwidths; only gains change.
    bool graphic = false;
    // The channel's bands now: graphic mode keeps their frequencies and
    // bandwidths, and a band the fit leaves unused keeps them too, flat.
    BandCodes current{};
};

struct FitResult
{
    BandCodes bands{};
    int usedBands = 0;
    // Responses on the grid: the bands together, the target at the level it
    // was fitted to, and the predicted result (unknown where the measurement is).
    GridCurve eq{};
    GridCurve target{};
    GridCurve predicted{};
    // Predicted minus target over the points of the range that are known in
    // both; `points` is how many there were (0: nothing to fit).
    double rmsError = 0.0;
    double maxError = 0.0;
    int points = 0;
};

FitResult fitEq(const FitRequest& request);

// A band's response in dB as the processor makes it.
GridCurve bandResponse(const BandCode& band);
// Output `channel`'s response without its bands: high-pass, low-pass and the
// channel gain (the subwoofer roles' level steps have no fixed dB and count as 0 dB).
GridCurve channelBaseResponse(const ParameterImage& image, int channel);

// The default range of a fit: where the channel's crossovers take away less
// than 3 dB of its peak. Within their slopes the bands would only fight them.
struct FrequencyRange
{
    double lowHz = 20.0;
    double highHz = 20000.0;
};
FrequencyRange passBand(const GridCurve& channel);

} // namespace roomeq
} // namespace vqd
