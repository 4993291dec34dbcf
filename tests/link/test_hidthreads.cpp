// The HID transport's own threads: the report writer's thread, reads and
// writes on the communication thread, close and destruction on the GUI thread.
// The transport's sources are built here against a stand-in for hidapi over
// socket pairs (hid/SocketHidapi.h), so this runs without a hidraw node or
// umockdev, and so under ThreadSanitizer too; test_hidtransport runs the same
// transport on the real backend, under umockdev, where ThreadSanitizer cannot
// go. The test plays the processor on the other end of each device's pair.

#include "HidTransport.h"
#include "ThreadState.h"
#include "hid/SocketHidapi.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace vqd;

namespace {

// Only a failure waits this long.
constexpr int Long = 30000;

class SocketTransport : public HidTransport
{
public:
    // The poll rather than udev's monitor: nothing here looks at the machine's devices.
    SocketTransport() : HidTransport(nullptr, Hotplug::Poll, 3600 * 1000) {}
    using HidTransport::attach;
};

frame::Report numbered(quint8 n)
{
    frame::Report report{}; // report id 0
    for (int i = 1; i < frame::ReportSize; ++i)
        report[i] = quint8(n + i * 37);
    return report;
}

QByteArray bytesOf(const frame::Report& report)
{
    return QByteArray(reinterpret_cast<const char*>(report.data()), int(report.size()));
}

// The processor's end of one device.
class Processor
{
public:
    Processor()
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
            qFatal("socketpair: %s", std::strerror(errno));
        m_fd = ends[0];
        m_deviceFd = ends[1];
        // The kernel's smallest queue, so that a few reports fill it.
        const int smallest = 1;
        ::setsockopt(m_deviceFd, SOL_SOCKET, SO_SNDBUF, &smallest, sizeof smallest);
    }
    ~Processor()
    {
        unplug();
        if (!m_handedOver)
            ::close(m_deviceFd);
    }
    Processor(const Processor&) = delete;
    Processor& operator=(const Processor&) = delete;

    // The device's end, once; hid_close closes it.
    hid_device* device()
    {
        m_handedOver = true;
        return sockethid::adopt(m_deviceFd);
    }

    // Fills the device's queue towards the processor, so that the next write
    // stays in the kernel until unjam(). Only before the device is attached.
    void jam()
    {
        const frame::Report filler = numbered(0xEE);
        while (::send(m_deviceFd, filler.data(), filler.size(), MSG_DONTWAIT) > 0)
            ++m_jammed;
        if (errno != EAGAIN || m_jammed == 0)
            qFatal("cannot fill the device's queue: %s", std::strerror(errno));
    }

    // Takes the reports jam() queued off the device's queue.
    bool unjam()
    {
        for (; m_jammed > 0; --m_jammed) {
            if (take() != bytesOf(numbered(0xEE)))
                return false;
        }
        return true;
    }

    // The next report the device wrote; empty once it is closed.
    QByteArray take()
    {
        pollfd in{m_fd, POLLIN, 0};
        if (::poll(&in, 1, Long) != 1)
            return {};
        QByteArray bytes(frame::ReportSize + 1, 0);
        const ssize_t count = ::recv(m_fd, bytes.data(), size_t(bytes.size()), 0);
        bytes.resize(int(std::max<ssize_t>(count, 0)));
        return bytes;
    }

    void reply(const QByteArray& payload)
    {
        QCOMPARE(::send(m_fd, payload.constData(), size_t(payload.size()), MSG_NOSIGNAL),
                 ssize_t(payload.size()));
    }

    // Answers every report with its own 64 bytes until the device is closed.
    void echo()
    {
        for (;;) {
            const QByteArray report = take();
            if (report.isEmpty() ||
                ::send(m_fd, report.constData() + 1, frame::ReportPayload, MSG_NOSIGNAL) < 0)
                return;
        }
    }

    // The device's end is closed (whatever it wrote may still be queued here).
    bool deviceClosed() const
    {
        pollfd state{m_fd, 0, 0};
        return ::poll(&state, 1, 0) == 1 && (state.revents & POLLHUP);
    }

    // The processor is gone, as on an unplug.
    void unplug()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    int m_deviceFd = -1;
    bool m_handedOver = false;
    int m_jammed = 0;
};

void attach(SocketTransport& transport, Processor& processor)
{
    transport.attach(processor.device(), -1);
    sockethid::reset(); // the purge that attaching does read the device
}

// The link's communication thread, which does the reads and writes.
template <typename F> auto onLinkThread(F f)
{
    return std::async(std::launch::async, std::move(f));
}

template <typename T> bool finished(const std::future<T>& future)
{
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

class TestHidThreads : public QObject
{
    Q_OBJECT

private slots:
    void exchange();
    void slowWriteIsWaitedFor();
    void closeLetsGoOfAStuckWrite();
    void closeWakesABlockedRead();
    void unplugEndsTheCallUnderWay_data();
    void unplugEndsTheCallUnderWay();
    void closeRacesTheExchange_data();
    void closeRacesTheExchange();
    void destructionWaitsForAnAbandonedWrite();
};

void TestHidThreads::exchange()
{
    Processor processor;
    SocketTransport transport;
    attach(transport, processor);

    auto writing = onLinkThread([&] {
        for (quint8 n = 1; n <= 3; ++n) {
            if (transport.writeReport(numbered(n)) != IoResult::Done)
                return false;
        }
        return true;
    });
    for (quint8 n = 1; n <= 3; ++n)
        QCOMPARE(processor.take(), bytesOf(numbered(n)));
    QVERIFY(writing.get());

    processor.reply(bytesOf(numbered(4)).mid(1));
    processor.reply(bytesOf(numbered(5)).mid(1));
    auto reading = onLinkThread([&] {
        QList<QByteArray> reports;
        for (int i = 0; i < 2; ++i) {
            frame::Report in;
            in.fill(0xFF);
            if (transport.readReport(in, Long) != IoResult::Done)
                break;
            reports.append(bytesOf(in));
        }
        return reports;
    });
    // Behind report id 0, as they were written.
    QCOMPARE(reading.get(), (QList<QByteArray>{bytesOf(numbered(4)), bytesOf(numbered(5))}));
}

void TestHidThreads::slowWriteIsWaitedFor()
{
    Processor processor;
    processor.jam();
    SocketTransport transport;
    attach(transport, processor);

    // No wait of its own: a write under way is waited for to its end.
    auto writing = onLinkThread([&] { return transport.writeReport(numbered(1), 0); });
    QTRY_COMPARE_WITH_TIMEOUT(sockethid::writesBegun(), 1, Long);
    QVERIFY(processor.unjam());
    QCOMPARE(processor.take(), bytesOf(numbered(1)));
    QCOMPARE(writing.get(), IoResult::Done);
    QVERIFY(transport.isOpen());
    QVERIFY(!processor.deviceClosed());
}

void TestHidThreads::closeLetsGoOfAStuckWrite()
{
    Processor first;
    first.jam();
    SocketTransport transport;
    attach(transport, first);

    auto writing = onLinkThread([&] { return transport.writeReport(numbered(1), 0); });
    QTRY_COMPARE_WITH_TIMEOUT(sockethid::writesBegun(), 1, Long);
    transport.close();
    QCOMPARE(writing.get(), IoResult::LinkLost);
    QVERIFY(!transport.isOpen());
    QCOMPARE(transport.writeReport(numbered(2)), IoResult::LinkLost);
    // The kernel still holds the write, and the writer's thread the device.
    QVERIFY(!first.deviceClosed());

    // The next device is taken and used at once, the first one still held.
    Processor second;
    attach(transport, second);
    auto next = onLinkThread([&] { return transport.writeReport(numbered(3)); });
    QCOMPARE(second.take(), bytesOf(numbered(3)));
    QCOMPARE(next.get(), IoResult::Done);

    // Once the kernel gives the abandoned write back, its device is closed.
    QVERIFY(first.unjam());
    QCOMPARE(first.take(), bytesOf(numbered(1)));
    QTRY_VERIFY_WITH_TIMEOUT(first.deviceClosed(), Long);
    QVERIFY(!second.deviceClosed());
}

void TestHidThreads::closeWakesABlockedRead()
{
    Processor processor;
    SocketTransport transport;
    attach(transport, processor);

    auto reading = onLinkThread([&] {
        frame::Report in;
        return transport.readReport(in, 10 * Long);
    });
    QTRY_VERIFY_WITH_TIMEOUT(sockethid::readsBegun() > 0, Long);
    transport.close();
    QCOMPARE(reading.get(), IoResult::LinkLost);
    // No write was under way: close itself closed the device.
    QVERIFY(processor.deviceClosed());
}

void TestHidThreads::unplugEndsTheCallUnderWay_data()
{
    QTest::addColumn<bool>("writing"); // else reading
    QTest::addRow("read") << false;
    QTest::addRow("write held by the kernel") << true;
}

void TestHidThreads::unplugEndsTheCallUnderWay()
{
    QFETCH(bool, writing);
    Processor processor;
    if (writing)
        processor.jam();
    SocketTransport transport;
    attach(transport, processor);

    auto call = onLinkThread([&] {
        frame::Report in;
        return writing ? transport.writeReport(numbered(1), 0) : transport.readReport(in, 10 * Long);
    });
    QTRY_VERIFY_WITH_TIMEOUT((writing ? sockethid::writesBegun() : sockethid::readsBegun()) > 0, Long);
    processor.unplug();
    QCOMPARE(call.get(), IoResult::LinkLost);

    // Until the link closes it, every call on the lost device fails at once.
    frame::Report in;
    QCOMPARE(transport.readReport(in, 10 * Long), IoResult::LinkLost);
    QCOMPARE(transport.writeReport(numbered(2)), IoResult::LinkLost);
    transport.close();
    QVERIFY(!transport.isOpen());
}

void TestHidThreads::closeRacesTheExchange_data()
{
    QTest::addColumn<int>("exchanges"); // completed before the close
    QTest::addRow("at once") << 0;
    QTest::addRow("after one") << 1;
    QTest::addRow("mid-stream") << 40;
}

// Close lands anywhere in a write, a read or between them; each round differs.
void TestHidThreads::closeRacesTheExchange()
{
    QFETCH(int, exchanges);
    for (int round = 0; round < 5; ++round) {
        Processor processor;
        SocketTransport transport;
        attach(transport, processor);
        auto answering = std::async(std::launch::async, [&] { processor.echo(); });

        // Counted without ordering: the test's own look gives no synchronisation.
        std::atomic<int> done{0};
        auto link = onLinkThread([&] {
            for (quint8 n = 0;; ++n) {
                frame::Report in;
                if (transport.writeReport(numbered(n)) != IoResult::Done ||
                    transport.readReport(in, 10 * Long) != IoResult::Done)
                    return true;
                if (bytesOf(in) != bytesOf(numbered(n)))
                    return false;
                done.fetch_add(1, std::memory_order_relaxed);
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(done.load(std::memory_order_relaxed) >= exchanges, Long);
        transport.close();
        QVERIFY2(link.get(), "a reply was mixed up");
        QVERIFY(!transport.isOpen());
        // A write the close abandoned is taken by the processor and the device closed after it.
        QTRY_VERIFY_WITH_TIMEOUT(finished(answering), Long);
        QVERIFY(processor.deviceClosed());
    }
}

void TestHidThreads::destructionWaitsForAnAbandonedWrite()
{
    Processor processor;
    processor.jam();
    auto transport = std::make_unique<SocketTransport>();
    attach(*transport, processor);
    auto writing = onLinkThread([&] { return transport->writeReport(numbered(1), 0); });
    QTRY_COMPARE_WITH_TIMEOUT(sockethid::writesBegun(), 1, Long);
    transport->close();
    QCOMPARE(writing.get(), IoResult::LinkLost);

    // Once this thread sleeps in the destructor, the processor takes the reports.
    const pid_t self = threadId();
    std::atomic<bool> destroyed{false};
    auto processorSide = std::async(std::launch::async, [&] {
        while (!sleepsInKernel(self))
            std::this_thread::yield();
        const bool early = destroyed.load(std::memory_order_relaxed);
        const bool unjammed = processor.unjam();
        return qMakePair(early, unjammed ? processor.take() : QByteArray());
    });
    transport.reset();
    destroyed.store(true, std::memory_order_relaxed);
    const QPair<bool, QByteArray> seen = processorSide.get();
    QVERIFY2(!seen.first, "destroyed while the kernel still held a write");
    QCOMPARE(seen.second, bytesOf(numbered(1)));
    QVERIFY(processor.deviceClosed());
}

QTEST_GUILESS_MAIN(TestHidThreads)

#include "test_hidthreads.moc"
