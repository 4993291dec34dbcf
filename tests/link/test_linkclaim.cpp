// The device claim: two tool instances (two link states sharing one settings
// store) and two simulated processors on one bus.
#include "ClaimOwner.h"
#include "DataCommunication.h"
#include "EndedProcess.h"
#include "LinkController.h"
#include "LinkFixture.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace linktest;

namespace {
// A HID bus with several simulated processors; each opens exclusively, whichever instance asks.
class BusTransport : public Transport
{
public:
    // Keeps the device pointers without owning them, so the LoopbackTransport objects a test
    // builds must outlive every bus that lists them; several buses may share the same devices to
    // model several instances on one bus.
    explicit BusTransport(const QList<LoopbackTransport*>& devices) : m_devices(devices) {}

    // Concatenates each device's paths in the order the devices were given, so d1 is offered
    // before d2 in every test that builds the list as {&d1, &d2}.
    QStringList enumerate() override
    {
        QStringList paths;
        for (LoopbackTransport* d : m_devices)
            paths += d->enumerate();
        return paths;
    }
    // Takes the first device whose path matches and opens; the busy flag is cleared first so it
    // only ever describes this call.
    bool open(const QString& path) override
    {
        m_refusedBusy = false;
        for (LoopbackTransport* d : m_devices) {
            if (d->path() != path)
                continue;
            // The device opens exclusively, so when another bus already holds it this open fails
            // and the loop goes on to the busy check below.
            if (d->open(path)) {
                m_open = d;
                return true;
            }
            // Listed but not opened: another instance has it open.
            m_refusedBusy = d->enumerate().contains(path);
        }
        // Reached when no device had the path or none of them opened; openRefusedBusy then says
        // which of the two it was.
        return false;
    }
    // Read after a failed open to tell a processor that is there but held apart from one that is
    // absent.
    bool openRefusedBusy() const override { return m_refusedBusy; }
    // Needs both a chosen device and that device still open, so a device closed by the test also
    // reads as closed here.
    bool isOpen() const override { return m_open && m_open->isOpen(); }
    void purge() override
    {
        if (m_open)
            m_open->purge();
    }
    IoResult writeReport(const frame::Report& r, int waitMs) override
    {
        // With no device opened, I/O reports LinkLost rather than reaching any device.
        return m_open ? m_open->writeReport(r, waitMs) : IoResult::LinkLost;
    }
    IoResult readReport(frame::Report& r, int waitMs) override
    {
        return m_open ? m_open->readReport(r, waitMs) : IoResult::LinkLost;
    }
    void close() override
    {
        if (m_open)
            m_open->close();
        // Cleared after closing so openPath() reads empty and later I/O reports LinkLost.
        m_open = nullptr;
    }
    // Tests compare this with a device path to see which processor this instance won.
    QString openPath() const { return m_open ? m_open->path() : QString(); }

private:
    QList<LoopbackTransport*> m_devices;
    // The device this bus opened last; shared with no other bus, since each bus is one instance.
    LoopbackTransport* m_open = nullptr;
    // Set only when a matching device refused the open while still listing its path.
    bool m_refusedBusy = false;
};

// Reads "Path" from the same settings store LinkState uses, giving an empty string when no claim
// is stored.
QString storedClaim()
{
    return QSettings(QString::fromLatin1(LinkState::SettingsOrganisation),
                     QString::fromLatin1(LinkState::SettingsApplication))
        .value(QStringLiteral("Path"))
        .toString();
}
// Returns the raw value so tests can check isValid(): an invalid QVariant means no "Pid" is
// stored.
QVariant storedOwner()
{
    return QSettings(QString::fromLatin1(LinkState::SettingsOrganisation),
                     QString::fromLatin1(LinkState::SettingsApplication))
        .value(QStringLiteral("Pid"));
}
// A claim as an instance stores it; without an owner, as earlier versions stored it.
void storeClaim(const QString& path, const QVariant& owner = QVariant())
{
    QSettings s(QString::fromLatin1(LinkState::SettingsOrganisation),
                QString::fromLatin1(LinkState::SettingsApplication));
    s.setValue(QStringLiteral("Path"), path);
    // An invalid owner removes "Pid", so no owner left from an earlier step lingers beside the new
    // path.
    if (owner.isValid())
        s.setValue(QStringLiteral("Pid"), owner);
    else
        s.remove(QStringLiteral("Pid"));
    // Flushed at once so the QSettings objects LinkState opens on the same store see the claim.
    s.sync();
}
// The claim entry of `path`: its owner, "<pid> <start time>", or empty when there is none.
QString entryKey(const QString& path)
{
    // Builds the key inside the claims group from LinkState's own per-path key, so the tests read
    // and write exactly the entry LinkState uses.
    return QString::fromLatin1(LinkState::ClaimsGroup) + QLatin1Char('/') + LinkState::claimEntryKey(path);
}
QString storedEntry(const QString& path)
{
    return QSettings(QString::fromLatin1(LinkState::SettingsOrganisation),
                     QString::fromLatin1(LinkState::SettingsApplication))
        .value(entryKey(path))
        .toString();
}
// Writes the owner text unchecked, which lets a test plant an entry for an owner that ended or for
// a pid that now runs another process.
void storeEntry(const QString& path, const QString& owner)
{
    QSettings s(QString::fromLatin1(LinkState::SettingsOrganisation),
                QString::fromLatin1(LinkState::SettingsApplication));
    s.setValue(entryKey(path), owner);
    s.sync();
}
} // namespace

// Each case models instances as LinkState or LinkController objects in this one test process, so
// "this process" and its parent are owners known to be running.
class TestLinkClaim : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function, so no claim or entry stored by one case is seen by the
    // next.
    void init() { isolateSettings(); }

    // A claim with no owner on d1 makes connect pass over it and take d2, the next device the bus
    // lists.
    void claimedDeviceIsSkipped()
    {
        SimProcessor p1(QStringLiteral("one")), p2(QStringLiteral("two"));
        LoopbackTransport d1(&p1), d2(&p2);
        BusTransport bus({&d1, &d2});
        LinkState state(bus);
        storeClaim(d1.path()); // held by an instance that started earlier
        QVERIFY(state.connect());
        QCOMPARE(bus.openPath(), d2.path());
        QCOMPARE(storedClaim(), d2.path());
        state.close();
        // Closing removes the claim altogether; d1's earlier ownerless claim is not put back.
        QCOMPARE(storedClaim(), QString());
    }

    void twoInstancesTwoProcessors()
    {
        SimProcessor p1(QStringLiteral("one")), p2(QStringLiteral("two"));
        LoopbackTransport d1(&p1), d2(&p2);
        // Both buses share the same two devices, so the first instance's exclusive open of d1
        // stands in the way of the second.
        BusTransport busA({&d1, &d2}), busB({&d1, &d2});
        LinkState first(busA), second(busB);
        QVERIFY(first.connect());
        QCOMPARE(busA.openPath(), d1.path());
        // The second instance finds d1 held and claimed, so it moves on to d2.
        QVERIFY(second.connect());
        QCOMPARE(busB.openPath(), d2.path());
        // Closed in reverse order; each close releases only its own processor.
        second.close();
        first.close();
    }

    // The second instance's start-up and its failed attempts leave the first's claim where it is.
    void secondInstanceIsRefused()
    {
        SimProcessor p1(QStringLiteral("one"));
        LoopbackTransport d1(&p1);
        BusTransport busA({&d1}), busB({&d1});
        // Both controllers share one image, but each has its own pending set and bus, as two
        // instances would.
        ParameterImage image;
        image.initialise();
        PendingOperations pendingA, pendingB;
        LinkController first(image, pendingA, busA);
        // Connecting stores d1's path as the claim, which the next check confirms.
        first.SLOT_LinkUSB_Func(true);
        QVERIFY(first.isConnected());
        QCOMPARE(storedClaim(), d1.path());

        LinkController second(image, pendingB, busB);
        // The calls a second instance makes at start-up: the owner is this running process, so the
        // stale check keeps the claim, and releaseClaim leaves it because it is not the second
        // state's claim.
        second.state().releaseStaleClaim();
        second.state().releaseClaim();
        QCOMPARE(storedClaim(), d1.path());
        QSignalSpy messages(&second, &LinkController::message);
        second.SLOT_LinkUSB_Func(true);
        QVERIFY(!second.isConnected());
        // The failure is InUse, not NoDevice, because d1 is there and held; busyPath names it.
        QCOMPARE(second.state().connectFailure(), LinkState::ConnectFailure::InUse);
        QCOMPARE(second.state().busyPath(), d1.path());
        // Unlinking an instance that never connected must not remove the first instance's claim.
        second.SLOT_USB_UnLink(false);
        QCOMPARE(storedClaim(), d1.path());
        // Exactly one message for the failed connect and the unlink together.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("未连接设备"));
        QSignalSpy silent(&second, &LinkController::message);
        // Automatic connection fails without any message, while the first instance stays connected
        // and keeps its claim.
        second.SLOT_AutoConnectUSB();
        QCOMPARE(silent.count(), 0);
        QVERIFY(first.isConnected());
        QCOMPARE(storedClaim(), d1.path());
        // Only the owner's own unlink clears the stored claim.
        first.SLOT_USB_UnLink(false);
        QCOMPARE(storedClaim(), QString());
    }

    // Start-up removes a claim only when the instance that stored it has ended;
    // a running instance passes over the claim of one that ended, too.
    void staleClaimAtStartUp_data()
    {
        // Each row sets "Pid", optionally a claim entry, and states whether a running instance
        // would take the path and whether start-up keeps the claim.
        QTest::addColumn<QVariant>("owner"); // under "Pid"
        QTest::addColumn<QString>("entry");  // the path's claim entry, as instances now store it
        QTest::addColumn<bool>("takenWhileRunning");
        QTest::addColumn<bool>("kept");
        const qint64 self = ::getpid();
        // A pid whose process has ended, for the rows about an owner that ended.
        const qint64 ended = endedProcess();
        // The parent of the test process runs for the whole test, so its claim is kept and not
        // taken.
        QTest::addRow("owner runs") << QVariant(qint64(::getppid())) << QString() << false << true;
        QTest::addRow("this process") << QVariant(self) << QString() << false << true;
        QTest::addRow("owner ended") << QVariant(ended) << QString() << true << false;
        // An earlier version's claim is passed over until start-up removes it.
        QTest::addRow("no owner recorded") << QVariant() << QString() << false << false;
        // An entry as this running process stores it keeps the claim.
        QTest::addRow("entry of a running owner") << QVariant(self) << claimOwner(self) << false << true;
        // "Pid" names this running process, yet the entry alone makes the claim stale: the entry
        // is checked, not "Pid" by itself.
        QTest::addRow("entry whose pid now runs another process")
            << QVariant(self) << claimOwner(self, 1) << true << false;
        // The entry's pid has ended, so the claim is removed whatever the rest of the entry holds.
        QTest::addRow("entry of an owner that ended")
            << QVariant(ended) << QStringLiteral("%1 12345").arg(ended) << true << false;
    }

    void staleClaimAtStartUp()
    {
        QFETCH(QVariant, owner);
        QFETCH(QString, entry);
        QFETCH(bool, takenWhileRunning);
        QFETCH(bool, kept);
        SimProcessor p1(QStringLiteral("one"));
        LoopbackTransport d1(&p1);
        BusTransport bus({&d1});
        LinkState state(bus);
        storeClaim(d1.path(), owner);
        // Rows with an empty entry write none, so those rows test "Pid" alone.
        if (!entry.isEmpty())
            storeEntry(d1.path(), entry);
        state.releaseClaim(); // not this state's claim, whoever holds it
        QCOMPARE(storedClaim(), d1.path());
        // Whether a running instance would pass over the claim and take the path; this is decided
        // before start-up cleanup runs.
        QCOMPARE(state.acceptPath(d1.path()), takenWhileRunning);
        state.releaseStaleClaim();
        // Path and entry are removed or kept together; the entry check below confirms it.
        QCOMPARE(storedClaim(), kept ? d1.path() : QString());
        QCOMPARE(storedEntry(d1.path()), kept ? entry : QString());
        // Only d1 is on the bus, so connect succeeds exactly when the claim was removed, and
        // otherwise fails with InUse.
        QCOMPARE(state.connect(), !kept);
        QCOMPARE(state.connectFailure(),
                 kept ? LinkState::ConnectFailure::InUse : LinkState::ConnectFailure::None);
        if (!kept) {
            // After connecting, this process is recorded both under "Pid" and in the path's entry.
            QCOMPARE(storedOwner().toLongLong(), qint64(::getpid()));
            QCOMPARE(storedEntry(d1.path()), claimOwner(::getpid()));
            // Close removes Path, Pid and the entry, leaving nothing for a later start-up to
            // judge.
            state.close();
            QCOMPARE(storedClaim(), QString());
            QVERIFY(!storedOwner().isValid());
            QCOMPARE(storedEntry(d1.path()), QString());
        }
    }

    // Another instance, whichever processor it is pointed at, leaves a running
    // instance's claim as it was: earlier versions still see it under "Path",
    // and a third instance still passes the processor over.
    void otherInstanceLeavesTheClaim_data()
    {
        QTest::addColumn<QString>("device"); // the other instance's --device; empty: none
        // ConnectFailure is stored as an int and compared through int() casts.
        QTest::addColumn<int>("failure");
        using F = LinkState::ConnectFailure;
        // No processor has this path, so the failure is NoDevice rather than InUse.
        QTest::addRow("--device of an absent processor")
            << QStringLiteral("loopback:zzz") << int(F::NoDevice);
        QTest::addRow("--device of the held processor") << QStringLiteral("loopback:one") << int(F::InUse);
        QTest::addRow("--device of the other processor") << QStringLiteral("loopback:two") << int(F::None);
        // With no restriction, the other instance passes over d1 and connects to d2.
        QTest::addRow("no --device: the free processor") << QString() << int(F::None);
    }

    void otherInstanceLeavesTheClaim()
    {
        QFETCH(QString, device);
        QFETCH(int, failure);
        SimProcessor p1(QStringLiteral("one")), p2(QStringLiteral("two"));
        LoopbackTransport d1(&p1), d2(&p2);
        // Pins the path format so the "loopback:one" and "loopback:two" rows name d1 and d2.
        QCOMPARE(d1.path(), QStringLiteral("loopback:one"));
        BusTransport busA({&d1, &d2}), busB({&d1, &d2}), busC({&d1, &d2});
        LinkState first(busA);
        QVERIFY(first.connect());
        QCOMPARE(busA.openPath(), d1.path());
        const QString claim = storedEntry(d1.path());
        // The claim entry names this process, since the first instance runs in the test process.
        QCOMPARE(claim, claimOwner(::getpid()));

        LinkState other(busB);
        other.restrictTo(device);
        // The owner recorded is this running process, so start-up cleanup removes nothing.
        other.releaseStaleClaim();
        // connect succeeds exactly in the rows that expect no failure.
        QCOMPARE(other.connect(), failure == int(LinkState::ConnectFailure::None));
        QCOMPARE(int(other.connectFailure()), failure);
        other.close();

        // After the other instance closes, d1's entry, "Path" and "Pid" are as the first instance
        // left them.
        QCOMPARE(storedEntry(d1.path()), claim);
        QCOMPARE(storedClaim(), d1.path());
        QCOMPARE(storedOwner().toLongLong(), qint64(::getpid()));
        LinkState third(busC);
        third.restrictTo(d1.path());
        // A third instance pointed at d1 still fails with InUse, so the first instance's hold on
        // d1 survives.
        QVERIFY(!third.connect());
        QCOMPARE(third.connectFailure(), LinkState::ConnectFailure::InUse);

        // Only the first instance's close clears the entry, the Path and the Pid.
        first.close();
        QCOMPARE(storedEntry(d1.path()), QString());
        QCOMPARE(storedClaim(), QString());
        QVERIFY(!storedOwner().isValid());
    }

    // Two instances on two processors: each keeps its claim while the other
    // comes and goes, and releases only its own.
    void twoInstancesReleaseOnlyTheirOwn_data()
    {
        // Run both ways so that releasing its own claim does not depend on which instance
        // connected first.
        QTest::addColumn<bool>("firstEndsFirst");
        QTest::addRow("the first ends first") << true;
        QTest::addRow("the second ends first") << false;
    }

    void twoInstancesReleaseOnlyTheirOwn()
    {
        QFETCH(bool, firstEndsFirst);
        SimProcessor p1(QStringLiteral("one")), p2(QStringLiteral("two"));
        LoopbackTransport d1(&p1), d2(&p2);
        BusTransport busA({&d1, &d2}), busB({&d1, &d2}), busC({&d1, &d2});
        LinkState first(busA), second(busB);
        QVERIFY(first.connect());
        QVERIFY(second.connect());
        // The second instance takes d2 because the first holds d1.
        QCOMPARE(busB.openPath(), d2.path());
        // Both entries name this process, since both instances run in the test process; only the
        // path tells them apart.
        QCOMPARE(storedEntry(d1.path()), claimOwner(::getpid()));
        QCOMPARE(storedEntry(d2.path()), claimOwner(::getpid()));

        // References choose which instance closes first without copying any LinkState.
        LinkState& ending = firstEndsFirst ? first : second;
        LinkState& staying = firstEndsFirst ? second : first;
        const QString endedPath = firstEndsFirst ? d1.path() : d2.path();
        const QString stayingPath = firstEndsFirst ? d2.path() : d1.path();
        // Closing one instance removes only its own entry, and "Path" then names the processor
        // still held.
        ending.close();
        QCOMPARE(storedEntry(endedPath), QString());
        QCOMPARE(storedEntry(stayingPath), claimOwner(::getpid()));
        QCOMPARE(storedClaim(), stayingPath);

        // A third instance takes the processor that was let go, not the one still held.
        LinkState third(busC);
        // The third instance takes the processor that was let go, since the other is still held.
        QVERIFY(third.connect());
        QCOMPARE(busC.openPath(), endedPath);
        third.close();
        // The third instance's close leaves the staying instance's entry as it was.
        QCOMPARE(storedEntry(stayingPath), claimOwner(::getpid()));

        // Once the last instance closes, no entry, Path or Pid is left.
        staying.close();
        QCOMPARE(storedEntry(d1.path()), QString());
        QCOMPARE(storedEntry(d2.path()), QString());
        QCOMPARE(storedClaim(), QString());
        QVERIFY(!storedOwner().isValid());
    }

    // Why connect failed: the tool says "in use" only for a processor that is there and held.
    void connectFailureReason_data()
    {
        QTest::addColumn<bool>("plugged");
        QTest::addColumn<bool>("claimed");  // by a running instance
        // Another instance holding the device open while storing no claim here; only the refused
        // open shows it.
        QTest::addColumn<bool>("heldOpen"); // by an instance of another user (no claim in this store)
        QTest::addColumn<int>("failure");
        using F = LinkState::ConnectFailure;
        // With nothing plugged in, the failure is NoDevice and no busy path is reported.
        QTest::addRow("nothing attached") << false << false << false << int(F::NoDevice);
        QTest::addRow("claimed") << true << true << false << int(F::InUse);
        // No claim at all, yet the refused open alone makes the failure InUse.
        QTest::addRow("held open") << true << false << true << int(F::InUse);
        QTest::addRow("claimed and held") << true << true << true << int(F::InUse);
    }

    void connectFailureReason()
    {
        QFETCH(bool, plugged);
        QFETCH(bool, claimed);
        QFETCH(bool, heldOpen);
        QFETCH(int, failure);
        SimProcessor p1(QStringLiteral("one"));
        LoopbackTransport d1(&p1);
        // The other bus's open holds d1 exclusively, as an instance of another user would.
        BusTransport other({&d1}), bus({&d1});
        if (heldOpen)
            QVERIFY(other.open(d1.path()));
        if (claimed)
            storeClaim(d1.path(), qint64(::getppid()));
        if (!plugged)
            d1.unplug();
        LinkState state(bus);
        QVERIFY(!state.connect());
        QCOMPARE(int(state.connectFailure()), failure);
        // busyPath names the processor only when it is there; for a missing processor it stays
        // empty.
        QCOMPARE(state.busyPath(), plugged ? d1.path() : QString());
        QCOMPARE(storedClaim(), claimed ? d1.path() : QString());
        // Releases d1 so the held-open rows end with it closed.
        other.close();
    }

    void staleClaimClearedWhenNothingMatches()
    {
        SimProcessor p1(QStringLiteral("one"));
        LoopbackTransport d1(&p1);
        BusTransport bus({&d1});
        LinkState state(bus);
        // A claim with no owner for a processor that is then unplugged, so no listed device
        // matches it.
        storeClaim(d1.path());
        d1.unplug();
        QVERIFY(!state.connect());
        // The failed connect drops the claim because nothing on the bus matches it.
        QCOMPARE(storedClaim(), QString());
        d1.plugIn();
        // Once plugged back in, the processor is free to take.
        QVERIFY(state.connect());
        state.close();
    }

    void removalOfTheCurrentDeviceDropsTheLink()
    {
        SimProcessor p1(QStringLiteral("one"));
        LoopbackTransport d1(&p1);
        ParameterImage image;
        image.initialise();
        PendingOperations pending;
        // Runs the controller on the loopback directly, with no bus in between.
        LinkController link(image, pending, d1);
        QSignalSpy messages(&link, &LinkController::message);
        link.SLOT_LinkUSB_Func(true);
        QVERIFY(link.isConnected());
        // Removal of a different path leaves the link up.
        link.onDeviceRemoved(QStringLiteral("LOOPBACK:OTHER"));
        QVERIFY(link.isConnected());
        link.onDeviceRemoved(d1.path().toUpper()); // paths compare without regard to case
        QVERIFY(!link.isConnected());
        // The dropped link clears the current path, reports once and releases its claim.
        QCOMPARE(link.state().currentPath(), QString());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(storedClaim(), QString());
        // Arrival reconnects while not connected.
        link.onDeviceArrived(d1.path());
        QVERIFY(link.isConnected());
        link.SLOT_USB_UnLink(false);
        // Unlinking adds no second message; the count stays at the one from the removal.
        QCOMPARE(messages.count(), 1);
    }

    // The thread of a dropped connection may still be in its last cycle, on
    // the image and the queue, when the controller goes: it is waited for too.
    void threadsOfEarlierConnectionsEndWithTheController()
    {
        SimProcessor p1(QStringLiteral("one"));
        LoopbackTransport d1(&p1);
        ParameterImage image;
        image.initialise();
        PendingOperations pending;
        // QPointer becomes null once its DataCommunication object is destroyed, which is what the
        // final loop checks.
        QVector<QPointer<DataCommunication>> threads;
        {
            LinkController link(image, pending, d1);
            QObject::connect(&link, &LinkController::threadCreated,
                             [&threads](DataCommunication* thread) { threads.append(thread); });
            link.SLOT_LinkUSB_Func(true);
            link.onDeviceRemoved(d1.path());
            // Dropping and reconnecting makes a second connection and so a second thread.
            link.onDeviceArrived(d1.path());
            QVERIFY(link.isConnected());
            QCOMPARE(threads.size(), 2);
        }
        // After the controller's scope ends, both threads are gone, including the one from the
        // dropped connection.
        for (const QPointer<DataCommunication>& thread : threads)
            QVERIFY(thread.isNull());
    }

    // Transfers asked for before this connection (for a link that dropped
    // before its relay took them) are not carried into it.
    void staleTransfersAreNotCarriedIntoANewLink()
    {
        SimProcessor p1(QStringLiteral("one"));
        LoopbackTransport d1(&p1);
        ParameterImage image;
        image.initialise();
        PendingOperations pending;
        // Requests set before the link exists, which the new connection must discard rather than
        // send.
        pending.factoryReset = true;
        pending.slotToDelete = 3;
        pending.presetTransferHold = true;
        pending.wholeMachineDownload = true;
        LinkController link(image, pending, d1);
        link.SLOT_LinkUSB_Func(true);
        QVERIFY(link.isConnected());
        // Counts the status reads in the processor's log, so the total below can subtract the
        // polling traffic.
        const auto statusReads = [&] {
            int n = 0;
            for (const QByteArray& f : p1.requestLog())
                n += isStatusRead(f) ? 1 : 0;
            return n;
        };
        // Waits for three status reads so that several polls have passed in which the stale work
        // could have gone out.
        QTRY_VERIFY_WITH_TIMEOUT(statusReads() >= 3, 10000);
        link.SLOT_USB_UnLink(false);
        const QVector<QByteArray> log = p1.requestLog();
        QCOMPARE(log.size(), 27 + statusReads()); // version, 26 reads, then only status reads
        // The pending requests are cleared as well as left unsent.
        QCOMPARE(pending.slotToDelete.load(), 0);
        QVERIFY(!pending.factoryReset && !pending.presetTransferHold && !pending.wholeMachineDownload);
    }

    // The processor restarts into its loader during an upgrade and drops off the bus on purpose.
    void removalDuringUpgrade_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("linkOpen");
        // At step 54 the removal is expected, so the link stays connected and only the link-open
        // flag drops.
        QTest::addRow("restart step 54: only the link-open flag drops") << 54 << true << false;
        // At step 255 the removal changes nothing.
        QTest::addRow("start step 255: nothing happens") << 255 << true << true;
        // At any other step the removal is a failure: the link drops and the upgrade flags are
        // cleared.
        QTest::addRow("any other step: the upgrade fails") << 57 << false << false;
    }

    void removalDuringUpgrade()
    {
        QFETCH(int, step);
        QFETCH(bool, connected);
        QFETCH(bool, linkOpen);
        SimProcessor p1(QStringLiteral("one"));
        LoopbackTransport d1(&p1);
        ParameterImage image;
        image.initialise();
        PendingOperations pending;
        LinkController link(image, pending, d1);
        QSignalSpy messages(&link, &LinkController::message);
        link.SLOT_LinkUSB_Func(true);
        QVERIFY(link.isConnected());
        // Puts the state into a running upgrade at the row's step before the removal is simulated.
        link.state().setUpgradeMode(true);
        link.state().setUpgradeRunning(true);
        link.state().setUpgradeStep(step);

        link.onDeviceRemoved(d1.path());
        QCOMPARE(link.isConnected(), connected);
        QCOMPARE(link.state().isLinkOpen(), linkOpen);
        if (!connected) {
            QCOMPARE(messages.count(), 1);
            // One message, and upgrade mode and running are both cleared.
            QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("固件更新失败"));
            QVERIFY(!link.state().upgradeMode());
            QVERIFY(!link.state().upgradeRunning());
        } else {
            QCOMPARE(messages.count(), 0);
            // The link is still up in these rows, so the test takes it down here.
            link.state().setUpgradeMode(false);
            link.SLOT_USB_UnLink(false);
        }
    }
};

QTEST_GUILESS_MAIN(TestLinkClaim)
#include "test_linkclaim.moc"
