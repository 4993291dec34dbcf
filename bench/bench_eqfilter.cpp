// Response computation of one output channel, as the EQ curve view drives it:
// a full recompute when the page or the channel changes, and one drag step
// (the dragged band, the total and the path) for every pointer move.
#include "EQFilter.h"
#include "ParameterImage.h"

#include <benchmark/benchmark.h>

using namespace vqd;

namespace {
// The worst case: no flat band (a flat band costs nothing) and both crossover
// filters with four sections.
void prepareBusyChannel(ParameterImage& image)
{
    image.initialise();
    const OutputBlock block = image.output(0);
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

void BM_FullRecompute(benchmark::State& state)
{
    ParameterImage image;
    prepareBusyChannel(image);
    EQFilter filter(image);
    filter.setPlotArea(40, 10, 1224, 429, 0);
    for (auto _ : state) {
        filter.recompute(EQFilter::AllRows);
        benchmark::DoNotOptimize(filter.path().elementCount());
    }
}
BENCHMARK(BM_FullRecompute)->Unit(benchmark::kMicrosecond);

void BM_FullRecomputeFactoryChannel(benchmark::State& state)
{
    ParameterImage image;
    image.initialise(); // flat bands, one second-order high-pass
    EQFilter filter(image);
    filter.setPlotArea(40, 10, 1224, 429, 0);
    for (auto _ : state) {
        filter.recompute(EQFilter::AllRows);
        benchmark::DoNotOptimize(filter.path().elementCount());
    }
}
BENCHMARK(BM_FullRecomputeFactoryChannel)->Unit(benchmark::kMicrosecond);

void BM_DragStep(benchmark::State& state)
{
    ParameterImage image;
    prepareBusyChannel(image);
    image.links().setGroup(1, 0); // one linked output follows the gain
    EQFilter filter(image);
    filter.setPlotArea(40, 10, 1224, 429, 0);
    filter.setFrequencyFixed(false, false);
    // Alternate between two pointer positions so that every step changes the band.
    const double xs[2] = {500.0, 520.0};
    const double ys[2] = {150.0, 190.0};
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(filter.dragBand(xs[i], ys[i], 12));
        i ^= 1;
    }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
