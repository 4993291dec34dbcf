// Loads that rewrite the whole processor (a factory system preset, a
// whole-machine file) in the tuner, against a simulated processor. They
// replace its six stored slots too: the warning names what they replace, the
// automatic snapshot and the undo bring the slots back byte for byte, and a
// link lost while the slots are read first loads nothing.
#include "ImageBytes.h"
#include "Language.h"
#include "PresetDocument.h"
#include "SnapshotStore.h"
#include "TunerFixture.h"
#include "WholeMachineActions.h"

#include <QTemporaryDir>

using namespace tunertest;

namespace {

enum Load
{
    TwoWay,
    ThreeWay,
    File
};

// The processor's six slots, end to end, as it keeps them.
QByteArray slotsOf(SimProcessor& sim)
{
    QByteArray stored;
    for (int slot = 1; slot <= 6; ++slot)
        stored += sim.group(slot);
    return stored;
}

QByteArray programOf(SimProcessor& sim)
{
    QByteArray blocks;
    for (int channel = 0; channel < 12; ++channel)
        blocks += sim.outputBlock(channel);
    return blocks;
}

void clearSnapshots(TunerFixture& tuner)
{
    for (const Snapshot& s : tuner.window->snapshots().list())
        tuner.window->snapshots().remove(s);
}

} // namespace

class TestWholeMachine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        isolateSettings();
        QVERIFY(m_files.isValid());
        // A whole-machine file that differs from the processor in its program
        // and in every slot: a delay on output 6 throughout, a slot of its own.
        ParameterImage club;
        club.initialise();
        {
            const ImageLock lock(club);
            club.outputBytes(lock, 5)[out::Delay] = 96;
            for (int slot = 1; slot <= 6; ++slot)
                std::memcpy(club.groupBytes(lock, slot) + layout::MusicBlockOffset,
                            club.groupBytes(lock, 0) + layout::MusicBlockOffset,
                            layout::GroupSize - layout::MusicBlockOffset);
        }
        QVERIFY(club.setGroupName(3, QStringLiteral("Club slot")));
        m_club = m_files.filePath(QStringLiteral("Club.jsah"));
        QVERIFY(PresetDocument(club).write(m_club, false));
    }
    void init()
    {
        QMsgBox::clearNextAnswers();
        QVERIFY(Language::instance().setLanguage(Language::Chinese));
    }
    void cleanupTestCase() { Language::instance().setLanguage(Language::Chinese); }

    // The installer's case: a slot stored, then a factory preset or a
    // whole-machine file, then "Restore" or Ctrl+Z: the six slots are on the
    // processor again as they were, and so is the current program.
    void slotsComeBack_data()
    {
        QTest::addColumn<int>("load");
        QTest::addColumn<bool>("undo");
        const std::pair<Load, const char*> loads[] = {
            {TwoWay, "factory two-way"}, {ThreeWay, "factory three-way"}, {File, "whole-machine file"}};
        for (const auto& load : loads) {
            QTest::addRow("%s, restored", load.second) << int(load.first) << false;
            QTest::addRow("%s, undone", load.second) << int(load.first) << true;
        }
    }
    void slotsComeBack()
    {
        QFETCH(int, load);
        QFETCH(bool, undo);
        TunerFixture tuner;
        fillSlot(tuner.sim(), 5, "Other", 10);
        QVERIFY(tuner.showActive());
        QVERIFY(tuner.connect());
        QVERIFY(tuner.waitIdle());
        clearSnapshots(tuner);
        storeNamedSlot(tuner);
        const QByteArray slotsBefore = slotsOf(tuner.sim());
        const QByteArray program = programOf(tuner.sim());

        if (load == File)
            openWholeMachineFile(tuner, m_club);
        else
            loadFactoryPreset(tuner, load == TwoWay ? 1 : 2);
        QVERIFY(tuner.waitIdle());
        QVERIFY(slotsOf(tuner.sim()) != slotsBefore);
        const QVector<Snapshot> kept = tuner.window->snapshots().list();
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept[0].wholeMachine);

        if (undo)
            pressShortcut(tuner, Qt::Key_Z);
        else
            restoreNewestSnapshot(tuner);
        QVERIFY(tuner.waitIdle());
        QCOMPARE(slotsOf(tuner.sim()), slotsBefore);
        QCOMPARE(programOf(tuner.sim()), program);
        QCOMPARE(int(tuner.sim().systemRecord().at(sys::CurrentPreset)), StoredSlot);
        QCOMPARE(presetPanel(tuner)->slotButton(StoredSlot)->text(), storedSlotName());
        QCOMPARE(tuner.window->presetNameLabel()->text(), QStringLiteral("当前音效：") + storedSlotName());
    }

    // The warning lists the current program and every stored slot by its
    // number and name, in the interface language; "no" leaves the processor,
    // the tool and the snapshots as they were.
    void warningNamesWhatIsReplaced_data()
    {
        QTest::addColumn<int>("load");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("notListed");
        const QStringList chinese{QStringLiteral("当前音效：GTI 3way+Sub"), QStringLiteral("预置2：GTI 3way+Sub"),
                                  QStringLiteral("预置5：Other")};
        QTest::addRow("factory preset") << int(ThreeWay) << int(Language::Chinese) << chinese
                                        << QStringLiteral("预置1");
        QTest::addRow("whole-machine file") << int(File) << int(Language::Chinese)
                                            << (QStringList(chinese) << QStringLiteral("Club.jsah"))
                                            << QStringLiteral("预置1");
        QTest::addRow("factory preset, English")
            << int(TwoWay) << int(Language::English)
            << QStringList{QStringLiteral("Current program: GTI 3way+Sub"), QStringLiteral("Preset 2: GTI 3way+Sub"),
                           QStringLiteral("Preset 5: Other")}
            << QStringLiteral("Preset 1");
        QTest::addRow("factory preset, Japanese")
            << int(TwoWay) << int(Language::Japanese)
            << QStringList{QStringLiteral("現在のプリセット：GTI 3way+Sub"),
                           QStringLiteral("プリセット2：GTI 3way+Sub"), QStringLiteral("プリセット5：Other")}
            << QStringLiteral("プリセット1");
    }
    void warningNamesWhatIsReplaced()
    {
        QFETCH(int, load);
        QFETCH(int, language);
        QFETCH(QStringList, listed);
        QFETCH(QString, notListed);
        TunerFixture tuner;
        fillSlot(tuner.sim(), 5, "Other", 10);
        QVERIFY(tuner.showActive());
        QVERIFY(tuner.connect());
        QVERIFY(tuner.waitIdle());
        clearSnapshots(tuner);
        storeNamedSlot(tuner);
        QVERIFY(Language::instance().setLanguage(language));
        tuner.clearLog();
        const QByteArray memory = tuner.sim().memory();
        const QByteArray image = outputBlocksOf(tuner.image);
        const int shown = QMsgBox::shownCount();

        if (load == File)
            openWholeMachineFile(tuner, m_club, QMsgBox::Cancel);
        else
            loadFactoryPreset(tuner, load == TwoWay ? 1 : 2, QMsgBox::Cancel);
        QVERIFY(tuner.waitIdle());
        QCOMPARE(QMsgBox::shownCount(), shown + 1);
        const QString text = QMsgBox::lastShown().text;
        for (const QString& line : listed)
            QVERIFY2(text.contains(line), qPrintable(text));
        QVERIFY2(!text.contains(notListed), qPrintable(text));

        QVERIFY(tuner.requestsBesidesStatus().isEmpty());
        QCOMPARE(tuner.sim().memory(), memory);
        QCOMPARE(outputBlocksOf(tuner.image), image);
        QVERIFY(tuner.window->snapshots().list().isEmpty());
    }

    // The slots must be read before anything replaces them. A link lost while
    // they are read loads nothing, sends nothing, keeps no snapshot that
    // lacks them, and says so; the load does not come back on the next connect.
    void linkLostWhileReadingSlots_data()
    {
        QTest::addColumn<int>("load");
        QTest::addRow("factory preset") << int(ThreeWay);
        QTest::addRow("whole-machine file") << int(File);
    }
    void linkLostWhileReadingSlots()
    {
        QFETCH(int, load);
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        QVERIFY(tuner.connect());
        QVERIFY(tuner.waitIdle());
        clearSnapshots(tuner);
        storeNamedSlot(tuner);
        tuner.clearLog();
        const QByteArray memory = tuner.sim().memory();
        const QByteArray image = outputBlocksOf(tuner.image);
        SimFaults faults;
        faults.unplugAfter = tuner.sim().requestCount() + 10;
        tuner.sim().setFaults(faults);

        // The link's word on the loss and the tool's; the warning's answer is queued with the load.
        QMsgBox::setNextAnswer(QMsgBox::Next);
        QMsgBox::setNextAnswer(QMsgBox::Next);
        if (load == File) {
            QMsgBox::setNextAnswer(QMsgBox::Next);
            QtPresetFileDialogs::setNextFileName(m_club);
            PresetFileBtn* file = tuner.window->fileButton();
            QVERIFY(clickMenuEntry(file, file->menu(), "Act_OpenAll"));
        } else {
            passStartGuard(tuner);
            chooseSystemPreset(tuner, 2, QMsgBox::Next);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!tuner.window->isConnected(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(QMsgBox::lastShown().text.contains(QStringLiteral("没有加载任何内容")), 5000);
        QCOMPARE(QMsgBox::lastShown().autoCloseMs, 0); // stays until read
        for (const QByteArray& frame : tuner.requestsBesidesStatus())
            QCOMPARE(quint8(frame.at(4)), quint8(0xA2)); // reads only
        QCOMPARE(tuner.sim().memory(), memory);
        QCOMPARE(outputBlocksOf(tuner.image), image);
        QVERIFY(tuner.window->snapshots().list().isEmpty());

        tuner.sim().setFaults(SimFaults());
        tuner.clearLog();
        tuner.transport.plugIn();
        QVERIFY(waitUntil([&] { return !tuner.window->presetNameLabel()->text().isEmpty(); }, 5000));
        QVERIFY(tuner.waitIdle());
        QCOMPARE(tuner.requestsBesidesStatus(), QVector<QByteArray>::fromList(reconnectFrames()));
        QCOMPARE(tuner.sim().memory(), memory);
    }

private:
    QTemporaryDir m_files;
    QString m_club;
};

QTEST_MAIN(TestWholeMachine)
#include "test_wholemachine.moc"
