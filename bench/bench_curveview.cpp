// The EQ curve view at the design size, 1280 x 730, every output busy (no flat
// band, four-section crossovers): a full repaint with all twelve channel lines
// on (as at every hover and drag step, and after another output changed), and
// one drag step of a band handle without its paint.
#include "BusyChannel.h"
#include "CCFStatic.h"
#include "ParameterImage.h"
#include "ScaleFactor.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

using namespace vqd;

namespace {

void prepareAllChannels(ParameterImage& image)
{
    image.initialise();
    for (int c = 0; c < layout::OutputCount; ++c)
        prepareBusyChannel(image, c);
}

void sendMouse(QWidget& widget, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget.mapToGlobal(pos.toPoint()), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void BM_CurveRepaint(benchmark::State& state)
{
    ParameterImage image;
    prepareAllChannels(image);
    CCFStatic view(image);
    view.resize(1280, 730);
    for (int c = 0; c < layout::OutputCount; ++c)
        view.setChannelLineShown(c, true);
    view.selectRow(14); // with its label and bandwidth handles
    QImage target(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target.fill(Qt::black);
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_CurveRepaint)->Unit(benchmark::kMillisecond);

// The same repaint when the lines kept between paints must be drawn again:
// another output changed between any two paints (a channel switch, or an
// edit on another page), so every other output's curve is recomputed and
// stroked.
void BM_CurveRepaintOtherOutputChanged(benchmark::State& state)
{
    ParameterImage image;
    prepareAllChannels(image);
    CCFStatic view(image);
    view.resize(1280, 730);
    for (int c = 0; c < layout::OutputCount; ++c)
        view.setChannelLineShown(c, true);
    view.selectRow(14);
    QImage target(view.size(), QImage::Format_ARGB32_Premultiplied);
    const OutputBlock other = image.output(5);
    const int gain = other.bandGain(3);
    int step = 0;
    for (auto _ : state) {
        other.setBandGain(3, gain + (++step & 1));
        target.fill(Qt::black);
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_CurveRepaintOtherOutputChanged)->Unit(benchmark::kMillisecond);

void BM_CurveDragStep(benchmark::State& state)
{
    ParameterImage image;
    prepareAllChannels(image);
    image.links().setGroup(1, 0); // one linked output follows the gain
    CCFStatic view(image);
    view.resize(1280, 730);
    view.show(); // so a step requests a repaint as on screen; the event loop never runs it
    view.setFrequencyFixed(false, false);
    const QPointF handle = view.filter().handleRect(12).center();
    sendMouse(view, QEvent::MouseMove, handle, Qt::NoButton);
    sendMouse(view, QEvent::MouseButtonPress, handle, Qt::LeftButton);
    if (view.selectedRow() != 12) {
        state.SkipWithError("the press did not take the band");
        return;
    }
    // Alternate between two pointer positions so that every step changes the band.
    const QPointF to[2] = {QPointF(500, 150), QPointF(520, 190)};
    int i = 0;
    int changes = 0;
    QObject::connect(&view, &CCFStatic::eqChanged, [&changes] { ++changes; });
    for (auto _ : state) {
        sendMouse(view, QEvent::MouseMove, to[i], Qt::LeftButton);
        i ^= 1;
    }
    if (changes != int(state.iterations()))
        state.SkipWithError("a step did not change the band");
}
BENCHMARK(BM_CurveDragStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScaleFactor::set(1.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
