// Pictures of the crossover and gain/phase panels of the EQ page, at a chosen
// scale factor and language:
//   panel_screens --scale 2 --lang en --out DIR
// scripts/screenshots-panels.sh runs it under Xvfb.
#include "HPFForm.h"
#include "Language.h"
#include "PageFixture.h"
#include "PhaseGainForm.h"
#include "ScaleFactor.h"
#include "ScreenshotSetup.h"
#include "Theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QSettings>
#include <QTemporaryDir>

using namespace vqd;

namespace {

void save(QWidget* w, const QString& dir, const QString& name)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());

    QApplication app(argc, argv);
    const QString out = setUpScreenshots(app);

    PageFixture f;
    QWidget page;
    page.setObjectName(QStringLiteral("EQForm"));
    page.setStyleSheet(QStringLiteral("QWidget#EQForm { background-color: #141a21; }"));
    auto* row = new QHBoxLayout(&page);
    row->setContentsMargins(ScaleFactor::px(8), ScaleFactor::px(8), ScaleFactor::px(8), ScaleFactor::px(8));
    row->setSpacing(ScaleFactor::px(8));
    auto* highPass = new HPFForm(f.context);
    auto* lowPass = new HPFForm(f.context);
    lowPass->setLowPass();
    auto* gainPhase = new PhaseGainForm(f.context);
    row->addWidget(highPass);
    row->addWidget(lowPass);
    row->addWidget(gainPhase);
    page.show();

    // Output 0, a tweeter: high-pass Linkwitz-Riley, low-pass off at 20000 Hz.
    f.image.output(0).setHighPassSlope(3);
    f.image.output(0).setLowPassType(2);
    f.image.output(0).setLowPassSlope(7);
    f.image.output(0).setChannelGain(575);
    f.image.output(0).setPhaseAngle(110);
    f.image.output(0).setInverted(true);
    highPass->refresh(true);
    lowPass->refresh(true);
    gainPhase->refresh();
    save(&page, out, "panels-tweeter");

    // Output 4, a bass speaker: Bessel, first-order low-pass without a type.
    f.image.output(4).setHighPassType(1);
    f.image.output(4).setLowPassSlope(0);
    f.selection.setCurrentChannel(4);
    save(&page, out, "panels-bass");

    // Output 10, a subwoofer: gain in levels, the slope off.
    f.image.output(10).setHighPassSlope(8);
    f.selection.setCurrentChannel(10);
    save(&page, out, "panels-subwoofer");

    // Locked data: the defaults and neutral values.
    f.image.output(0).setLockMarker(true);
    f.dataLock.refreshFromImage();
    f.selection.setCurrentChannel(0);
    save(&page, out, "panels-locked");
    return 0;
}
