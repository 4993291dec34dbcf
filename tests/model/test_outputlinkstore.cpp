/*
 * Tests that OutputLinkStore keeps the left/right link and the map lock per processor serial, and
 * gives them back on the next connect only while the output roles still match. Each test builds a
 * Tool, sets the EQ-page state with leave(), and passes it to remember() under a serial. It then
 * builds a fresh Tool and checks what restore() returns, and which links, lock and output bytes
 * result. Settings are redirected to a temporary directory once, and init() calls forgetAll() so
 * no entry outlives its test.
 */
#include "OutputConfiguration.h"
#include "OutputLinkStore.h"
#include "ParameterImage.h"
#include "SpeakerRoles.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vqd;

namespace {

// Two serials used only as keys for the store; their text carries no meaning here.
const QString SerialA = QStringLiteral("VQD-R260-000A");
const QString SerialB = QStringLiteral("VQD-R260-000B");

// What the user left on the EQ page before the processor went away.
enum class Left
{
    Linked,         // left/right linked, left to right (which locks the map)
    Locked,         // the map locked, nothing linked
    LinkedUnlinked, // linked, then unlinked again
};

// A tool with the factory tuning, as after a start.
struct Tool
{
    ParameterImage image;
    // The image member is declared first, so it is constructed before the configuration that is
    // built over it. The factory tuning is loaded in the constructor body, after both members
    // exist.
    OutputConfiguration configuration{image};
    Tool() { image.initialise(); }

    // Concatenates the first 296 bytes of every output block under one ImageLock, so a test can
    // compare the whole output area byte for byte before and after a restore.
    QByteArray outputs() const
    {
        const ImageLock lock(image);
        QByteArray bytes;
        for (int c = 0; c < layout::OutputCount; ++c)
            bytes.append(reinterpret_cast<const char*>(image.outputBytes(lock, c)), 296);
        return bytes;
    }
};

// Locked only sets the map lock and returns. The other two cases link left to right, and the link
// must report more than zero changes. LinkedUnlinked then resets the EQ page state, so remember()
// sees neither a link nor a lock.
void leave(Tool& tool, Left left)
{
    if (left == Left::Locked) {
        tool.configuration.setMapLocked(true);
        return;
    }
    QVERIFY(tool.configuration.applyLeftRightLink(OutputConfiguration::LinkDirection::LeftToRight) > 0);
    if (left == Left::LinkedUnlinked)
        tool.configuration.resetEqPageState();
}

} // namespace

// Both types are used as QTest columns and read back with QFETCH, so they must be registered
// metatypes.
Q_DECLARE_METATYPE(Left)
Q_DECLARE_METATYPE(OutputLinkStore::Restore)

class TestOutputLinkStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        // Points user-scope native-format settings at the temporary directory, so the store's
        // entries land there for the whole test run.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    void init() { OutputLinkStore::forgetAll(); }

    void restoreOnConnect_data();
    void restoreOnConnect();
    void twoProcessorsKeepTheirOwn();
    void entryNotWrittenByTheToolIsDropped();

private:
    QTemporaryDir m_settings;
};

void TestOutputLinkStore::restoreOnConnect_data()
{
    QTest::addColumn<Left>("left");
    QTest::addColumn<QString>("serial");    // the processor connected next
    QTest::addColumn<int>("changedOutput"); // an output it now gives another role, or -1
    QTest::addColumn<OutputLinkStore::Restore>("outcome");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("locked");

    using R = OutputLinkStore::Restore;
    QTest::addRow("same outputs: links and lock back")
        << Left::Linked << SerialA << -1 << R::Restored << true << true;
    QTest::addRow("same outputs: lock alone back")
        << Left::Locked << SerialA << -1 << R::Restored << false << true;
    QTest::addRow("unlinked before leaving: nothing")
        << Left::LinkedUnlinked << SerialA << -1 << R::Nothing << false << false;
    QTest::addRow("a role changed: refused") << Left::Linked << SerialA << 3 << R::Refused << false << false;
    QTest::addRow("a role changed under the lock alone: refused")
        << Left::Locked << SerialA << 11 << R::Refused << false << false;
    QTest::addRow("another processor: nothing")
        << Left::Linked << SerialB << -1 << R::Nothing << false << false;
}

void TestOutputLinkStore::restoreOnConnect()
{
    QFETCH(Left, left);
    QFETCH(QString, serial);
    QFETCH(int, changedOutput);
    QFETCH(OutputLinkStore::Restore, outcome);
    QFETCH(bool, linked);
    QFETCH(bool, locked);

    {
        Tool before;
        leave(before, left);
        // The enclosing block ends the first Tool's life, so only what remember() stored can reach
        // the second Tool.
        OutputLinkStore::remember(SerialA, before.image, before.configuration);
    }

    Tool after;
    if (changedOutput >= 0)
        after.image.system().setRole(changedOutput, roles::Null);
    // Output 0 differs from its partner: linking again would copy it onto output 1.
    after.image.output(0).setBandGain(4, 650);
    // The snapshot is taken after output 0 was changed. The comparison further down then proves
    // that restore() re-linked the pair without copying any tuning across it.
    const QByteArray outputs = after.outputs();

    QCOMPARE(OutputLinkStore::restore(serial, after.image, after.configuration), outcome);
    QCOMPARE(after.configuration.leftRightLinked(), linked);
    QCOMPARE(after.configuration.mapLocked(), locked);
    QCOMPARE(after.image.links().linked(0, 1), linked);
    QCOMPARE(after.image.links().linked(10, 11), linked);
    // Outputs 1 and 2 belong to different pairs, so they must never come back linked.
    QVERIFY(!after.image.links().linked(1, 2));
    QCOMPARE(after.outputs(), outputs);
    if (linked) {
        // After a restored link, the stored pair list must match a freshly built one in inUse,
        // left and right for every entry.
        const auto pairs = after.configuration.pairList();
        const auto expected = after.configuration.buildPairList();
        for (size_t i = 0; i < pairs.size(); ++i)
            QVERIFY(pairs[i].inUse == expected[i].inUse && pairs[i].left == expected[i].left &&
                    pairs[i].right == expected[i].right);
    }

    if (outcome == OutputLinkStore::Restore::Refused) {
        // A refusal leaves a fixed message for the caller to show.
        QCOMPARE(OutputLinkStore::refusedMessage(),
                 QStringLiteral("由于输出配置已改变，此处理器的左右联调和输出配置锁定无法恢复。"));
        // Told once: the next connect does not say it again.
        QCOMPARE(OutputLinkStore::restore(serial, after.image, after.configuration),
                 OutputLinkStore::Restore::Nothing);
    }
}

void TestOutputLinkStore::twoProcessorsKeepTheirOwn()
{
    // A bench processor in the factory layout, linked; a car's with one
    // output unused, only locked. Each keeps its own across a restart.
    {
        Tool bench;
        leave(bench, Left::Linked);
        OutputLinkStore::remember(SerialA, bench.image, bench.configuration);
        Tool car;
        // The car's layout already has output 11 set to Null when it is remembered, so that
        // changed layout is what gets stored under SerialB.
        car.image.system().setRole(11, roles::Null);
        leave(car, Left::Locked);
        OutputLinkStore::remember(SerialB, car.image, car.configuration);
    }

    Tool car;
    // The same role change is repeated so the car's layout matches what was remembered under
    // SerialB.
    car.image.system().setRole(11, roles::Null);
    QCOMPARE(OutputLinkStore::restore(SerialB, car.image, car.configuration),
             OutputLinkStore::Restore::Restored);
    QVERIFY(car.configuration.mapLocked());
    QVERIFY(!car.configuration.leftRightLinked());
    QVERIFY(!car.image.links().linked(0, 1));

    // Restoring SerialA after SerialB shows that the car's remember and restore left the bench
    // entry untouched.
    Tool bench;
    QCOMPARE(OutputLinkStore::restore(SerialA, bench.image, bench.configuration),
             OutputLinkStore::Restore::Restored);
    QVERIFY(bench.configuration.leftRightLinked());
    QVERIFY(bench.image.links().linked(0, 1));
}

void TestOutputLinkStore::entryNotWrittenByTheToolIsDropped()
{
    {
        Tool before;
        leave(before, Left::Linked);
        OutputLinkStore::remember(SerialA, before.image, before.configuration);
    }
    // Opens the same settings the store uses, by its organisation and application names, to reach
    // its entries directly.
    QSettings settings(QString::fromLatin1(OutputLinkStore::SettingsOrganisation),
                       QString::fromLatin1(OutputLinkStore::SettingsApplication));
    const QStringList entries = [&settings] {
        settings.beginGroup(QString::fromLatin1(OutputLinkStore::Group));
        const QStringList groups = settings.childGroups();
        settings.endGroup();
        return groups;
    }();
    // One remember() call under one serial leaves exactly one child group.
    QCOMPARE(entries.size(), 1);
    // Output 0 joined to a group that no output has.
    settings.setValue(QString::fromLatin1(OutputLinkStore::Group) + QLatin1Char('/') + entries.first() +
                          QStringLiteral("/Groups"),
                      QStringLiteral("12 0 2 2 4 4 6 6 8 8 10 10"));
    // The write is flushed so that restore() reads the altered value.
    settings.sync();

    Tool after;
    // The stored link also locked the map, yet nothing comes back locked. So the whole entry is
    // dropped, not just its groups.
    QCOMPARE(OutputLinkStore::restore(SerialA, after.image, after.configuration),
             OutputLinkStore::Restore::Nothing);
    QVERIFY(!after.configuration.leftRightLinked());
    QVERIFY(!after.configuration.mapLocked());
}

QTEST_MAIN(TestOutputLinkStore)
#include "test_outputlinkstore.moc"
