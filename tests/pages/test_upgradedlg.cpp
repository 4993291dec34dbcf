// The firmware upgrade dialog and its progress dialog, on a fake window: what
// the user is told for each kind of file and processor, the backup before
// anything else, the choice among several processors.
#include "FirmwareFile.h"
#include "PresetFileDialogs.h"
#include "QMsgBox.h"
#include "UpgradeDlg.h"
#include "UpgradeHost.h"
#include "UpgradeProcessDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace vqd;

namespace {

// An UpgradeHost whose answers the tests set through its public fields; each call it receives is
// added to calls in order, so a test can compare the whole sequence.
class FakeHost : public UpgradeHost
{
public:
    bool connected = true;
    bool backupSucceeds = true;
    // With a single device the dialog uses index 0 without offering a menu; two devices bring up
    // the menu in severalProcessorsOfferAMenu.
    QStringList devices{QStringLiteral("dev:1")};
    QStringList calls;
    int device = -1;
    // Stays -1 until prepareUpgrade runs. The test files are "WMCU" followed by 60 bytes, and 60
    // is what arrives here, so the 4-byte header is not counted.
    int mcuBytes = -1;

    // The file the backup went to, when not the one the dialog named first.
    QString writtenInstead;

    bool isConnected() const override { return connected; }
    QString serialNumber() const override { return QStringLiteral("VQD-R260-0042"); }
    // Reports at once through done: an empty path when the backup fails, otherwise the written
    // path, which is writtenInstead if set or the one built from the serial number.
    void saveBackup(const UpgradeBackup& backup, std::function<void(const QString&)> done) override
    {
        const QString path = backup.path(serialNumber());
        calls << QStringLiteral("backup ") + path;
        done(!backupSucceeds ? QString() : writtenInstead.isEmpty() ? path : writtenInstead);
    }
    QStringList listUpgradeDevices() override
    {
        calls << QStringLiteral("list");
        return devices;
    }
    void prepareUpgrade(const FirmwareFile& file, int index) override
    {
        calls << QStringLiteral("prepare %1").arg(index);
        device = index;
        mcuBytes = file.mcu.size();
    }
};

// Gives open requests the path in next without showing a window; save requests get an empty path.
class NoDialogs : public PresetFileDialogs
{
public:
    QString next;
    QString openFileName(const QString&, const QString&, const QString&) override { return next; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

QPushButton* button(UpgradeDlg& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

class TestUpgradeDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    // Also cleared after each test, so an answer queued for a message that never came is not left
    // for a later test.
    void cleanup() { QMsgBox::clearNextAnswers(); }
    void whatTheUserIsTold_data();
    void whatTheUserIsTold();
    void backupComesFirst();
    void failedBackupStopsEverything();
    void severalProcessorsOfferAMenu();
    void browseRemembersTheFile();
    void progressCountsToTheWhole();

private:
    QString file(const char* name, const QByteArray& bytes);
    QTemporaryDir m_dir;
};

void TestUpgradeDlg::initTestCase()
{
    // Settings go to the temporary folder, so the firmware path the dialog keeps does not touch
    // the user's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    // The dialog names its backup in the documents folder: a test one, not the user's.
    QStandardPaths::setTestModeEnabled(true);
}

void TestUpgradeDlg::init()
{
    // Clears the dialog's own settings group before each test, so the path remembered in
    // browseRemembersTheFile does not reach other tests' dialogs.
    QSettings(QLatin1String(UpgradeDlg::SettingsOrganisation), QLatin1String(UpgradeDlg::SettingsApplication))
        .clear();
    QMsgBox::clearNextAnswers();
}

QString TestUpgradeDlg::file(const char* name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(QLatin1String(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

void TestUpgradeDlg::whatTheUserIsTold_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("attached");
    QTest::addColumn<QString>("message"); // empty: none, the upgrade goes on
    QTest::addColumn<QStringList>("calls");
    // The 4-byte header plus 60 bytes makes a 64-byte file.
    const QString good = file("good.bin", QByteArray("WMCU").append(60, 'm'));
    const QString bad = file("short.bin", QByteArray("WPAN12345"));
    // Never created, so opening it fails.
    const QString none = m_dir.filePath(QStringLiteral("missing.bin"));
    const QStringList listed{QStringLiteral("list")};
    QTest::addRow("no file chosen") << QString() << true << QStringLiteral("未选择固件文件") << QStringList{};
    QTest::addRow("a file that cannot be opened")
        << none << true << QStringLiteral("没有固件文件打开") << QStringList{};
    // Opening a FIFO with no writer would block the window for good.
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.bin"));
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QTest::addRow("a FIFO") << fifo << true << QStringLiteral("没有固件文件打开") << QStringList{};
    // A folder is refused with the same message as a missing file.
    QTest::addRow("a folder") << m_dir.path() << true << QStringLiteral("没有固件文件打开") << QStringList{};
    // The device list is still requested and comes back empty.
    QTest::addRow("no processor") << good << false << QStringLiteral("未连接设备") << listed;
    // The device list is still requested before this file is refused.
    QTest::addRow("a file of 9 bytes") << bad << true << QStringLiteral("固件文件错误") << listed;
    QTest::addRow("a good file") << good << true << QString()
                                 << QStringList{QStringLiteral("list"), QStringLiteral("prepare 0")};
}

void TestUpgradeDlg::whatTheUserIsTold()
{
    QFETCH(QString, path);
    QFETCH(bool, attached);
    QFETCH(QString, message);
    QFETCH(QStringList, calls);
    FakeHost host;
    // Not connected, so no backup is attempted and every expected call list starts at "list".
    host.connected = false; // no backup to take
    if (!attached)
        host.devices.clear();
    UpgradeDlg dialog(host, nullptr);
    dialog.setFirmwarePath(path);
    QSignalSpy opened(&dialog, &UpgradeDlg::openProcess);
    const int shownBefore = QMsgBox::shownCount();
    // A box is answered only when one is expected, so a row that shows none leaves nothing queued.
    if (!message.isEmpty())
        QMsgBox::setNextAnswer(QMsgBox::Next);
    QTest::mouseClick(button(dialog, "QButton_Upgrade"), Qt::LeftButton);
    QCOMPARE(host.calls, calls);
    if (message.isEmpty()) {
        QCOMPARE(opened.count(), 1);
        QCOMPARE(QMsgBox::shownCount(), shownBefore);
        QCOMPARE(host.mcuBytes, 60);
    } else {
        QCOMPARE(opened.count(), 0);
        QCOMPARE(QMsgBox::lastShown().text, message);
    }
}

void TestUpgradeDlg::backupComesFirst()
{
    FakeHost host;
    UpgradeDlg dialog(host, nullptr);
    dialog.setFirmwarePath(file("good.bin", QByteArray("WMCU").append(60, 'm')));
    // The backup box starts ticked.
    QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("QCheck_Backup"))->isChecked());
    // The path is read before the click, because the click replaces it with the file actually
    // written.
    const QString named = dialog.backupPath();
    QVERIFY2(QFileInfo(named).fileName().startsWith(QLatin1String("VQD-R260 VQD-R260-0042 before upgrade ")),
             qPrintable(named));
    // Another upgrade took that name in the same second: the dialog then names the file written.
    host.writtenInstead = QString(named).replace(QLatin1String(".jsah"), QLatin1String(" (2).jsah"));
    QTest::mouseClick(button(dialog, "QButton_Upgrade"), Qt::LeftButton);
    // The backup comes first, named as the dialog showed it, then the device list, then the
    // processor.
    QCOMPARE(host.calls, (QStringList{QStringLiteral("backup ") + named, QStringLiteral("list"),
                                      QStringLiteral("prepare 0")}));
    QCOMPARE(dialog.backupPath(), host.writtenInstead);
    // The tooltip shows the written path with native separators.
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("QLabel_BackupFile"))->toolTip(),
             QDir::toNativeSeparators(host.writtenInstead));

    // Unticked: straight to the processor.
    FakeHost unticked;
    UpgradeDlg second(unticked, nullptr);
    second.setFirmwarePath(dialog.firmwarePath());
    QTest::mouseClick(second.findChild<QCheckBox*>(QStringLiteral("QCheck_Backup")), Qt::LeftButton);
    QTest::mouseClick(button(second, "QButton_Upgrade"), Qt::LeftButton);
    // With the box unticked, no backup call comes before the device list.
    QCOMPARE(unticked.calls.first(), QStringLiteral("list"));
}

void TestUpgradeDlg::failedBackupStopsEverything()
{
    FakeHost host;
    host.backupSucceeds = false;
    UpgradeDlg dialog(host, nullptr);
    dialog.setFirmwarePath(file("good.bin", QByteArray("WMCU").append(60, 'm')));
    QSignalSpy opened(&dialog, &UpgradeDlg::openProcess);
    QMsgBox::setNextAnswer(QMsgBox::Next);
    QTest::mouseClick(button(dialog, "QButton_Upgrade"), Qt::LeftButton);
    QCOMPARE(host.calls.size(), 1); // the backup only: the link is left alone
    QCOMPARE(opened.count(), 0);
    QCOMPARE(QMsgBox::lastShown().type, int(msgbox::Error));
    // The upgrade can be started again after the error.
    QVERIFY(button(dialog, "QButton_Upgrade")->isEnabled());
}

void TestUpgradeDlg::severalProcessorsOfferAMenu()
{
    FakeHost host;
    host.connected = false;
    host.devices = QStringList{QStringLiteral("dev:a"), QStringLiteral("dev:b")};
    UpgradeDlg dialog(host, nullptr);
    dialog.setFirmwarePath(file("good.bin", QByteArray("WMCU").append(60, 'm')));
    QSignalSpy opened(&dialog, &UpgradeDlg::openProcess);
    QTest::mouseClick(button(dialog, "QButton_Upgrade"), Qt::LeftButton);
    QMenu* menu = dialog.deviceMenu();
    // The menu must be on screen before a click at an action's position can reach it.
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QStringList entries;
    for (QAction* a : menu->actions())
        entries << a->text();
    // Entries are numbered by position in the list, not named after the device strings.
    QCOMPARE(entries, (QStringList{QStringLiteral("USB1"), QStringLiteral("USB2")}));
    // A click on the second entry passes index 1 to prepareUpgrade and opens the progress dialog
    // once.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(1)).center());
    QCOMPARE(host.device, 1);
    QCOMPARE(opened.count(), 1);
}

void TestUpgradeDlg::browseRemembersTheFile()
{
    FakeHost host;
    NoDialogs dialogs;
    dialogs.next = file("chosen.bin", QByteArray("WMCU").append(60, 'm'));
    {
        UpgradeDlg dialog(host, &dialogs);
        QTest::mouseClick(button(dialog, "m_bBrowse"), Qt::LeftButton);
        QCOMPARE(dialog.firmwarePath(), dialogs.next);
    }
    UpgradeDlg again(host, &dialogs);
    QCOMPARE(again.firmwarePath(), dialogs.next);
}

void TestUpgradeDlg::progressCountsToTheWhole()
{
    UpgradeProcessDlg progress;
    progress.setTotalSteps(113);
    progress.show();
    progress.SLOT_SetHexPersent(1);
    QCOMPARE(progress.bar()->value(), 0); // a value of 1 is not shown on the bar
    // The bar shows the step number, not a percentage: step 50 of 113 reads 50.
    progress.SLOT_SetHexPersent(50);
    QCOMPARE(progress.bar()->value(), 50);
    progress.SLOT_SetHexPersent(113);
    // At step 113 of 113 the text shows the share with two decimals.
    QVERIFY(progress.text().endsWith(QLatin1String("100.00%")));
    // Neither Escape nor a close request ends it while the processor is written.
    QTest::keyClick(&progress, Qt::Key_Escape);
    progress.close();
    QVERIFY(progress.isVisible());
    // Only finish hides the dialog.
    progress.finish();
    QVERIFY(!progress.isVisible());
}

QTEST_MAIN(TestUpgradeDlg)
#include "test_upgradedlg.moc"
