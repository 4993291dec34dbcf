// Response computation of one output channel, as the EQ curve view drives it:
// a full recompute when the page or the channel changes, and one drag step
// (the dragged band, the total and the path) for every pointer move.
#include "BusyChannel.h"
#include "EQFilter.h"
#include "ParameterImage.h"

#include <benchmark/benchmark.h>

using namespace vqd;

namespace {
void BM_FullRecompute(benchmark::State& state)
{
    ParameterImage image;
    image.initialise();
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
    image.initialise();
    prepareBusyChannel(image);
    image.links().setGroup(1, 0); // one linked output follows the gain
    EQFilter filter(image);
    filter.setPlotArea(40, 10, 1224, 429, 0);
    filter.setFrequencyFixed(false, false);
    // Alternate between two pointer positions so that every step changes the band.
    const double xs[2] = {500.0, 520.0};
    const double ys[2] = {150.0, 190.0};
    // Pressed away from both, so that each changes frequency and gain.
    const EQFilter::BandDragStart start = filter.bandDragStart(12, 480.0, 170.0);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(filter.dragBand(start, xs[i], ys[i], 12));
        i ^= 1;
    }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
