// The room-EQ menu's dialogs on the EQ page: a filter list previewed and
// imported, an output's filters exported, a measurement fitted to a target,
// and the measurement dragged up or down on the curve.
#include "CCFStatic.h"
#include "EQFilter.h"
#include "EQForm.h"
#include "EqFitDlg.h"
#include "FilterExportDlg.h"
#include "FilterImportDlg.h"
#include "ImageBytes.h"
#include "ImageLock.h"
#include "MeasurementStore.h"
#include "PageFixture.h"
#include "QMsgBox.h"
#include "ResponsePlot.h"
#include "RoomEqButton.h"
#include "ValueScales.h"
#include "WhenModal.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace vqd;

namespace {
// How long a test waits for a fit preview before it fails.
constexpr int FitWaitMs = 60000;

QString writeFile(QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// A measurement with a 6 dB peak at 1 kHz and a 5 dB dip at 120 Hz, flat elsewhere.
QByteArray peakyMeasurement()
{
    QByteArray text("Freq(Hz) SPL(dB)\n");
    for (int i = 0; i <= 300; ++i) {
        const double hz = 20.0 * std::pow(1000.0, i / 300.0);
        const double peak = 6.0 * std::exp(-std::pow(std::log2(hz / 1000.0) / 0.3, 2));
        const double dip = -5.0 * std::exp(-std::pow(std::log2(hz / 120.0) / 0.4, 2));
        text += QByteArray::number(hz, 'f', 2) + ' ' + QByteArray::number(80 + peak + dip, 'f', 3) + '\n';
    }
    return text;
}

} // namespace

class TestRoomEqDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QVERIFY(m_files.isValid());
    }
    void init() { QMsgBox::clearNextAnswers(); }

    void importPreview_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("apoChannel"); // chosen in the box when it is shown
        QTest::addColumn<bool>("applicable");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("bands");

        QTest::newRow("auto-EQ list with a preamp")
            << QByteArray("Preamp: -3.5 dB\nFilter 1: ON PK Fc 105 Hz Gain 6.4 dB Q 0.70\n"
                          "Filter 2: ON PK Fc 3150 Hz Gain -4.2 dB Q 2.5\n")
            << QString() << true << QStringLiteral("dB") << 2;
        QTest::newRow("filter settings of a measurement program")
            << QByteArray("Filter Settings file\n\nEqualiser: Generic\n"
                          "Filter  1: ON  PK       Fc     209 Hz  Gain -3.9 dB  Q 3.943\n"
                          "Filter  2: ON  None\n"
                          "Filter  3: ON  HP       Fc      80 Hz\n")
            << QString() << true << QStringLiteral("dB") << 1;
        QTest::newRow("a shelf is refused by its line")
            << QByteArray(
                   "Filter 1: ON PK Fc 100 Hz Gain 3 dB Q 1\nFilter 2: ON LSC Fc 80 Hz Gain 4 dB Q 0.7\n")
            << QString() << false << QStringLiteral("第 2 行") << 0;
        QTest::newRow("channel lists: the right one chosen")
            << QByteArray("Channel: L\nFilter 1: ON PK Fc 100 Hz Gain 3 dB Q 1\n"
                          "Channel: R\nFilter 2: ON PK Fc 200 Hz Gain -2 dB Q 1\n"
                          "Filter 3: ON PK Fc 400 Hz Gain -2 dB Q 1\n")
            << QStringLiteral("R") << true << QStringLiteral("dB") << 2;
    }

    // The preview shows what the processor will make of the list and the
    // largest difference from the list; nothing changes until it is applied.
    void importPreview()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, apoChannel);
        QFETCH(bool, applicable);
        QFETCH(QString, status);
        QFETCH(int, bands);

        PageFixture f;
        const QByteArray before = outputBlocksOf(f.image);
        FilterImportDlg dialog(f.image, 0, QStringLiteral("list.txt"), QString::fromUtf8(list));
        QCOMPARE(dialog.apoChannelBox()->isVisibleTo(&dialog), !apoChannel.isEmpty());
        if (!apoChannel.isEmpty())
            dialog.apoChannelBox()->setCurrentText(apoChannel);
        QCOMPARE(dialog.canApply(), applicable);
        QCOMPARE(dialog.applyButton()->isEnabled(), applicable);
        QVERIFY2(dialog.statusLabel()->text().contains(status), qPrintable(dialog.statusLabel()->text()));
        QCOMPARE(dialog.mapping().mapped.size(), bands);
        if (applicable) {
            const roomeq::QuantisationReport report =
                roomeq::quantisationReport(dialog.list(), dialog.mapping());
            QCOMPARE(dialog.largestDifferenceDb(), report.maxDifferenceDb);
            QVERIFY(dialog.statusLabel()->text().contains(QString::number(report.maxDifferenceDb, 'f', 2)));
            QCOMPARE(dialog.plot()->curves().size(), 2);
        } else {
            QVERIFY(dialog.plot()->curves().isEmpty());
        }
        QCOMPARE(outputBlocksOf(f.image), before);
    }

    // Through the menu: cancelled changes nothing; applied, the bands are set
    // as the preview showed and the pages refresh once.
    void importThroughTheMenu()
    {
        const QString path = writeFile(m_files, QStringLiteral("seat.txt"),
                                       "Preamp: -2 dB\nFilter 1: ON PK Fc 1000 Hz Gain -4 dB Q 1.41\n");
        PageFixture f;
        EQForm page(f.context);
        const QByteArray before = outputBlocksOf(f.image);
        f.window.dialogs.nextOpen = path;

        whenModal(&page, [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        page.roomEqButton()->importFilters();
        QCOMPARE(outputBlocksOf(f.image), before);
        QCOMPARE(f.window.refreshes, 0);

        roomeq::Mapping shown;
        whenModal(&page, [&shown](QWidget* modal) {
            auto* dialog = qobject_cast<FilterImportDlg*>(modal);
            QVERIFY(dialog);
            shown = dialog->mapping();
            QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        });
        page.roomEqButton()->importFilters();
        QCOMPARE(shown.mapped.size(), 1);
        QCOMPARE(f.image.output(0).bandGain(0), shown.mapped[0].to.gainCode);
        QCOMPARE(f.image.output(0).bandFrequency(0), shown.mapped[0].to.frequency);
        QCOMPARE(f.image.output(0).bandWidth(0), shown.mapped[0].to.widthCode);
        QCOMPARE(f.image.output(0).channelGain(), 580);
        QCOMPARE(f.window.refreshes, 1);
    }

    // A locked tuning takes no import and no fit: the user is told, no dialog opens.
    void lockedTuningRefusesChanges()
    {
        PageFixture f;
        EQForm page(f.context);
        f.dataLock.lock("123456");
        const QByteArray before = outputBlocksOf(f.image);
        f.window.dialogs.nextOpen = writeFile(m_files, QStringLiteral("l.txt"), "Filter: ON PK Fc 1 kHz\n");
        const int shown = QMsgBox::shownCount();
        QMsgBox::setNextAnswer(QMsgBox::Next);
        page.roomEqButton()->importFilters();
        QCOMPARE(QMsgBox::shownCount(), shown + 1);
        QCOMPARE(outputBlocksOf(f.image), before);
    }

    void exportFormats_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("APO") << 0 << int(roomeq::ExportFormat::Apo) << QStringLiteral("Preamp:");
        QTest::newRow("filter settings")
            << 1 << int(roomeq::ExportFormat::FilterSettings) << QStringLiteral("Filter Settings file");
        QTest::newRow("biquads") << 2 << int(roomeq::ExportFormat::Biquads) << QStringLiteral("biquad1,");
    }

    // What is shown, copied and saved is the export of the output in the chosen format.
    void exportFormats()
    {
        QFETCH(int, index);
        QFETCH(int, format);
        QFETCH(QString, firstLine);
        PageFixture f;
        f.image.output(3).setBandGain(7, 640);
        FilterExportDlg dialog(f.image, 3, f.window.dialogs);
        dialog.formatBox()->setCurrentIndex(index);
        const QString expected =
            roomeq::exportText(f.image, 3, roomeq::ExportFormat(format), QStringLiteral("CH-4"));
        QCOMPARE(dialog.findChild<QPlainTextEdit*>(QStringLiteral("QText_Export"))->toPlainText(), expected);
        QVERIFY2(expected.startsWith(firstLine), qPrintable(expected));

        f.window.dialogs.nextSave = m_files.filePath(QStringLiteral("export-%1.txt").arg(index));
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
        QFile saved(f.window.dialogs.nextSave);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saved.readAll()), expected);
    }

    // A file that cannot be written is reported in the dialog, and an existing one keeps its bytes.
    void exportSaveFailure()
    {
        PageFixture f;
        FilterExportDlg dialog(f.image, 0, f.window.dialogs);
        f.window.dialogs.nextSave = m_files.filePath(QStringLiteral("no-such-folder/out.txt"));
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
        QVERIFY(!QFile::exists(f.window.dialogs.nextSave));
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("QLabel_ExportStatus"))
                    ->text()
                    .contains(QStringLiteral("out.txt")));
    }

    // The fit runs away from the GUI thread; the preview follows the latest
    // limits, never boosts beyond them and brings the result nearer the target.
    void fitPreviewFollowsTheLimits()
    {
        PageFixture f;
        roomeq::MeasurementParse parsed = roomeq::parseMeasurement(peakyMeasurement());
        QVERIFY(parsed.ok());
        const roomeq::GridCurve measured = roomeq::normalised(roomeq::resampleToGrid(parsed.measurement));
        f.image.output(0).setHighPassFrequency(20); // a full-range output
        EqFitDlg dialog(f.image, 0, measured, f.window.dialogs);
        QSignalSpy ready(&dialog, &EqFitDlg::previewReady);
        // A fit takes milliseconds; a machine busy building may hold the worker for seconds.
        QVERIFY(ready.wait(FitWaitMs));
        QVERIFY(dialog.applyButton()->isEnabled());
        const double firstError = dialog.fitted().rmsError;
        QVERIFY2(firstError < 1.0, qPrintable(QString::number(firstError)));

        // Several changes while a fit runs: the preview ends on the last ones.
        dialog.boostBox()->setValue(0.0);
        dialog.bandsBox()->setValue(2);
        dialog.lowBox()->setValue(60);
        QVERIFY(ready.wait(FitWaitMs));
        QTRY_VERIFY(!dialog.isFitting());
        QCOMPARE(dialog.request().bandCount, 2);
        QCOMPARE(dialog.request().maxBoostDb, 0.0);
        QCOMPARE(dialog.request().lowHz, 60.0);
        QVERIFY(dialog.fitted().usedBands <= 2);
        for (const roomeq::BandCode& band : dialog.fitted().bands)
            QVERIFY(band.gainCode <= out::FlatGain);

        // An empty range cannot be fitted or applied.
        dialog.lowBox()->setValue(5000);
        dialog.highBox()->setValue(4000);
        QVERIFY(!dialog.applyButton()->isEnabled());
        QVERIFY(dialog.statusLabel()->text().contains(QStringLiteral("频率范围")));
    }

    // Applied from the menu, the fitted bands are the output's bands; without
    // a measurement the entry is not offered.
    void fitThroughTheMenu()
    {
        const QString path = writeFile(m_files, QStringLiteral("peaky.txt"), peakyMeasurement());
        PageFixture f;
        f.selection.setCurrentChannel(1);
        EQForm page(f.context);
        QAction* fit = page.roomEqButton()->menu()->findChild<QAction*>(QStringLiteral("Act_FitToTarget"));
        QVERIFY(!fit->isEnabled());
        f.window.dialogs.nextOpen = path;
        page.roomEqButton()->loadMeasurement();
        QVERIFY(fit->isEnabled());

        roomeq::BandCodes fitted{};
        whenModal(&page, [&fitted](QWidget* modal) {
            auto* dialog = qobject_cast<EqFitDlg*>(modal);
            QVERIFY(dialog);
            // A failed check closes the dialog, so the test ends instead of waiting on it.
            struct RejectUnlessApplied
            {
                QDialog* dialog;
                bool applied = false;
                ~RejectUnlessApplied()
                {
                    if (!applied)
                        dialog->reject();
                }
            } guard{dialog};
            // The fit began when the dialog opened, perhaps before this runs.
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->isFitting() && dialog->applyButton()->isEnabled(), FitWaitMs);
            fitted = dialog->fitted().bands;
            guard.applied = true;
            QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        });
        page.roomEqButton()->fitToTarget();
        QCOMPARE(roomeq::readBands(f.image, 1), fitted);
        QCOMPARE(f.window.refreshes, 1);
        roomeq::forgetMeasurement(1);
    }

    // A press on the measurement line that misses every handle drags it up or
    // down in 0.1 dB steps; the offset is kept with the measurement.
    void measurementDraggedUpAndDown()
    {
        const QString path =
            writeFile(m_files, QStringLiteral("flat.csv"), "frequency,dB\n20,75\n20000,75\n");
        PageFixture f;
        f.selection.setCurrentChannel(4);
        {
            EQForm page(f.context);
            page.resize(1280, 730);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            f.window.dialogs.nextOpen = path;
            page.roomEqButton()->loadMeasurement();
            CCFStatic* curve = page.curve();
            // The flat measurement lies at 0 dB; at 45 Hz it lies between the
            // flat bands' handles at 40 and 50 Hz.
            const EQFilter& plot = curve->filter();
            const QPointF on(plot.curveXs()[28], plot.curveY(0.0));
            QVERIFY(curve->onMeasurement(on));
            const QPointF off(on.x(), plot.curveY(-6.0));
            QVERIFY(!curve->onMeasurement(off));

            QSignalSpy dragged(curve, &CCFStatic::measurementOffsetChanged);
            const double perDb = plot.curveY(0.0) - plot.curveY(1.0);
            QTest::mousePress(curve, Qt::LeftButton, {}, on.toPoint());
            QMouseEvent move(QEvent::MouseMove, on - QPointF(0, 3 * perDb), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(curve, &move);
            QTest::mouseRelease(curve, Qt::LeftButton, {}, (on - QPointF(0, 3 * perDb)).toPoint());
            QCOMPARE(dragged.count(), 1);
            QVERIFY(std::abs(curve->measurementOffset() - 3.0) < 0.15);
            QCOMPARE(std::round(curve->measurementOffset() * 10) / 10, curve->measurementOffset());
        }
        const std::optional<roomeq::StoredMeasurement> stored = roomeq::storedMeasurement(4);
        QVERIFY(stored);
        QVERIFY(std::abs(stored->offsetDb - 3.0) < 0.15);
        roomeq::forgetMeasurement(4);
    }

private:
    QTemporaryDir m_settings;
    QTemporaryDir m_files;
};

QTEST_MAIN(TestRoomEqDialogs)
#include "test_roomeqdialogs.moc"
