// The firmware upgrade from the options menu to the end message, on the
// whole window and a simulated processor with its loader: the tuning saved to
// the PC first, then every step, then the processor left alone.
#include "FirmwareUpgrade.h"
#include "OptionsMenuBtn.h"
#include "PresetDocument.h"
#include "QMsgBox.h"
#include "SnapshotStore.h"
#include "TunerFixture.h"
#include "UpgradeDlg.h"
#include "UpgradeProcessDlg.h"

#include <QFile>
#include <QPushButton>
#include <QStandardPaths>

#include <sys/stat.h>

using namespace tunertest;

class TestFirmwareUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void upgradeAfterBackup();

private:
    QTemporaryDir m_files;
};

void TestFirmwareUpgrade::initTestCase()
{
    isolateSettings();
    QStandardPaths::setTestModeEnabled(true); // the backup goes to a test folder, not the user's documents
    QVERIFY(m_files.isValid());
}

void TestFirmwareUpgrade::upgradeAfterBackup()
{
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    QVERIFY(tuner.connect());
    QVERIFY(tuner.waitIdle());
    LinkTimings timings;
    timings.upgradeSecondMs = 50;
    timings.upgradeStartMs = 30;
    timings.upgradeRestartMs = 150;
    tuner.link().setTimings(timings);
    SimFaults faults;
    faults.restartMs = 20;
    faults.eraseMs = 10;
    tuner.sim().setFaults(faults);
    tuner.window->firmwareUpgrade()->setOpenDelayMs(10);
    // A tuning the backup must hold: an output's delay the factory image does not have.
    tuner.image.output(4).setDelay(321);
    QVERIFY(tuner.waitIdle());
    tuner.clearLog();

    const QString firmware = m_files.filePath(QStringLiteral("fw.bin"));
    {
        QFile f(firmware);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("WMCU").append(QByteArray(200, 'm')).append("WPAN").append(QByteArray(100, 'p')));
    }
    QString backup;
    whenModal(tuner.window.get(), [&](QWidget* modal) {
        auto* dialog = qobject_cast<UpgradeDlg*>(modal);
        if (!dialog)
            return;
        dialog->setFirmwarePath(firmware);
        backup = dialog->backupPath();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("QButton_Upgrade")), Qt::LeftButton);
    });
    QMsgBox::setNextAnswer(QMsgBox::Next); // the end message
    OptionsMenuBtn* options = tuner.window->optionsButton();
    QVERIFY(clickMenuEntry(options, options->menu(), "Act_Upgrade"));

    QVERIFY(waitUntil([&] { return tuner.sim().firmwareInstalls() == 1; }, 20000));
    QVERIFY(waitUntil([&] { return !tuner.window->firmwareUpgrade()->progress(); }, 5000));
    QVERIFY(waitUntil([] { return QMsgBox::pendingAnswers() == 0; }, 5000));
    QCOMPARE(QMsgBox::lastShown().text, QStringLiteral("固件更新完成"));
    QCOMPARE(QMsgBox::lastShown().type, int(msgbox::UpgradeSucceeded));
    QVERIFY(!tuner.link().isConnected());

    // The backup holds the processor's tuning, and was read before the first step.
    ParameterImage saved;
    saved.initialise();
    QVERIFY(PresetDocument(saved).read(backup, false));
    QCOMPARE(saved.output(4).delay(), 321);
    // It holds the data lock's password: its owner's alone.
    struct stat st = {};
    QVERIFY(::stat(QFile::encodeName(backup).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);
    const QVector<QByteArray> log = tuner.requestLog();
    int lastSlotRead = -1;
    int firstStep = -1;
    for (int i = 0; i < log.size(); ++i) {
        const QByteArray& f = log.at(i);
        if (quint8(f[4]) == 0xA2 && f[7] == 4 && f[6] >= 1 && f[6] <= 6)
            lastSlotRead = i;
        if (firstStep < 0 && quint8(f[4]) == 0xA1 && f[7] == 9 && quint8(f[8]) == 54)
            firstStep = i;
    }
    QVERIFY(lastSlotRead >= 0);
    QVERIFY(firstStep > lastSlotRead);
    QFile::remove(backup);

    // The tool also kept the tuning as a snapshot of its own before the first step.
    const QVector<Snapshot> snapshots = tuner.window->snapshots().list();
    QVERIFY(!snapshots.isEmpty());
    QCOMPARE(snapshots.first().note, QStringLiteral("自动：升级固件之前"));
    ParameterImage kept;
    kept.initialise();
    QVERIFY(PresetDocument(kept).read(snapshots.first().file, true));
    QCOMPARE(kept.output(4).delay(), 321);
    tuner.window->snapshots().remove(snapshots.first());
}

QTEST_MAIN(TestFirmwareUpgrade)
#include "test_firmwareupgrade.moc"
