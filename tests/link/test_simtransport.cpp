/*
 * Drives SimTransport against simulators served in-process: a SimServer publishes a SimProcessor
 * as a socket in a per-test temporary folder, and the transport finds it there. The tests cover
 * listing live simulators, frame exchange, exclusive opening, arrival and removal signals, and how
 * reads end by time-out, by close or by a lost link. SimFaults are applied before the server
 * starts, and they inject an unplug after a set number of exchanges or a reply latency. init() and
 * cleanup() give every test a fresh folder, so sockets from one test are never seen by the next.
 */
#include "../sim/SimExchange.h"
#include "EventWait.h"
#include "SimServer.h"
#include "SimTransport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <memory>

using namespace vqd;
using namespace simtest;

namespace {

// A simulator served from this process.
struct Sim
{
    // Members are built in declaration order, so the processor exists before the server that
    // refers to it, and the server is destroyed first.
    Sim(const QString& name, const QString& folder) : processor(name), server(processor, name, folder) {}
    SimProcessor processor;
    SimServer server;
};
} // namespace

class TestSimTransport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void enumeratesLiveSimulators();
    void exchangesFrames();
    void openIsExclusive();
    void secondServerOfTheSameNameIsRefused();
    void arrivalAndRemovalEvents();
    void readTimesOut();
    void closeWakesABlockedRead();
    void stoppedSimulatorLosesTheLink();
    void unplugMidExchange();
    void latencyHoldsRepliesBack();

private:
    std::unique_ptr<Sim> start(const QString& name, const SimFaults& faults = {});
    // Recreated by init() and deleted by cleanup(), taking the socket folder and anything left in
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

void TestSimTransport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->filePath(QStringLiteral("vqd-sim"));
}

void TestSimTransport::cleanup()
{
    m_dir.reset();
}

std::unique_ptr<Sim> TestSimTransport::start(const QString& name, const SimFaults& faults)
{
    auto sim = std::make_unique<Sim>(name, m_folder);
    // Faults are set before the server starts, so they count from the first exchange.
    sim->processor.setFaults(faults);
    QString error;
    // A failed start only warns. The test then fails later, when it cannot open or list the
    // simulator.
    if (!sim->server.start(&error))
        qWarning("%s", qPrintable(error));
    return sim;
}

void TestSimTransport::enumeratesLiveSimulators()
{
    SimTransport t(m_folder);
    QVERIFY(t.enumerate().isEmpty());
    auto a = start(QStringLiteral("a"));
    auto b = start(QStringLiteral("b"));
    // A socket left behind by a simulator that was killed holds no lock and is not listed.
    QFile stale(m_folder + QStringLiteral("/dead.sock"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    // Only servers that are running are listed, each as "sim:" followed by its name.
    QCOMPARE(t.enumerate(), (QStringList{QStringLiteral("sim:a"), QStringLiteral("sim:b")}));
    a->server.stop();
    QCOMPARE(t.enumerate(), QStringList{QStringLiteral("sim:b")});
    // Stopping a server deletes its socket file, which is why it drops out of the list.
    QVERIFY(!QFile::exists(a->server.socketFile()));
}

void TestSimTransport::exchangesFrames()
{
    auto sim = start(QStringLiteral("x"));
    SimTransport t(m_folder);
    // Opening fails for an unknown name and for a scheme other than "sim:".
    QVERIFY(!t.open(QStringLiteral("sim:nobody")));
    QVERIFY(!t.open(QStringLiteral("loopback:x")));
    QVERIFY(t.open(QStringLiteral("sim:x")));
    QVERIFY(t.isOpen());
    Reply r;
    // Writes a 296-byte block for channel 5 of group 6 and reads it back with data id 0x77. The
    // simulator's own memory must hold the same bytes.
    QCOMPARE(exchange(t, writeRequest(4, 5, 0, 6, pattern(296, 5)), &r), IoResult::Done);
    QCOMPARE(r.header.kind, quint8(frame::Acknowledge));
    QCOMPARE(exchange(t, readRequest(4, 5, 0x77, 6), &r), IoResult::Done);
    QCOMPARE(r.payload, pattern(296, 5));
    QCOMPARE(sim->processor.outputBlock(5, 6), pattern(296, 5));
    t.close();
    QVERIFY(!t.isOpen());
}

void TestSimTransport::openIsExclusive()
{
    auto sim = start(QStringLiteral("x"));
    SimTransport first(m_folder);
    SimTransport second(m_folder);
    QVERIFY(first.open(QStringLiteral("sim:x")));
    // While one client holds the simulator, a second open is refused. Once the first closes, the
    // second succeeds.
    QVERIFY(!second.open(QStringLiteral("sim:x")));
    // The refused client did not disturb the one that holds the processor.
    QCOMPARE(exchange(first, readRequest(9, 4)), IoResult::Done);
    first.close();
    QVERIFY(second.open(QStringLiteral("sim:x")));
    QCOMPARE(exchange(second, readRequest(9, 4)), IoResult::Done);
}

void TestSimTransport::secondServerOfTheSameNameIsRefused()
{
    auto sim = start(QStringLiteral("x"));
    SimProcessor other(QStringLiteral("x"));
    SimServer twin(other, QStringLiteral("x"), m_folder);
    QString error;
    // A second server with a name already served is refused with "already running" and leaves the
    // first running and its socket in place.
    QVERIFY(!twin.start(&error));
    QVERIFY(error.contains(QLatin1String("already running")));
    QVERIFY(sim->server.isRunning());
    QVERIFY(QFile::exists(sim->server.socketFile()));

    // A name containing a path separator is refused.
    SimServer badName(other, QStringLiteral("a/b"), m_folder);
    QVERIFY(!badName.start());
}

void TestSimTransport::arrivalAndRemovalEvents()
{
    SimTransport t(m_folder);
    QSignalSpy arrived(&t, &Transport::arrived);
    QSignalSpy removed(&t, &Transport::removed);
    auto sim = start(QStringLiteral("hot"));
    // The transport notices a new simulator within 3 s and names it. The final count checks it was
    // announced only once.
    QVERIFY(arrived.wait(3000));
    QCOMPARE(arrived.first().first().toString(), QStringLiteral("sim:hot"));
    sim->server.stop();
    QVERIFY(removed.wait(3000));
    QCOMPARE(removed.first().first().toString(), QStringLiteral("sim:hot"));
    QCOMPARE(arrived.count(), 1);
}

void TestSimTransport::readTimesOut()
{
    auto sim = start(QStringLiteral("x"));
    SimTransport t(m_folder);
    QVERIFY(t.open(QStringLiteral("sim:x")));
    frame::Report in{};
    // With no request sent there is nothing to read, so the read ends by time-out. After close,
    // both directions report LinkLost at once.
    QCOMPARE(t.readReport(in, 30), IoResult::TimedOut);
    t.close();
    QCOMPARE(t.readReport(in, 30), IoResult::LinkLost);
    QCOMPARE(t.writeReport(in), IoResult::LinkLost);
}

void TestSimTransport::closeWakesABlockedRead()
{
    auto sim = start(QStringLiteral("x"));
    SimTransport t(m_folder);
    QVERIFY(t.open(QStringLiteral("sim:x")));
    auto reader = std::async(std::launch::async, [&t] {
        frame::Report in{};
        return t.readReport(in, 5000);
    });
    // Waits until the reader is inside readReport, so close() really meets a blocked read.
    QVERIFY(waitUntil([&t] { return t.callsInProgress() == 1; }));
    t.close();
    // Without the wake-up the read would run into its 5 s limit and report a time-out.
    QCOMPARE(reader.get(), IoResult::LinkLost);
    QVERIFY(!t.isOpen());
    // The simulator noticed the hang-up and takes the next client.
    QVERIFY(t.open(QStringLiteral("sim:x")));
}

void TestSimTransport::stoppedSimulatorLosesTheLink()
{
    auto sim = start(QStringLiteral("x"));
    SimTransport t(m_folder);
    QVERIFY(t.open(QStringLiteral("sim:x")));
    auto reader = std::async(std::launch::async, [&t] {
        frame::Report in{};
        return t.readReport(in, 5000);
    });
    QVERIFY(waitUntil([&t] { return t.callsInProgress() == 1; }));
    // A server stopping under a blocked read also ends it with LinkLost, but the transport itself
    // stays open.
    sim->server.stop();
    QCOMPARE(reader.get(), IoResult::LinkLost);
    QVERIFY(t.isOpen()); // until the link logic closes it
}

void TestSimTransport::unplugMidExchange()
{
    SimFaults faults;
    // The simulator answers three exchanges and then disappears.
    faults.unplugAfter = 3;
    auto sim = start(QStringLiteral("u"), faults);
    SimTransport t(m_folder);
    QSignalSpy removed(&t, &Transport::removed);
    QVERIFY(t.open(QStringLiteral("sim:u")));
    int answered = 0;
    IoResult result = IoResult::Done;
    // A batch of slot writes, cut short when the processor disappears.
    for (int c = 0; c < layout::OutputCount && result == IoResult::Done; ++c) {
        // Writes go to successive channels of group 2, and the loop stops at the first exchange
        // that is not Done.
        result = exchange(t, writeRequest(4, c, 0, 2, pattern(296, c)));
        if (result == IoResult::Done)
            ++answered;
    }
    QCOMPARE(answered, 3);
    QCOMPARE(result, IoResult::LinkLost);
    // After the unplug the server stops by itself, the transport reports removal, and the socket
    // file is gone.
    QTRY_VERIFY(!sim->server.isRunning());
    QTRY_COMPARE(removed.count(), 1);
    QCOMPARE(removed.first().first().toString(), QStringLiteral("sim:u"));
    QVERIFY(t.enumerate().isEmpty());
    QVERIFY(!QFile::exists(sim->server.socketFile()));
}

void TestSimTransport::latencyHoldsRepliesBack()
{
    SimFaults faults;
    faults.latencyMs = 300;
    auto sim = start(QStringLiteral("slow"), faults);
    SimTransport t(m_folder);
    QVERIFY(t.open(QStringLiteral("sim:slow")));
    // A 300 ms latency against a 30 ms wait gives a time-out. The reply is not discarded, though:
    // the longer read still receives it.
    QCOMPARE(exchange(t, readRequest(9, 4), nullptr, 30), IoResult::TimedOut);
    frame::Report in{};
    QCOMPARE(t.readReport(in, 3000), IoResult::Done);
}

QTEST_GUILESS_MAIN(TestSimTransport)
#include "test_simtransport.moc"
