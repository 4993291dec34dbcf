// The Mixer page in the main window, offscreen with the theme's style sheet:
// switching to it from the Home page with all 192 mixer levels refreshed from
// the image, with the layout and paint the switch brings; and the refresh of
// the page while it is shown. Each iteration shows a different tuning, so
// every cell really changes.
#include "LoopbackTransport.h"
#include "Page.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "TMK360.h"
#include "Theme.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace vqd;

namespace {

void writeTuning(ParameterImage& image, int seed)
{
    for (int c = 0; c < layout::OutputCount; ++c)
        for (int i = 0; i < out::MixerSourceCount; ++i)
            image.output(c).setMixerLevel(i, (seed * 37 + c * 16 + i * 7) % 101);
}

// The main window offscreen with the Mixer page visited once, which builds
// the styles of the page's widgets.
struct MixerWindow
{
    QTemporaryDir settings;
    ParameterImage image;
    PendingOperations pending;
    LoopbackTransport transport;
    std::unique_ptr<TMK360> window;

    MixerWindow()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        image.initialise();
        window = std::make_unique<TMK360>(image, pending, transport);
        window->show();
        window->showPage(PageId::Mixer);
        QApplication::processEvents();
    }
};

void BM_MixerPageSwitchAndRefresh(benchmark::State& state)
{
    MixerWindow m;
    ParameterImage& image = m.image;
    TMK360& window = *m.window;

    int seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.showPage(PageId::Home);
        writeTuning(image, ++seed);
        QApplication::processEvents();
        state.ResumeTiming();

        // As the window does it: the pages follow the image when it changes,
        // shown or not, and the switch brings the page up.
        window.page(PageId::Mixer)->refresh();
        window.showPage(PageId::Mixer);
        QApplication::processEvents(); // layout and paint
    }
}
BENCHMARK(BM_MixerPageSwitchAndRefresh)->Unit(benchmark::kMillisecond);

// The refresh alone, on the page already shown.
void BM_MixerRefresh(benchmark::State& state)
{
    MixerWindow m;
    ParameterImage& image = m.image;
    TMK360& window = *m.window;

    int seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        writeTuning(image, ++seed);
        state.ResumeTiming();
        window.page(PageId::Mixer)->refresh();
        QApplication::processEvents(); // the repaint of the changed cells
    }
}
BENCHMARK(BM_MixerRefresh)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::select(0);
    Theme::apply(app, 1.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
