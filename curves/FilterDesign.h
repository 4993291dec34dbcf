#pragma once

#include "Biquad.h"

#include <array>

namespace vqd {
namespace filters {

constexpr int MaxSections = 4;

// Crossover filter types and the slope code that switches a filter off.
constexpr int LinkwitzRiley = 0;
constexpr int Bessel = 1;
constexpr int Butterworth = 2;
constexpr int SlopeOff = 8;

// The processor's constant for 2*pi / 96000 (it runs at 96 kHz); the sections
// use it, the grid does not.
constexpr double ProcessorRadiansPerHz = 6.544985e-5;

struct Sections
{
    std::array<Biquad, MaxSections> list{};
    int count = 0; // 0: the filter contributes 0 dB everywhere
};

// The peaking section of an EQ band centred on a grid frequency, normalised.
Biquad peakingBand(double centreHz, int gainCode, int bandwidthCode);

// The normalised sections of a crossover filter as the processor builds them
// from its frequency, type and slope codes. A high-pass at 20 Hz, a low-pass at
// 20000 Hz and slope code 8 are switched off.
Sections highPass(int frequency, int type, int slope);
Sections lowPass(int frequency, int type, int slope);

// The same designs for another sample rate, given as 2*pi / rate (exported
// coefficients are read by plug-ins that run at 48 kHz), and a peaking section
// of any gain and bandwidth (a filter list's exact values, before they are
// quantised to codes).
Biquad peakingBand(double centreHz, double gainDb, double octaves, double radiansPerHz);
Sections highPass(int frequency, int type, int slope, double radiansPerHz);
Sections lowPass(int frequency, int type, int slope, double radiansPerHz);

} // namespace filters
} // namespace vqd
