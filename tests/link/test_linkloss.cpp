// A processor that stops answering properly makes the link report the loss
// once the cycle limit or the read wait has run out (shortened here); the tool
// neither hangs nor touches the image.
#include "ImageLock.h"
#include "LinkController.h"
#include "LinkFixture.h"

using namespace linktest;

namespace {
// How the simulated processor fails in lossIsReported; CablePulled sets no processor fault and
// unplugs the transport instead.
enum class Fault
{
    Silent,
    Reject,
    Unplug,
    Latency,
    CablePulled
};

// A snapshot of the system record and group 0 in both copies, compared before and after the loss
// to show the image was not touched.
QByteArray imageBytes(const ParameterImage& image)
{
    const ImageLock lock(image);
    QByteArray bytes;
    for (auto copy : {Copy::Working, Copy::Shadow}) {
        bytes += QByteArray(reinterpret_cast<const char*>(image.systemBytes(lock, copy)), layout::SystemSize);
        bytes +=
            QByteArray(reinterpret_cast<const char*>(image.groupBytes(lock, 0, copy)), layout::GroupSize);
    }
    return bytes;
}

// A device that keeps sending reports, none of which holds a frame.
class ChattyTransport : public Transport
{
public:
    QStringList enumerate() override { return {QStringLiteral("chatty")}; }
    // Opens whatever the path, so connect always succeeds.
    bool open(const QString&) override { return m_open = true; }
    bool isOpen() const override { return m_open; }
    void purge() override {}
    IoResult writeReport(const frame::Report&, int) override
    {
        return m_open ? IoResult::Done : IoResult::LinkLost;
    }
    // Waits 50 ms and then returns a report every time, so reads never time out yet never hold a
    // frame.
    IoResult readReport(frame::Report& report, int) override
    {
        QThread::msleep(50);
        report.fill(0x55);
        report[0] = 0;
        return m_open ? IoResult::Done : IoResult::LinkLost;
    }
    void close() override { m_open = false; }

private:
    // Atomic because the communication thread reads it while the test thread may close it.
    std::atomic<bool> m_open{false};
};

struct Tool
{
    ParameterImage image;
    PendingOperations pending;
    LoopbackTransport transport;
    // Declared after image, pending and transport, so those are built before the controller that
    // refers to them.
    LinkController link{image, pending, transport};
    Tool()
    {
        image.initialise();
        // Shortened timings so a lost link is detected within the test's timeouts.
        link.setTimings(shortTimings());
    }

    bool connectAndSettle()
    {
        QSignalSpy mirrored(&link, &LinkController::statusMirrored);
        link.SLOT_LinkUSB_Func(true);
        if (!link.isConnected())
            return false;
        // Two status replies after the connect-time reads: the image holds the processor's values.
        QElapsedTimer clock;
        clock.start();
        // Waits at most five seconds for two status replies, in 100 ms steps.
        while (mirrored.count() < 2 && clock.elapsed() < 5000)
            mirrored.wait(100);
        return mirrored.count() >= 2;
    }
};
} // namespace

Q_DECLARE_METATYPE(Fault)

class TestLinkLoss : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }

    void lossIsReported_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("message");
        const QString lost = QStringLiteral("USB连接已断开");
        // Every row expects exactly one message, with this text unless the row gives another.
        QTest::addRow("silent") << Fault::Silent << lost;
        // Not a cable problem: the user is not sent looking for one.
        QTest::addRow("every reply refused") << Fault::Reject << QStringLiteral("处理器拒绝了请求，USB连接已断开");
        QTest::addRow("processor unplugged after a reply") << Fault::Unplug << lost;
        QTest::addRow("replies after twice the cycle limit") << Fault::Latency << lost;
        QTest::addRow("cable pulled") << Fault::CablePulled << lost;
    }

    void lossIsReported()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, message);
        Tool tool;
        QVERIFY(tool.connectAndSettle());
        // Taken before the loss, while the thread still exists, so its end can be seen through the
        // pointer becoming null.
        QPointer<DataCommunication> thread = tool.link.thread();
        QSignalSpy messages(&tool.link, &LinkController::message);
        ThreadSpy closed(thread.data(), &DataCommunication::USB_Closed);

        QByteArray before;
        {
            // Under the lock the image is copied and the fault set with no cycle in between.
            const ImageLock lock(tool.image);
            before = imageBytes(tool.image);
            SimFaults faults;
            // The number of requests seen so far, so the faults start right after the current
            // traffic.
            const int n = tool.transport.processor().requestCount();
            switch (fault) {
            case Fault::Silent:
                faults.silentAfter = n;
                break;
            case Fault::Reject:
                faults.rejectEvery = 1;
                break;
            case Fault::Unplug:
                // One more reply is answered, then the processor leaves the bus.
                faults.unplugAfter = n + 1;
                break;
            case Fault::Latency:
                // Replies arrive only after twice the cycle limit, so every cycle runs out.
                faults.latencyMs = 2 * shortTimings().cycleLimitMs;
                break;
            case Fault::CablePulled:
                break;
            }
            tool.transport.processor().setFaults(faults);
        }
        // Unplugged after the lock is released, with no fault set on the processor.
        if (fault == Fault::CablePulled)
            tool.transport.unplug();

        QTRY_VERIFY_WITH_TIMEOUT(!tool.link.isConnected(), 8000);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), message);
        // Only the refused row records the drop as a refusal.
        QCOMPARE(tool.link.lastDropRefused(), fault == Fault::Reject);
        // The thread reports its close at most once.
        QVERIFY(closed.count() <= 1);
        QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 6000); // the thread ended and deleted itself
        QVERIFY(!tool.link.state().isLinkOpen());
        // The image is the same as before the fault: the loss wrote nothing into it.
        QCOMPARE(imageBytes(tool.image), before);
    }

    // Damaged frames in front of every reply are dropped; the good replies behind them keep the link up.
    void damagedFramesAreSkipped()
    {
        Tool tool;
        QVERIFY(tool.connectAndSettle());
        SimFaults faults;
        // Every reply comes after a damaged frame.
        faults.garbageEvery = 1;
        tool.transport.processor().setFaults(faults);
        {
            const ImageLock lock(tool.image);
            tool.image.output(2).setDelay(123);
        }
        // The delay edit reaches byte 252 of output block 2 on the processor despite the damaged
        // frames.
        QTRY_COMPARE(int(quint8(tool.transport.processor().outputBlock(2).at(252))), 123);
        QSignalSpy mirrored(&tool.link, &LinkController::statusMirrored);
        // Status replies keep arriving, so the link stays up.
        QVERIFY(mirrored.wait(2000));
        QVERIFY(tool.link.isConnected());
    }

    // Reports that keep arriving do not keep a cycle alive: without a reply the
    // link drops once the cycle limit has run out, though no read waits that long.
    void endlessReportsWithoutAFrameDropTheLink()
    {
        ParameterImage image;
        image.initialise();
        PendingOperations pending;
        ChattyTransport transport;
        LinkState state(transport);
        RequestQueue queue;
        QVERIFY(state.connect());
        state.setConnected(true);
        DataCommunication comm(image, pending, state, queue);
        LinkTimings timings;
        // Only the cycle limit is shortened; the read wait keeps its default, so the drop comes
        // from the cycle limit.
        timings.cycleLimitMs = shortTimings().cycleLimitMs;
        comm.setTimings(timings);
        ThreadSpy closed(&comm, &DataCommunication::USB_Closed);
        // Queues the version read so the thread has a request whose reply it waits for.
        comm.queueRead(frame::SystemClass, sysid::Version, 0, 0);
        QElapsedTimer clock;
        clock.start();
        comm.start();
        QVERIFY(closed.wait(8000));
        // The close comes no sooner than the cycle limit, with 100 ms of slack.
        QVERIFY(clock.elapsed() >= timings.cycleLimitMs - 100);
        comm.stop();
        state.close();
    }

    void refusedVersionDropsTheLink()
    {
        Tool tool;
        QSignalSpy messages(&tool.link, &LinkController::message);
        SimFaults faults;
        // Every request is refused, the version read included.
        faults.rejectEvery = 1;
        tool.transport.processor().setFaults(faults);
        QElapsedTimer clock;
        clock.start();
        tool.link.SLOT_LinkUSB_Func(true);
        // The link reports connected before the version reply is judged.
        QVERIFY(tool.link.isConnected());
        QTRY_VERIFY_WITH_TIMEOUT(!tool.link.isConnected(), 8000);
        // The drop comes after the read wait, with 100 ms of slack, and brings exactly one
        // message.
        QVERIFY(clock.elapsed() >= shortTimings().readWaitMs - 100);
        QCOMPARE(messages.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLinkLoss)
#include "test_linkloss.moc"
