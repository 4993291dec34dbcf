/*
 * Qt Test cases drive PresetFileActions, which loads single-preset (.jssh) and whole-machine
 * (.jsah) files into a ParameterImage and saves them from it. Fakes stand in for its surroundings:
 * FakeDialogs answers every file dialog and records what it was asked, FakeHost or AskingHost
 * plays the window, RecordingSink collects notices, and PendingOperations flags show which
 * transfers were queued. initTestCase writes the sample files once into a temporary directory that
 * also holds the home folder and the settings store. init resets every fake and the image before
 * each case and then rebuilds the actions, because the remembered folder is read only when they
 * are built.
 */
#include "PresetFixtures.h"

#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PresetFileActions.h"
#include "PresetFileDialogs.h"
#include "PresetHost.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

using namespace vqd;
using namespace fixtures;
using Copy = ParameterImage::Copy;

namespace {
// Every dialog returns `answer`, and its caption, directory and filter are appended to `asked`.
// The default empty answer is what cancelledDialogsChangeNothing uses for a cancelled dialog.
class FakeDialogs : public PresetFileDialogs
{
public:
    QString openFileName(const QString& caption, const QString& directory, const QString& filter) override
    {
        asked << QStringList{caption, directory, filter};
        return answer;
    }
    // Saving goes through openFileName, so open and save dialogs share one answer and one record.
    // Indices into `asked` therefore count both kinds, in call order.
    QString saveFileName(const QString& caption, const QString& directory, const QString& filter) override
    {
        return openFileName(caption, directory, filter);
    }
    QString answer;
    QList<QStringList> asked;
};

// This is the store where the actions keep Preset_Path. Because initTestCase points the native
// user scope at the temporary directory, clearing it here never touches the real user settings.
QSettings presetSettings()
{
    return QSettings("NV VQD-R260", "PC_File");
}

// A window that asks about a whole-machine load and runs it later, once the
// processor's slots are read.
class AskingHost : public FakeHost
{
public:
    // The load is kept instead of run and the question is recorded. A test calls `held` itself
    // later, standing in for the window loading once the slots are read.
    bool replaceWholeMachine(const QString& question, std::function<bool()> load) override
    {
        questions << question;
        held = std::move(load);
        return true;
    }
    QStringList questions;
    std::function<bool()> held;
};

// Slot 3's twelve output blocks and the current program's, end to end.
QByteArray tuningOf(const ParameterImage& image)
{
    // One lock covers both copies, so the two areas come from the same state. The result is group
    // 0's bytes from MusicBlockOffset to the group's end, followed by group 3's.
    const ImageLock lock(image);
    return area(image.groupBytes(lock, 0) + layout::MusicBlockOffset, layout::GroupSize - layout::MusicBlockOffset) +
           area(image.groupBytes(lock, 3) + layout::MusicBlockOffset, layout::GroupSize - layout::MusicBlockOffset);
}
} // namespace

class TestPresetFileActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void currentNameFromFileName_data();
    void currentNameFromFileName();
    void openSinglePreset_data();
    void openSinglePreset();
    void openWholeMachineFile_data();
    void openWholeMachineFile();
    void wholeMachineFileLoadedLater();
    void saveSinglePreset();
    void saveWholeMachineFileAfterSlotsArrive();
    void cancelledDialogsChangeNothing();
    void rememberedFolder();

private:
    PresetFileActions* makeActions();

    QTemporaryDir m_dir;
    // m_image is what the actions load into and save from. m_source is what the sample files are
    // written from.
    ParameterImage m_image;
    ParameterImage m_source;
    PendingOperations m_pending;
    FakeHost m_host;
    FakeDialogs m_dialogs;
    RecordingSink m_sink;
    std::unique_ptr<PresetFileActions> m_actions;
};

void TestPresetFileActions::initTestCase()
{
    // HOME is set after test mode is enabled, so the documents folder resolves to home/Documents
    // inside m_dir, as the expected dialog directories show.
    QStandardPaths::setTestModeEnabled(true);
    // The dialogs start in the documents folder, under this home.
    qputenv("HOME", m_dir.filePath("home").toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("settings"));
    m_source.initialise();
    scribble(m_source, 3);
    PresetDocument writer(m_source);
    // The second argument chooses the kind of file: true writes a single-preset file, false a
    // whole-machine one.
    QVERIFY(writer.write(m_dir.filePath("Rock Hall.jssh"), true));
    QVERIFY(writer.write(m_dir.filePath("Club.jsah"), false));
    // Text that is no preset, under each extension, so that each open path has a file to refuse.
    QVERIFY(writeBytes(m_dir.filePath("broken.jssh"), "not a preset"));
    QVERIFY(writeBytes(m_dir.filePath("broken.jsah"), "not a preset"));
}

void TestPresetFileActions::init()
{
    // The store is cleared before the actions are rebuilt at the end, because they read
    // Preset_Path when they are built.
    presetSettings().clear();
    m_image.initialise();
    m_image.commitSystem();
    m_pending.clear();
    // The fakes are reset in place. The new actions are built over these same members.
    m_host = FakeHost();
    m_dialogs = FakeDialogs();
    m_sink.notices.clear();
    m_actions.reset(makeActions());
}

PresetFileActions* TestPresetFileActions::makeActions()
{
    return new PresetFileActions(m_image, m_pending, m_host, &m_sink, &m_dialogs);
}

void TestPresetFileActions::currentNameFromFileName_data()
{
    // The program name may hold at most 13 GBK bytes, and a character that would cross that limit
    // is dropped whole. For example, "两分频音质A测试名" gives 10 bytes for the first five characters, A
    // makes 11 and 测 makes 13, so the name is cut after 测. "两分频音质AB测试" reaches 12 after B, and 测
    // would make 14, so the name ends at B.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("name");

    QTest::addRow("connected") << "Rock Hall.jssh" << true << "Rock Hall";
    QTest::addRow("not connected keeps the name") << "Rock Hall.jssh" << false << "Before";
    QTest::addRow("13 bytes kept whole") << "ABCDEFGHIJKLM.jssh" << true << "ABCDEFGHIJKLM";
    QTest::addRow("14 bytes cut to 13") << "ABCDEFGHIJKLMN.jssh" << true << "ABCDEFGHIJKLM";
    QTest::addRow("Chinese, 12 bytes") << "三分频爵士1号.jssh" << true << "三分频爵士1号";
    QTest::addRow("Chinese, cut to 13 bytes") << "两分频音质A测试名.jssh" << true << "两分频音质A测";
    QTest::addRow("Chinese, cut inside a character") << "两分频音质AB测试.jssh" << true << "两分频音质AB";
    // Only the last extension is stripped from the file name.
    QTest::addRow("only the last extension goes") << "car.jssh.jssh" << true << "car.jssh";
}

void TestPresetFileActions::currentNameFromFileName()
{
    const ImageLock lock(m_image);
    QFETCH(QString, file);
    QFETCH(bool, connected);
    QFETCH(QString, name);

    // The first copy fails until named/ exists, hence the mkpath and retry. In later rows the
    // target may already be there, and QFile::copy does not overwrite, so the existence check is
    // what passes.
    QVERIFY(QFile::copy(m_dir.filePath("Rock Hall.jssh"), m_dir.filePath("named/") + file) ||
            (QDir().mkpath(m_dir.filePath("named")) &&
             QFile::copy(m_dir.filePath("Rock Hall.jssh"), m_dir.filePath("named/") + file)) ||
            QFile::exists(m_dir.filePath("named/") + file));
    // Preset 4 is set in both the working and shadow copies, so the connected rows can show both
    // being reset to 0.
    m_host.connected = connected;
    m_image.system().setCurrentPreset(4);
    m_image.system(Copy::Shadow).setCurrentPreset(4);
    // Loading replaces the name with the file's; the rule then renames it only while connected.
    m_source.setGroupName(0, "Before");
    // The file is overwritten to carry "Before" as its program name. After loading, the name stays
    // "Before" unless the connected rename replaces it with the file's name.
    PresetDocument(m_source).write(m_dir.filePath("named/") + file, true);

    QSignalSpy renamed(m_actions.get(), &PresetFileActions::updateEffName);
    QVERIFY(m_actions->openSinglePreset(m_dir.filePath("named/") + file));
    QCOMPARE(m_image.groupName(0), name);
    // Byte 13 of group 0 must be zero, which holds the name to at most 13 bytes.
    QCOMPARE(m_image.groupBytes(lock, 0)[13], quint8(0));
    QVERIFY(QTextCodec::codecForName("GBK")->fromUnicode(m_image.groupName(0)).size() <= 13);
    QCOMPARE(renamed.count(), connected ? 1 : 0);
    QCOMPARE(bool(m_pending.nameSend), connected);
    QCOMPARE(m_image.system().currentPreset(), connected ? 0 : 4);
    QCOMPARE(m_image.system(Copy::Shadow).currentPreset(), connected ? 0 : 4);
    // The name is cleared so that later rows and cases writing from m_source do not carry
    // "Before".
    m_source.setGroupName(0, QString());
}

void TestPresetFileActions::openSinglePreset_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("ok");
    QTest::addRow("connected") << true << "Rock Hall.jssh" << true;
    QTest::addRow("not connected") << false << "Rock Hall.jssh" << true;
    QTest::addRow("refused, connected") << true << "broken.jssh" << false;
    // The single-preset open refuses a whole-machine file even while connected.
    QTest::addRow("whole-machine file") << true << "Club.jsah" << false;
}

void TestPresetFileActions::openSinglePreset()
{
    const ImageLock lock(m_image);
    const ImageLock sourceLock(m_source);
    QFETCH(bool, connected);
    QFETCH(QString, file);
    QFETCH(bool, ok);
    m_host.connected = connected;

    QCOMPARE(m_actions->openSinglePreset(m_dir.filePath(file)), ok);
    // The transfer hold and the single-preset download are queued only when the load succeeded and
    // the processor is connected.
    QCOMPARE(bool(m_pending.presetTransferHold), ok && connected);
    QCOMPARE(bool(m_pending.singlePresetDownload), ok && connected);
    QVERIFY(!m_pending.wholeMachineDownload);
    // On success there is one EQ reset and one refresh with false. No hold-off is ever requested
    // on this path.
    QCOMPARE(m_host.eqResets, ok ? 1 : 0);
    QCOMPARE(m_host.refreshes, ok ? QList<bool>{false} : QList<bool>());
    QVERIFY(m_host.holdOffs.isEmpty());
    // A successful load copies the first 296 bytes of output 7 from the file exactly.
    if (ok)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(m_image.outputBytes(lock, 7)), 296),
                 QByteArray(reinterpret_cast<const char*>(m_source.outputBytes(sourceLock, 7)), 296));
}

void TestPresetFileActions::openWholeMachineFile_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("ok");
    QTest::addRow("connected") << true << "Club.jsah" << true;
    // Unlike the single-preset open, the download is queued even without a connection.
    QTest::addRow("not connected still asks for the download") << false << "Club.jsah" << true;
    QTest::addRow("refused") << true << "broken.jsah" << false;
    QTest::addRow("single-preset file") << false << "Rock Hall.jssh" << false;
}

void TestPresetFileActions::openWholeMachineFile()
{
    QFETCH(bool, connected);
    QFETCH(QString, file);
    QFETCH(bool, ok);
    m_host.connected = connected;

    QCOMPARE(m_actions->openAllPreset(m_dir.filePath(file)), ok);
    // The 3000 hold-off is requested on every row, including the refused ones.
    QCOMPARE(m_host.holdOffs, QList<int>{3000});
    QCOMPARE(bool(m_pending.presetTransferHold), ok);
    QCOMPARE(bool(m_pending.wholeMachineDownload), ok);
    QVERIFY(!m_pending.singlePresetDownload);
    QCOMPARE(m_host.eqResets, ok ? 1 : 0);
    // The program takes the file's base name. This is checked only for the connected row.
    if (ok && connected)
        QCOMPARE(m_image.groupName(0), QString("Club"));
}

// The window may run the load once it has read the processor's slots: the
// bytes loaded then are the ones checked before it asked (a caller's
// preloaded ones included), whatever the file holds by then. A file that
// would be refused is refused at once, without a question.
void TestPresetFileActions::wholeMachineFileLoadedLater()
{
    AskingHost host;
    // No dialog is used here, so no dialogs are passed.
    PresetFileActions actions(m_image, m_pending, host, &m_sink, nullptr);
    QVERIFY(!actions.openAllPreset(m_dir.filePath("broken.jsah")));
    QVERIFY(host.questions.isEmpty());
    QCOMPARE(m_sink.texts(), QStringList{translatedText(PresetMessage::FileUnreadable)});

    // The tuning before the load is recorded so the test can show that asking the question changes
    // nothing.
    const QByteArray before = tuningOf(m_image);
    const QString later = m_dir.filePath("Later.jsah");
    QVERIFY(PresetDocument(m_source).write(later, false));
    QVERIFY(actions.openAllPreset(later));
    QCOMPARE(host.questions.size(), 1);
    QVERIFY(host.questions[0].contains("Later.jsah"));
    QCOMPARE(tuningOf(m_image), before);
    // The file is overwritten between the question and the load. The held load must still use the
    // bytes checked earlier.
    QVERIFY(writeBytes(later, "rewritten meanwhile"));
    // Running the held load applies the source's tuning and queues the whole-machine download.
    QVERIFY(host.held());
    QCOMPARE(tuningOf(m_image), tuningOf(m_source));
    QVERIFY(m_pending.wholeMachineDownload);

    m_image.initialise();
    const QString pushed = m_dir.filePath("Pushed.jsah");
    QVERIFY(writeBytes(pushed, "not what was checked"));
    ParameterImage checked;
    checked.initialise();
    scribble(checked, 9);
    QVERIFY(PresetDocument(checked).write(m_dir.filePath("Checked.jsah"), false));
    // Checked.jsah's bytes are preloaded under the Pushed path. Pushed itself holds garbage, yet
    // the load succeeds with the checked bytes.
    actions.document().preload(pushed, readPresetFile(m_dir.filePath("Checked.jsah")));
    QVERIFY(actions.openAllPreset(pushed));
    QVERIFY(host.held());
    QCOMPARE(tuningOf(m_image), tuningOf(checked));
}

void TestPresetFileActions::saveSinglePreset()
{
    m_dialogs.answer = m_dir.filePath("out/Mine.jssh");
    // The folder must exist for the first save to succeed.
    QDir().mkpath(m_dir.filePath("out"));
    m_actions->OnSaveSiglePreset();
    QCOMPARE(m_dialogs.asked.size(), 1);
    // The first save starts in the documents folder with a default file name and the single-preset
    // filter.
    QCOMPARE(m_dialogs.asked[0],
             QStringList({"另存为电脑上场景文件", m_dir.filePath("home/Documents/自定义.jssh"),
                          "Config Files (*.jssh)"}));
    QCOMPARE(m_sink.texts(), QStringList{"保存场景成功"});
    QCOMPARE(m_sink.notices[0].detail, m_dir.filePath("out/Mine.jssh"));
    QCOMPARE(m_sink.notices[0].type, msgbox::Tip);
    QCOMPARE(m_sink.notices[0].buttonLayout, msgbox::Ok);
    // Saving renames the program after the saved file's base name and remembers the file's folder.
    QCOMPARE(m_image.groupName(0), QString("Mine"));
    QCOMPARE(presetSettings().value("Preset_Path").toString(), m_dir.filePath("out"));
    ParameterImage check;
    check.initialise();
    // The saved file reads back as a single preset.
    QVERIFY(PresetDocument(check).read(m_dir.filePath("out/Mine.jssh"), true));

    m_sink.notices.clear();
    m_dialogs.answer = m_dir.filePath("missing/Other.jssh");
    m_actions->OnSaveSiglePreset();
    // The second dialog starts at the last saved file.
    QCOMPARE(m_dialogs.asked[1][1], m_dir.filePath("out/Mine.jssh"));
    // The failure names the file and says why.
    QCOMPARE(m_sink.texts(), QStringList{"另存为电脑上场景保存错误\n" + m_dir.filePath("missing/Other.jssh") +
                                         ": cannot write: no such file or directory"});
    QCOMPARE(m_sink.notices[0].type, msgbox::Error);
    // A failed save keeps the program name.
    QCOMPARE(m_image.groupName(0), QString("Mine"));

    // A name typed without the extension gets it, and the program keeps the whole name.
    m_sink.notices.clear();
    // This is worked through as "Studio": the file is written as Studio.jssh and the program is
    // named "Studio".
    m_dialogs.answer = m_dir.filePath("out/Studio");
    m_actions->OnSaveSiglePreset();
    QCOMPARE(m_sink.texts(), QStringList{"保存场景成功"});
    QVERIFY(QFile::exists(m_dir.filePath("out/Studio.jssh")));
    QCOMPARE(m_image.groupName(0), QString("Studio"));
}

void TestPresetFileActions::saveWholeMachineFileAfterSlotsArrive()
{
    m_dialogs.answer = m_dir.filePath("All Six.jsah");
    // The dialog only asks and requests a read of every slot. The file is not written yet, but its
    // folder is already remembered.
    m_actions->OnSaveAllPreset();
    QCOMPARE(m_dialogs.asked[0], QStringList({"保存整机场景", m_dir.filePath("home/Documents/自定义.jsah"),
                                              "Config Files (*.jsah)"}));
    QVERIFY(m_pending.readAllSlots);
    QVERIFY(!QFile::exists(m_dialogs.answer));
    QCOMPARE(presetSettings().value("Preset_Path").toString(), m_dir.path());

    // Slot 3 is renamed after the question, so the test shows that SaveAllPresetFile writes the
    // image as it is when it runs.
    m_image.setGroupName(3, "Slot three");
    QVERIFY(m_actions->SaveAllPresetFile());
    QCOMPARE(m_sink.texts(), QStringList{"保存整机场景成功"});
    QCOMPARE(m_image.groupName(0), QString("All Six"));
    ParameterImage check;
    check.initialise();
    QVERIFY(PresetDocument(check).read(m_dialogs.answer, false));
    QCOMPARE(check.groupName(3), QString("Slot three"));

    // A name typed without the extension gets .jsah added, and the program takes that name.
    m_dialogs.answer = m_dir.filePath("Garage");
    m_actions->OnSaveAllPreset();
    QVERIFY(m_actions->SaveAllPresetFile());
    QVERIFY(QFile::exists(m_dir.filePath("Garage.jsah")));
    QCOMPARE(m_image.groupName(0), QString("Garage"));
}

void TestPresetFileActions::cancelledDialogsChangeNothing()
{
    // FakeDialogs was reset in init, so all four dialogs return the empty answer.
    const QByteArray before = snapshot(m_image);
    m_actions->OnOpenSiglePreset();
    m_actions->OnOpenAllPreset();
    m_actions->OnSaveSiglePreset();
    m_actions->OnSaveAllPreset();
    QCOMPARE(m_dialogs.asked.size(), 4);
    QCOMPARE(m_dialogs.asked[0][0], QString("加载电脑上场景文件"));
    QCOMPARE(m_dialogs.asked[1],
             QStringList({"加载整机场景", m_dir.filePath("home/Documents"), "Config Files (*.jsah)"}));
    QCOMPARE(snapshot(m_image), before);
    QVERIFY(!m_pending.readAllSlots && !m_pending.presetTransferHold && !m_pending.nameSend);
    QVERIFY(m_host.holdOffs.isEmpty());
    QVERIFY(m_sink.notices.isEmpty());
    // A cancelled dialog remembers no folder.
    QVERIFY(!presetSettings().contains("Preset_Path"));
}

void TestPresetFileActions::rememberedFolder()
{
    // When the remembered folder does not exist, the dialog directory falls back to the documents
    // folder.
    presetSettings().setValue("Preset_Path", m_dir.filePath("gone"));
    m_actions.reset(makeActions());
    QCOMPARE(m_actions->dialogDirectory(), m_dir.filePath("home/Documents"));

    presetSettings().setValue("Preset_Path", m_dir.path());
    m_actions.reset(makeActions());
    // Read once when built: a later change of the store is not seen.
    presetSettings().setValue("Preset_Path", "/tmp");
    m_actions->OnOpenSiglePreset();
    QCOMPARE(m_dialogs.asked.last()[1], m_dir.path());

    // Loading does not move the remembered folder.
    QVERIFY(m_actions->openSinglePreset(m_dir.filePath("Rock Hall.jssh")));
    // presetDirectory still reports the folder read when the actions were built.
    QCOMPARE(m_actions->presetDirectory(), m_dir.path());
}

QTEST_GUILESS_MAIN(TestPresetFileActions)
#include "test_presetfileactions.moc"
