/*
 * Exercises LoopbackTransport on its own and with an attached SimProcessor. The tests cover its
 * single path, open and close, request and reply exchange, read time-outs, a blocked read woken by
 * close or unplug, the latency and unplug faults, and purge. Requests go through
 * simtest::exchange, so replies are assembled by the tool's own frame receiver.
 */
#include "EventWait.h"
#include "LoopbackTransport.h"
#include "SimExchange.h"

#include <QSignalSpy>
#include <QTest>

#include <future>

using namespace vqd;
using namespace simtest;

class TestLoopbackTransport : public QObject
{
    Q_OBJECT
private slots:
    void openIsExclusive();
    void exchangesFrames();
    void readTimesOut();
    void closeWakesABlockedRead();
    void latencyHoldsRepliesBack();
    void purgeDropsWhatArrived();
    void unplugFaultLosesTheLink();
    void unplugWakesABlockedRead();
};

void TestLoopbackTransport::openIsExclusive()
{
    LoopbackTransport t;
    const QStringList paths = t.enumerate();
    // A loopback transport lists exactly one path, its own, and refuses to open any other.
    QCOMPARE(paths, QStringList{t.path()});
    QVERIFY(!t.open(QStringLiteral("loopback:other")));
    QVERIFY(t.open(t.path()));
    QVERIFY(t.isOpen());
    // A second open while the transport is open fails. After close the same path opens again.
    QVERIFY(!t.open(t.path()));
    t.close();
    QVERIFY(!t.isOpen());
    QVERIFY(t.open(t.path()));
}

void TestLoopbackTransport::exchangesFrames()
{
    // The processor's name becomes the path suffix, giving loopback:bench.
    SimProcessor processor(QStringLiteral("bench"));
    LoopbackTransport t(&processor);
    QCOMPARE(t.path(), QStringLiteral("loopback:bench"));
    QVERIFY(t.open(t.path()));
    Reply r;
    // This writes 296 pattern bytes to class 4, id 2, group 1. The read that follows uses dataId
    // 0x77 rather than 0 and still expects the same bytes back.
    QCOMPARE(exchange(t, writeRequest(4, 2, 0, 1, pattern(296, 2)), &r), IoResult::Done);
    QCOMPARE(r.header.kind, quint8(frame::Acknowledge));
    QCOMPARE(exchange(t, readRequest(4, 2, 0x77, 1), &r), IoResult::Done);
    QCOMPARE(r.payload, pattern(296, 2));
    // Each exchange counts as one request at the processor.
    QCOMPARE(processor.requestCount(), 2);
}

void TestLoopbackTransport::readTimesOut()
{
    LoopbackTransport t;
    QVERIFY(t.open(t.path()));
    frame::Report in{};
    QCOMPARE(t.readReport(in, 20), IoResult::TimedOut);
    t.close();
    // Once closed, both read and write report LinkLost instead of TimedOut.
    QCOMPARE(t.readReport(in, 20), IoResult::LinkLost);
    QCOMPARE(t.writeReport(in), IoResult::LinkLost);
}

void TestLoopbackTransport::closeWakesABlockedRead()
{
    LoopbackTransport t;
    QVERIFY(t.open(t.path()));
    auto reader = std::async(std::launch::async, [&t] {
        frame::Report in{};
        return t.readReport(in, 5000);
    });
    // The test waits until the reader really sits inside readReport. Otherwise close could run
    // first, and the read would fail at its start rather than being woken.
    QVERIFY(waitUntil([&t] { return t.waitingReads() == 1; }));
    t.close();
    // Without the wake-up the read would run into its 5 s limit and report a time-out.
    QCOMPARE(reader.get(), IoResult::LinkLost);
}

void TestLoopbackTransport::latencyHoldsRepliesBack()
{
    LoopbackTransport t;
    SimFaults f;
    f.latencyMs = 300;
    t.processor().setFaults(f);
    QVERIFY(t.open(t.path()));
    // The 300 ms latency is longer than the 30 ms wait, so the exchange times out. The held-back
    // reply still arrives within the later 2000 ms read.
    QCOMPARE(exchange(t, readRequest(9, 4), nullptr, 30), IoResult::TimedOut);
    frame::Report in{};
    QCOMPARE(t.readReport(in, 2000), IoResult::Done);
}

void TestLoopbackTransport::purgeDropsWhatArrived()
{
    LoopbackTransport t;
    QVERIFY(t.open(t.path()));
    for (const frame::Report& r : frame::split(readRequest(9, 4)))
        QCOMPARE(t.writeReport(r), IoResult::Done);
    // With no latency the reply is already queued when the write returns. Purge drops it, so the
    // read finds nothing and times out.
    t.purge();
    frame::Report in{};
    QCOMPARE(t.readReport(in, 20), IoResult::TimedOut);
}

void TestLoopbackTransport::unplugFaultLosesTheLink()
{
    LoopbackTransport t;
    SimFaults f;
    // With unplugAfter set to 2, the processor answers the second request and then disappears.
    f.unplugAfter = 2;
    t.processor().setFaults(f);
    QSignalSpy removed(&t, &Transport::removed);
    QSignalSpy arrived(&t, &Transport::arrived);
    QVERIFY(t.open(t.path()));
    QCOMPARE(exchange(t, readRequest(9, 3)), IoResult::Done);
    // The second request is answered, then the processor is gone.
    QCOMPARE(exchange(t, readRequest(9, 3)), IoResult::Done);
    QCOMPARE(removed.count(), 1);
    // The removed signal carries the path that went away.
    QCOMPARE(removed.first().first().toString(), t.path());
    QCOMPARE(exchange(t, readRequest(9, 3)), IoResult::LinkLost);
    QVERIFY(t.enumerate().isEmpty());
    t.close();
    // While unplugged, enumerate is empty and open fails. plugIn emits arrived once and makes the
    // path usable again.
    QVERIFY(!t.open(t.path()));

    t.plugIn();
    QCOMPARE(arrived.count(), 1);
    QCOMPARE(t.enumerate(), QStringList{t.path()});
    QVERIFY(t.open(t.path()));
    QCOMPARE(exchange(t, readRequest(9, 3)), IoResult::Done);
}

void TestLoopbackTransport::unplugWakesABlockedRead()
{
    LoopbackTransport t;
    QSignalSpy removed(&t, &Transport::removed);
    QVERIFY(t.open(t.path()));
    auto reader = std::async(std::launch::async, [&t] {
        frame::Report in{};
        return t.readReport(in, 5000);
    });
    QVERIFY(waitUntil([&t] { return t.waitingReads() == 1; }));
    // Unplug wakes the blocked reader with LinkLost, as close does, and also emits removed once.
    t.unplug();
    QCOMPARE(reader.get(), IoResult::LinkLost);
    QCOMPARE(removed.count(), 1);
}

QTEST_GUILESS_MAIN(TestLoopbackTransport)
#include "test_loopbacktransport.moc"
