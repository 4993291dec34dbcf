#pragma once

#include "ParameterImage.h"

// The worst case for a response recompute: no flat band (a flat band costs
// nothing) and both crossover filters with four sections. The rest of the
// image is left as it is.
inline void prepareBusyChannel(vqd::ParameterImage& image, int channel = 0)
{
    using namespace vqd;
    const OutputBlock block = image.output(channel);
    for (int b = 0; b < out::BandCount; ++b)
        block.setBand(b, block.bandFrequency(b), 480 + (b * 53) % 241 + (b % 7 == 0 ? 1 : 0), (b * 29) % 296);
    for (int b = 0; b < out::BandCount; ++b)
        if (block.bandGain(b) == 600)
            block.setBandGain(b, 605);
    block.setHighPassFrequency(80);
    block.setHighPassType(2);
    block.setHighPassSlope(7);
    block.setLowPassFrequency(8000);
    block.setLowPassType(1);
    block.setLowPassSlope(4);
}
