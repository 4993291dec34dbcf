// Rows of the window-to-wire table: the EQ page's room-EQ menu. A filter list
// or a fit reaches the processor as the output records it changes, as any
// edit does; an export and a measurement send nothing.
#include "CCFStatic.h"
#include "EQFilter.h"
#include "EQForm.h"
#include "EqFit.h"
#include "EqFitDlg.h"
#include "FilterExportDlg.h"
#include "FilterImportDlg.h"
#include "MeasurementStore.h"
#include "QtPresetFileDialogs.h"
#include "RoomEqButton.h"
#include "WireActions.h"
#include "WireRows.h"

#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cmath>

namespace tunertest {

namespace {

QString writeFile(const QString& name, const QByteArray& bytes)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

RoomEqButton* roomEq(TunerFixture& tuner)
{
    return showPage<EQForm>(tuner, PageId::Eq)->roomEqButton();
}

// A treble peak of 5 dB at 8 kHz on CH-1, a tweeter whose high-pass sits at 5 kHz.
QByteArray treblePeak()
{
    QByteArray text("frequency,dB\n");
    for (int i = 0; i <= 200; ++i) {
        const double hz = 20.0 * std::pow(1000.0, i / 200.0);
        const double peak = 5.0 * std::exp(-std::pow(std::log2(hz / 8000.0) / 0.25, 2));
        text += QByteArray::number(hz, 'f', 2) + ',' + QByteArray::number(78 + peak, 'f', 3) + '\n';
    }
    return text;
}

void importFilters(TunerFixture& tuner)
{
    QtPresetFileDialogs::setNextFileName(writeFile(
        QStringLiteral("seat.txt"), "Preamp: -2 dB\nFilter 1: ON PK Fc 1000 Hz Gain -4 dB Q 1.41\n"));
    bool applied = false;
    whenModal(tuner.window.get(), [&applied](QWidget* modal) {
        if (auto* dialog = qobject_cast<FilterImportDlg*>(modal)) {
            applied = dialog->canApply();
            QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        }
    });
    RoomEqButton* button = roomEq(tuner);
    QVERIFY(clickMenuEntry(button, button->menu(), "Act_ImportFilters"));
    QVERIFY(applied);
}

void exportFilters(TunerFixture& tuner)
{
    QtPresetFileDialogs::setNextFileName(QStringLiteral("/dev/null/none"));
    bool shown = false;
    whenModal(tuner.window.get(), [&shown](QWidget* modal) {
        if (auto* dialog = qobject_cast<FilterExportDlg*>(modal)) {
            shown = !dialog->text().isEmpty();
            dialog->reject();
        }
    });
    RoomEqButton* button = roomEq(tuner);
    QVERIFY(clickMenuEntry(button, button->menu(), "Act_ExportFilters"));
    QVERIFY(shown);
}

void fitOneBand(TunerFixture& tuner)
{
    RoomEqButton* button = roomEq(tuner);
    QtPresetFileDialogs::setNextFileName(writeFile(QStringLiteral("peak.csv"), treblePeak()));
    QVERIFY(clickMenuEntry(button, button->menu(), "Act_LoadMeasurement"));
    bool applied = false;
    whenModal(tuner.window.get(), [&applied](QWidget* modal) {
        auto* dialog = qobject_cast<EqFitDlg*>(modal);
        if (!dialog)
            return;
        QSignalSpy ready(dialog, &EqFitDlg::previewReady);
        dialog->bandsBox()->setValue(1);
        QVERIFY(ready.wait());
        applied = dialog->applyButton()->isEnabled();
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    });
    QVERIFY(clickMenuEntry(button, button->menu(), "Act_FitToTarget"));
    roomeq::forgetMeasurement(0);
    QVERIFY(applied);
}

// The band the fit of one band to the treble peak sets: record `band` of CH-1
// with its frequency, gain and bandwidth codes. The fit itself is tested on
// its own; here it gives the band that must reach the wire.
QByteArray fittedBandFrame()
{
    ParameterImage image;
    image.initialise();
    roomeq::FitRequest request;
    const roomeq::MeasurementParse parsed = roomeq::parseMeasurement(treblePeak());
    request.measurement = roomeq::normalised(roomeq::resampleToGrid(parsed.measurement));
    request.channel = roomeq::channelBaseResponse(image, 0);
    request.current = roomeq::readBands(image, 0);
    request.target.fill(0.0);
    const roomeq::FrequencyRange range = roomeq::passBand(request.channel);
    request.lowHz = std::round(range.lowHz);
    request.highHz = std::round(range.highHz);
    request.bandCount = 1;
    const roomeq::FitResult fit = roomeq::fitEq(request);
    for (int b = 0; b < 31; ++b) {
        const roomeq::BandCode& band = fit.bands[size_t(b)];
        if (band == request.current[size_t(b)])
            continue;
        return wireFrame(0xA1, 0, 4, 0, b,
                         wireBytes({band.frequency & 0xFF, band.frequency >> 8, band.gainCode & 0xFF,
                                    band.gainCode >> 8, band.widthCode & 0xFF, band.widthCode >> 8, 0, 0}));
    }
    return QByteArray();
}

} // namespace

void addRoomEqRows()
{
    // The measurement's level is the tool's: dragging it sends nothing.
    QTest::addRow("EQ measurement dragged up on the curve") << Action([](TunerFixture& t) {
        RoomEqButton* button = roomEq(t);
        QtPresetFileDialogs::setNextFileName(
            writeFile(QStringLiteral("flat.csv"), "frequency,dB\n20,75\n20000,75\n"));
        QVERIFY(clickMenuEntry(button, button->menu(), "Act_LoadMeasurement"));
        CCFStatic* curve = showPage<EQForm>(t, PageId::Eq)->curve();
        // At 45 Hz the flat measurement lies between the flat bands' handles at 40 and 50 Hz.
        const QPoint on = QPointF(curve->filter().curveXs()[28], curve->filter().curveY(0.0)).toPoint();
        const QPoint up = on - QPoint(0, 20);
        QTest::mousePress(curve, Qt::LeftButton, {}, on);
        QMouseEvent move(QEvent::MouseMove, up, Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(curve, &move);
        QTest::mouseRelease(curve, Qt::LeftButton, {}, up);
        QVERIFY(curve->measurementOffset() > 0);
        roomeq::forgetMeasurement(0);
    }) << QByteArrayList{};
    // Band 1 of CH-1: 1000 Hz (0x03e8), -4 dB (gain code 560), one octave
    // (bandwidth code 95, Q 1.41); the program becomes "Custom" with the
    // first changed band; record 31: channel gain -2 dB (code 580).
    QTest::addRow("EQ filter list imported from the room-EQ menu")
        << Action(importFilters)
        << QByteArrayList{wireFrame(0xA1, 0, 4, 0, 0, wireBytes({0xe8, 0x03, 0x30, 0x02, 95, 0, 0, 0})),
                          customName(),
                          wireFrame(0xA1, 0, 4, 0, 31, wireBytes({1, 0, 0x44, 0x02, 0, 0, 0, 0}))};
    QTest::addRow("EQ filters exported from the room-EQ menu") << Action(exportFilters) << QByteArrayList{};
    QTest::addRow("EQ fitted to a flat target with one band")
        << Action(fitOneBand) << QByteArrayList{fittedBandFrame(), customName()};
}

} // namespace tunertest
