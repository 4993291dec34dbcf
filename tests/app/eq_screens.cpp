// Pictures of the EQ page as an installer sees it: connected to a simulated
// processor, a factory three-way tuning loaded, several channel lines on and a
// band shown with its label, in parametric and in graphic mode, with a
// measurement drawn over the curve, and the room-EQ dialogs:
//   eq_screens --scale 1.25 --lang en --out DIR
// scripts/screenshots-eq.sh runs it under Xvfb.
#include "CCFStatic.h"
#include "CH_OutRoute.h"
#include "Channel_LineDlg.h"
#include "EQForm.h"
#include "EqFitDlg.h"
#include "FilterExportDlg.h"
#include "FilterImportDlg.h"
#include "LineButton.h"
#include "LoopbackTransport.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PresetDocument.h"
#include "QMsgBox.h"
#include "ScaleFactor.h"
#include "ScreenshotSetup.h"
#include "TMK360.h"

#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace vqd;

int main(int argc, char* argv[])
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    ParameterImage image;
    image.initialise();
    QApplication app(argc, argv);
    const QString out = setUpScreenshots(app);

    PendingOperations pending;
    LoopbackTransport transport;
    TMK360 window(image, pending, transport);
    app.installEventFilter(&window);
    window.move(0, 0);
    window.show();
    window.SLOT_AutoConnectUSB();
    screenshotPause(2500);

    // A real tuning: the factory three-way preset, sent as a user's file load would be.
    PresetDocument(image).read(QStringLiteral(VQD_SOURCE_DIR "/resources/Theme/Default/Three_way.jsah"),
                               false);
    // With the room corrections an installer makes on top of it.
    const struct
    {
        int channel, band, gainCode;
    } corrections[] = {{2, 5, 630},  {2, 11, 555}, {2, 17, 620}, {2, 23, 570}, {0, 25, 625},
                       {0, 28, 580}, {4, 3, 640},  {4, 7, 565},  {3, 11, 560}, {3, 17, 615}};
    for (const auto& c : corrections)
        image.output(c.channel).setBandGain(c.band, c.gainCode);
    window.refreshPages(true);
    window.showPage(PageId::Eq);
    auto* eq = static_cast<EQForm*>(window.page(PageId::Eq));
    screenshotPause(1500);

    // The front left woofer with the tweeter and the other side's woofer beside it.
    QTest::mouseClick(eq->route(2)->findChild<QWidget*>(QStringLiteral("QCH_Button")), Qt::LeftButton);
    for (int c : {0, 3, 4})
        QTest::mouseClick(eq->linePanel()->lineButton(c), Qt::LeftButton);
    eq->curve()->selectRow(12);
    saveScreenshot(&window, out, "eq-parametric", 200);

    // A measurement at the seat: a room mode at 60 Hz, a dip at 250 Hz, a
    // rising top, unknown below 25 Hz; drawn with the result it predicts.
    CCFStatic::GridCurve measured;
    for (size_t i = 0; i < measured.size(); ++i) {
        const double octave = std::log2(20.0 * std::pow(1000.0, double(i) / (measured.size() - 1)) / 1000.0);
        measured[i] = i < 10 ? qQNaN()
                             : 6.0 * std::exp(-std::pow((octave + 4.06) / 0.3, 2)) -
                                   5.0 * std::exp(-std::pow((octave + 2.0) / 0.4, 2)) +
                                   1.5 * std::max(0.0, octave);
    }
    eq->curve()->setMeasurement(measured, 0.0);
    saveScreenshot(&window, out, "eq-measurement", 200);
    eq->curve()->clearMeasurement();

    // The room-EQ dialogs on the same output: a filter list's preview, the
    // export, and the fit of the measurement to a flat target.
    {
        FilterImportDlg import(image, 2, QStringLiteral("CH3-seat.txt"),
                               QStringLiteral("Preamp: -4.2 dB\n"
                                              "Filter 1: ON PK Fc 62 Hz Gain -5.8 dB Q 2.10\n"
                                              "Filter 2: ON PK Fc 248 Hz Gain 3.0 dB Q 1.20\n"
                                              "Filter 3: ON PK Fc 1830 Hz Gain -2.6 dB Q 3.40\n"
                                              "Filter 4: ON PK Fc 4470 Hz Gain -3.1 dB Q 0.85\n"),
                               &window);
        showAndSave(&import, out, "eq-import-filters", 200);
        FilterExportDlg exported(image, 2, window.fileDialogs(), &window);
        showAndSave(&exported, out, "eq-export-filters", 200);
        EqFitDlg fit(image, 2, measured, window.fileDialogs(), &window);
        QSignalSpy ready(&fit, &EqFitDlg::previewReady);
        ready.wait();
        showAndSave(&fit, out, "eq-fit", 200);
    }

    QMsgBox::setNextAnswer(QMsgBox::Next);
    QTest::mouseClick(eq->findChild<QRadioButton*>(QStringLiteral("QRB_GEQ")), Qt::LeftButton);
    eq->curve()->selectRow(20);
    saveScreenshot(&window, out, "eq-graphic", 200);

    // Maximised on a wide screen: each band strip stands under its band on the curve.
    window.resize(ScaleFactor::px(1920), ScaleFactor::px(1040));
    saveScreenshot(&window, out, "eq-wide", 200);

    window.SLOT_USB_UnLink(false);
    return 0;
}
