// Snapshots kept with the tool: saved as preset files that restore the
// program byte for byte, listed newest first with their name and note,
// removed only inside their folder, and the automatic ones kept to a number.
#include "ImageBytes.h"
#include "ImageLock.h"
#include "ParameterImage.h"
#include "PresetDocument.h"
#include "SnapshotStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vqd;

namespace {

// This is the shared fake time behind testClock. init resets it before each test function, so
// every test sees the same sequence of times.
QDateTime s_now;
QDateTime testClock()
{
    // Each call is one second later than the previous one, so consecutive saves get strictly
    // increasing times and list() can order them newest first.
    s_now = s_now.addSecs(1);
    return s_now;
}

} // namespace

class TestSnapshotStore : public QObject
{
    Q_OBJECT
private slots:
    void init() { s_now = QDateTime(QDate(2026, 12, 15), QTime(9, 0)); }

    void savedListedRestoredRemoved()
    {
        QTemporaryDir dir;
        // The store's folder is a subfolder that does not exist yet, and the save below is
        // expected to succeed into it.
        SnapshotStore store(dir.filePath(QStringLiteral("snapshots")));
        store.setClock(testClock);
        ParameterImage image;
        image.initialise();
        image.output(3).setBandGain(5, 630);
        // These are the output blocks as they stand at the first save, compared byte for byte
        // after the restore.
        const QByteArray first = outputBlocksOf(image);
        Snapshot a;
        // The name holds non-ASCII text and ../ segments. The file must still land inside
        // store.folder(), and list() must give back the name unchanged.
        QVERIFY(
            store.save(image, QStringLiteral("前门/../../x"), QStringLiteral("before the sub"), false, &a));
        QVERIFY(a.file.startsWith(store.folder()));
        // The image changes after the first save, so a restore that picked up the second save
        // would not match first.
        image.output(3).setBandGain(5, 560);
        QVERIFY(store.save(image, QStringLiteral("second"), QString(), true));

        // The second save got the later clock tick, so it is listed first, and it is the automatic
        // one.
        const QVector<Snapshot> listed = store.list();
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed[0].name, QStringLiteral("second"));
        QVERIFY(listed[0].automatic);
        QCOMPARE(listed[1].name, QStringLiteral("前门/../../x"));
        QCOMPARE(listed[1].note, QStringLiteral("before the sub"));
        QCOMPARE(listed[1].taken, a.taken);

        ParameterImage restored;
        restored.initialise();
        QVERIFY(PresetDocument(restored).read(listed[1].file, true));
        QCOMPARE(outputBlocksOf(restored), first);

        // This copy of a real entry points at a file beside the store folder. remove must refuse
        // it and leave that file in place.
        Snapshot outside = listed[1];
        outside.file = dir.filePath(QStringLiteral("elsewhere.jssh"));
        QFile(outside.file).open(QIODevice::WriteOnly);
        QVERIFY(!store.remove(outside));
        QVERIFY(QFile::exists(outside.file));
        // Removing the real entry succeeds and leaves only the automatic snapshot.
        QVERIFY(store.remove(listed[1]));
        QCOMPARE(store.list().size(), 1);
    }

    // A whole-machine snapshot holds the six slots; one taken in the same
    // millisecond as a program snapshot keeps its own name and note.
    void wholeMachineBesideAProgram()
    {
        QTemporaryDir dir;
        SnapshotStore store(dir.path());
        // This clock returns the same time on every call, so both saves share one timestamp, the
        // case the comment above describes.
        store.setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 0)); });
        ParameterImage image;
        image.initialise();
        // Slot 4 gets a name and a working-copy delay, so the restore can show that the
        // whole-machine file carries that slot's data.
        QVERIFY(image.setGroupName(4, QStringLiteral("Slot four")));
        image.output(2, ParameterImage::Copy::Working, 4).setDelay(77);
        QVERIFY(store.save(image, QStringLiteral("program"), QStringLiteral("p"), true));
        Snapshot whole;
        QVERIFY(store.save(image, QStringLiteral("machine"), QStringLiteral("m"), true, &whole, nullptr, true));
        QVERIFY(whole.wholeMachine);

        const QVector<Snapshot> listed = store.list();
        QCOMPARE(listed.size(), 2);
        // Each entry's whole-machine flag and note must match the save it came from. Two files
        // with equal times therefore did not overwrite each other.
        for (const Snapshot& s : listed) {
            QCOMPARE(s.wholeMachine, s.name == QStringLiteral("machine"));
            QCOMPARE(s.note, s.wholeMachine ? QStringLiteral("m") : QStringLiteral("p"));
        }
        ParameterImage restored;
        restored.initialise();
        QVERIFY(PresetDocument(restored).read(whole.file, false));
        QCOMPARE(restored.groupName(4), QStringLiteral("Slot four"));
        QCOMPARE(restored.output(2, ParameterImage::Copy::Working, 4).delay(), 77);
    }

    // One manual save is followed by MaxAutomatic + 3 automatic ones. Pruning keeps the newest
    // MaxAutomatic automatic snapshots and never the manual one, so the list holds MaxAutomatic +
    // 1 entries. The newest is the last loop index, auto MaxAutomatic+2, and the oldest is mine.
    void automaticOnesAreKeptToANumber()
    {
        QTemporaryDir dir;
        SnapshotStore store(dir.path());
        store.setClock(testClock);
        ParameterImage image;
        image.initialise();
        QVERIFY(store.save(image, QStringLiteral("mine"), QString(), false));
        for (int i = 0; i < SnapshotStore::MaxAutomatic + 3; ++i)
            QVERIFY(store.save(image, QStringLiteral("auto %1").arg(i), QString(), true));
        const QVector<Snapshot> listed = store.list();
        QCOMPARE(listed.size(), SnapshotStore::MaxAutomatic + 1);
        QCOMPARE(listed.first().name, QStringLiteral("auto %1").arg(SnapshotStore::MaxAutomatic + 2));
        QCOMPARE(listed.last().name, QStringLiteral("mine"));
    }
};

QTEST_GUILESS_MAIN(TestSnapshotStore)
#include "test_snapshotstore.moc"
