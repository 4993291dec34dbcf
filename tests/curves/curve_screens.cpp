// Pictures of the EQ curve view with a tuning on several outputs, for looking
// at it at a chosen scale factor (scripts/screenshots-curve.sh runs it under
// Xvfb): curve_screens --scale 1.25 --out DIR
#include "CCFStatic.h"
#include "ParameterImage.h"
#include "ScaleFactor.h"
#include "Theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTest>

using namespace vqd;

namespace {
// A two-way car tuning: a boosted, crossed-over woofer on output 0, a tweeter
// on output 1, a subwoofer on output 2 and a midrange on output 3.
void tune(ParameterImage& image)
{
    image.initialise();
    struct Band
    {
        int channel, band, hz, gain, width;
    };
    const Band bands[] = {
        {0, 3, 63, 660, 120},    {0, 9, 250, 565, 60},    {0, 14, 800, 630, 200},   {0, 20, 2500, 520, 90},
        {0, 26, 8000, 650, 150}, {1, 18, 2000, 560, 100}, {1, 27, 10000, 660, 180}, {2, 2, 40, 690, 140},
        {3, 12, 500, 540, 100},  {3, 22, 4000, 640, 60},
    };
    for (const Band& b : bands)
        image.output(b.channel).setBand(b.band, b.hz, b.gain, b.width);
    const auto crossover = [&](int c, int hp, int hpType, int hpSlope, int lp, int lpType, int lpSlope) {
        const OutputBlock block = image.output(c);
        block.setHighPassFrequency(hp);
        block.setHighPassType(hpType);
        block.setHighPassSlope(hpSlope);
        block.setLowPassFrequency(lp);
        block.setLowPassType(lpType);
        block.setLowPassSlope(lpSlope);
    };
    crossover(0, 60, 0, 3, 3000, 0, 3);
    crossover(1, 3000, 0, 3, 20000, 0, 8);
    crossover(2, 20, 0, 8, 80, 2, 5);
    crossover(3, 300, 2, 1, 4000, 1, 3);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"scale", "display scale factor", "s", "1"});
    parser.addOption({"out", "folder for the pictures", "dir", "."});
    parser.process(app);
    const double scale = parser.value("scale").toDouble();
    ScaleFactor::set(scale);
    Theme::apply(app, scale);
    const QString out = parser.value("out");
    QDir().mkpath(out);

    ParameterImage image;
    tune(image);
    CCFStatic view(image);
    view.setStyleSheet(QStringLiteral("background: #10151b;"));
    view.setAutoFillBackground(true);
    view.resize(ScaleFactor::px(1240), ScaleFactor::px(300));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;
    const auto save = [&](const QString& name) {
        QTest::qWait(100);
        view.grab().save(out + "/" + name + ".png");
    };

    view.setFrequencyFixed(false, false);
    for (int c : {1, 2, 3})
        view.setChannelLineShown(c, true);
    view.selectRow(14);
    save("band-selected-lines");
    view.selectRow(EQFilter::HighPassRow);
    save("highpass-selected");
    view.selectRow(26);
    save("band-near-right-edge");
    view.selectRow(9);
    save("band-cut");
    // Every output's line, the factory's on the outputs not tuned above: each named where it ends.
    for (int c = 0; c < 12; ++c)
        view.setChannelLineShown(c, true);
    view.selectRow(14);
    save("all-lines");
    for (int c = 0; c < 12; ++c)
        view.setChannelLineShown(c, false);
    view.setFrequencyFixed(true, false);
    view.selectRow(3);
    save("graphic-band-selected");
    view.setLocked(true);
    save("locked");
    return 0;
}
