// The response of one output channel (33 rows and their total) computed by the
// project, beside the floor: a plain loop with the sections outside and the
// grid points inside that the compiler vectorises (ResponseFloor.cpp). Both
// run in one program, so `ratio_to_floor` holds on a busy machine too.
#include "BusyChannel.h"
#include "EQFilter.h"
#include "FilterDesign.h"
#include "ParameterImage.h"
#include "ResponseFloor.h"
#include "ValueScales.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

using namespace vqd;

namespace {

floorref::Section plain(const Biquad& q)
{
    return {q.b0, q.b1, q.b2, q.a1, q.a2};
}

floorref::Row plain(const filters::Sections& s)
{
    floorref::Row row;
    for (int k = 0; k < s.count; ++k)
        row.push_back(plain(s.list[size_t(k)]));
    return row;
}

// The same sections the project evaluates for the busy channel.
std::vector<floorref::Row> busyRows(const ParameterImage& image)
{
    const OutputBlock block = image.output(0);
    std::vector<floorref::Row> rows;
    for (int b = 0; b < out::BandCount; ++b) {
        const double centre = scales::frequencyAt(scales::nearestFrequencyIndex(block.bandFrequency(b)));
        rows.push_back({plain(filters::peakingBand(centre, block.bandGain(b), block.bandWidth(b)))});
    }
    rows.push_back(
        plain(filters::highPass(block.highPassFrequency(), block.highPassType(), block.highPassSlope())));
    rows.push_back(
        plain(filters::lowPass(block.lowPassFrequency(), block.lowPassType(), block.lowPassSlope())));
    return rows;
}

// CPU time of the calling thread: on the shared two-core machine the wall
// clock also counts the time other processes take.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double secondsPer(int repeats, const std::function<void()>& run)
{
    const double start = threadSeconds();
    for (int i = 0; i < repeats; ++i)
        run();
    return (threadSeconds() - start) / repeats;
}

// Each iteration times a batch of the project's recompute and a batch of the
// floor, interleaved so that both see the same machine; the counter is the
// ratio of the two batches' medians over the run.
void BM_ChannelResponse(benchmark::State& state)
{
    ParameterImage image;
    image.initialise();
    prepareBusyChannel(image);
    EQFilter filter(image);
    filter.setPlotArea(40, 10, 1224, 429, 0);
    const std::vector<floorref::Row> rows = busyRows(image);
    floorref::prepareGrid(scales::frequencyTable().data());
    floorref::Result result;

    constexpr int Batch = 20;
    std::vector<double> project;
    std::vector<double> floor;
    for (auto _ : state) {
        project.push_back(secondsPer(Batch, [&] {
            filter.recompute(EQFilter::AllRows);
            benchmark::DoNotOptimize(filter.totalResponse().data());
        }));
        floor.push_back(secondsPer(Batch, [&] {
            floorref::compute(rows, result);
            benchmark::DoNotOptimize(result.total.data());
        }));
    }
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["project_us"] = median(project) * 1e6;
    state.counters["floor_us"] = median(floor) * 1e6;
    state.counters["ratio_to_floor"] = median(project) / median(floor);
}
BENCHMARK(BM_ChannelResponse)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
