// Undo and redo of one step with the history full (500 steps), as Ctrl+Z and
// Ctrl+Y do them: the pending edit looked for, the step's bytes written into
// the working copy, the recorded state taken again.
#include "ParameterImage.h"
#include "TuningHistory.h"

#include <benchmark/benchmark.h>

using namespace vqd;

namespace {

// A history of `steps` steps: each a band gain on one of the outputs, every
// tenth a whole output rewritten, as a role choice or a file load does.
void fill(ParameterImage& image, TuningHistory& history, int steps)
{
    for (int s = 0; history.undoCount() < steps; ++s) {
        if (s % 10 == 9) {
            for (int b = 0; b < 31; ++b)
                image.output(s % 12).setBandGain(b, 560 + (s + b) % 80);
        } else {
            image.output(s % 12).setBandGain(s % 31, 561 + s % 79);
        }
        history.record();
    }
}

void BM_UndoRedo(benchmark::State& state)
{
    ParameterImage image;
    image.initialise();
    TuningHistory history(image);
    fill(image, history, TuningHistory::DefaultLimit);
    for (auto _ : state) {
        // Undo the last step, a whole output (the dearest kind), then redo it.
        history.undo();
        history.redo();
    }
    state.counters["steps"] = history.undoCount();
}

void BM_RecordNothing(benchmark::State& state)
{
    ParameterImage image;
    image.initialise();
    TuningHistory history(image);
    fill(image, history, TuningHistory::DefaultLimit);
    // What every mouse press, release, key press and wheel notch costs when nothing changed.
    for (auto _ : state)
        benchmark::DoNotOptimize(history.record());
}

} // namespace

BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordNothing)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
