// The fit of an output's bands to a flat target, as the fit preview redoes it
// whenever the user changes its limits: a 241-point measurement onto the grid,
// then 31 bands (parametric) or the 31 fixed gains (graphic).
#include "EqFit.h"
#include "Measurement.h"
#include "ParameterImage.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace vqd;
using namespace vqd::roomeq;

namespace {
// A car's rough response: 241 points from 20 Hz to 20 kHz with a bass hump, a
// treble roll-off, twenty peaks and dips of the cabin and a fine ripple, so
// that every band the fit may use finds work (the worst case: flat bands cost nothing).
Measurement carMeasurement()
{
    Measurement m;
    for (int i = 0; i < 241; ++i) {
        const double hz = 20.0 * std::pow(1000.0, i / 240.0);
        const double octave = std::log2(hz / 20.0);
        double db = 85.0 + 6.0 / (1.0 + std::pow(hz / 80.0, 2.0)) - 4.0 / (1.0 + std::pow(8000.0 / hz, 2.0));
        for (int k = 0; k < 20; ++k) {
            const double centre = 0.4 + k * 0.47;
            const double size = (k % 2 ? -1.0 : 1.0) * (2.0 + (k * 7 % 5));
            db += size * std::exp(-std::pow((octave - centre) / (0.08 + 0.02 * (k % 4)), 2.0));
        }
        db += 0.4 * std::sin(octave * 17.0);
        m.hz << hz;
        m.db << db;
    }
    return m;
}

FitRequest request(bool graphic)
{
    ParameterImage image;
    image.initialise();
    FitRequest r;
    r.measurement = resampleToGrid(carMeasurement());
    r.channel.fill(0.0); // a full-range channel: no crossover leaves part of the range out
    r.target.fill(0.0);
    r.maxBoostDb = 3.0;
    r.bandCount = out::BandCount;
    r.graphic = graphic;
    r.current = readBands(image, 0);
    return r;
}

// Argument 0: 31 parametric bands; 1: the graphic EQ's 31 fixed bands.
void BM_Fit(benchmark::State& state)
{
    const Measurement measurement = carMeasurement();
    FitRequest r = request(state.range(0) == 1);
    FitResult fit;
    for (auto _ : state) {
        r.measurement = resampleToGrid(measurement);
        fit = fitEq(r);
        benchmark::DoNotOptimize(fit.bands);
    }
    state.counters["bands"] = fit.usedBands;
    state.counters["rms_mdb"] = fit.rmsError * 1000;
}
BENCHMARK(BM_Fit)->ArgName("graphic")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
