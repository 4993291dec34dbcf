// The communication thread against a simulated processor: the connect-time
// reads, the order in which change detection sends edits, and the hold flag.
#include "ImageLock.h"
#include "LinkFixture.h"

using namespace linktest;

namespace {
// One change for setBytes to write into the image: which region, where in it, and what bytes.
struct ByteEdit
{
    int channel; // -1 system record, -2 music block, 0..11 output block
    // Byte offset from the start of the region the channel selects.
    int offset;
    QByteArray bytes;
};
using Edits = QVector<ByteEdit>;

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}
// Each int is stored as a char, so values above 127 such as 133 keep only their low byte.
QByteArray u8s(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}
// The read request the thread is expected to send, built with the same frame helpers and a data
// length of 8.
QByteArray readFrame(int cls, int id, int dataId, int group)
{
    return frame::build(frame::header(frame::Read, cls, id, dataId, group, 8));
}

// The frame expected after each EQ record write in the rows below.
const char* const CustomNameWrite = "7c7c7ceea1010009000000001000437573746f6d000000000000000000008aaa";
} // namespace

// Registered so QTest data columns can hold Edits.
Q_DECLARE_METATYPE(Edits)

class TestLinkCycle : public QObject
{
    Q_OBJECT
private slots:
    // Runs once for the whole class, so every case here shares one isolated settings store.
    void initTestCase() { isolateSettings(); }

    void connectReadsEverythingInOrder()
    {
        // The thread is built by hand instead of with connectLink so the spies attach before it
        // starts.
        LinkFixture link;
        QVERIFY(link.state.connect());
        link.state.setConnected(true);
        link.comm = new DataCommunication(link.image, link.pending, link.state, link.queue);
        ThreadSpy progress(link.comm, &DataCommunication::submitPersent);
        ThreadSpy bar(link.comm, &DataCommunication::showProcessBar);
        ThreadSpy system(link.comm, &DataCommunication::readSysDataOver);
        ThreadSpy done(link.comm, &DataCommunication::reDataOver);
        // The version read is queued first, so it is the first request in the log.
        link.comm->queueRead(frame::SystemClass, sysid::Version, 0, 0);
        link.comm->start();
        QVERIFY(done.wait(5000));
        // 29 requests: the version read, 26 connect-time reads and two status reads.
        QTRY_VERIFY(link.requestLog().size() >= 29);

        const QVector<QByteArray> log = link.requestLog();
        QCOMPARE(log.at(0).toHex(), QByteArray("7c7c7ceea20100090400000008000000000000000000a6aa"));
        QVector<QByteArray> expected;
        // Seven system ids in this order, then groups 0 to 6, then output blocks 0 to 11 with data
        // id 0x77: 7 + 7 + 12 = 26 reads.
        for (int id : {2, 5, 6, 7, 52, 8, 18})
            expected << readFrame(9, id, 0, 0);
        for (int g = 0; g <= 6; ++g)
            expected << readFrame(9, 0, 0, g);
        for (int c = 0; c < 12; ++c)
            expected << readFrame(4, c, 0x77, 0);
        QCOMPARE(log.mid(1, 26), expected);
        QVERIFY(isStatusRead(log.at(27)));
        QVERIFY(isStatusRead(log.at(28)));
        QCOMPARE(log.at(26).toHex().right(4), QByteArray("d3aa")); // channel 11's read

        QCOMPARE(bar.count(), 1);
        QCOMPARE(system.count(), 1);
        QCOMPARE(done.count(), 1);
        // Progress is reported once per connect-time read, counting 1 to 26; the version read is
        // not counted.
        QCOMPARE(progress.count(), 26);
        for (int i = 0; i < 26; ++i)
            QCOMPARE(progress.at(i).at(0).toInt(), i + 1);
        QCOMPARE(link.comm->requestCounter(), 26);
        QCOMPARE(link.state.versionText(), QStringLiteral("MPNV-DV2.00"));

        // The image now holds what the processor holds, and nothing is sent back.
        {
            // Held while the image is copied out, so no cycle changes it between the checks.
            const ImageLock lock(link.image);
            QCOMPARE(
                QByteArray(reinterpret_cast<const char*>(link.image.systemBytes(lock)), layout::SystemSize),
                link.sim().systemRecord());
            for (int c = 0; c < 12; ++c)
                QCOMPARE(QByteArray(reinterpret_cast<const char*>(link.image.outputBytes(lock, c)),
                                    layout::OutputBlockSize),
                         link.sim().outputBlock(c));
        }
        QVERIFY(link.waitIdle());
        // After the thread goes idle there are still only the 27 connect-time requests: reading
        // the image fills it without marking anything to send.
        QCOMPARE(link.requestsBesidesStatus().size(), 27);
    }

    void editsLeaveInOrder_data()
    {
        QTest::addColumn<Edits>("prime");
        QTest::addColumn<Edits>("edits");
        QTest::addColumn<QList<QByteArray>>("expected");

        // Every row except the mute row primes system byte 32 to 0 before its edits.
        const Edits noPreset{{-1, 32, u8s({0})}};
        const QByteArray name = hex(CustomNameWrite);

        // Channel 2 before channel 5, then channel 5's bands in record order; each
        // EQ record is followed by the write of the name "Custom".
        QTest::addRow("channel order")
            << noPreset
            << Edits{{5, 3 * 8, u8s({40, 0, 0x62, 0x02, 133, 0, 0, 0})},
                     {5, 7 * 8, u8s({100, 0, 0x4E, 0x02, 133, 0, 0, 0})},
                     {2, 1 * 8, u8s({25, 0, 0x6C, 0x02, 133, 0, 0, 0})}}
            << QList<QByteArray>{hex("7c7c7ceea101000402010000080019006c02850000005daa"), name,
                                 hex("7c7c7ceea1010004050300000800280062028500000067aa"), name,
                                 hex("7c7c7ceea101000405070000080064004e028500000003aa"), name};

        // Zeroes 16 bytes at offset 264 of channel 3 so the mixer edits start from known values.
        const Edits quietMixer{{-1, 32, u8s({0})}, {3, 264, QByteArray(16, '\0')}};
        QTest::addRow("mixer inputs 0 and 8: records 33 then 34")
            << quietMixer << Edits{{3, 264, u8s({50})}, {3, 272, u8s({60})}}
            << QList<QByteArray>{hex("7c7c7ceea10100040321000008003200000000000000bcaa"), name,
                                 hex("7c7c7ceea10100040322000008003c00000000000000b1aa"), name};
        // Both inputs share one record, yet the row expects that record to go out twice.
        QTest::addRow("mixer inputs 0 and 1: record 33 twice")
            << quietMixer << Edits{{3, 264, u8s({50, 70})}}
            << QList<QByteArray>{hex("7c7c7ceea10100040321000008003200000000000000bcaa"), name,
                                 hex("7c7c7ceea10100040321000008003246000000000000faaa"), name};

        // Only the first byte of the record changes, and no name write follows it.
        QTest::addRow("mute keeps the name")
            << Edits{{4, 248, u8s({1, 0, 0x58, 0x02, 0, 0, 0, 0})}} << Edits{{4, 248, u8s({0})}}
            << QList<QByteArray>{hex("7c7c7ceea1010004041f000008000000580200000000edaa")};

        QTest::addRow("system first, then lock marker before phase")
            << Edits{{-1, 32, u8s({0})},
                     {-1, 8, u8s({27, 0, 0, 55, 0, 100, 1, 0})},
                     {0, 280, u8s({20, 0, 20, 0, 0, 0, 0, 0, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0})}}
            << Edits{{0, 282, u8s({90})}, {0, 288, u8s({0x21})}, {-1, 11, u8s({40})}}
            << QList<QByteArray>{hex("7c7c7ceea10100090500000008001b00002800640100f2aa"),
                                 hex("7c7c7ceea10100040024000008002120202020202000a9aa"),
                                 hex("7c7c7ceea101000400230000080014005a0000000000c1aa"), name};

        QTest::addRow("music band, then the reserved record a byte at a time")
            << Edits{{-1, 32, u8s({0})},
                     {-2, 16, u8s({125, 0, 0x58, 0x02, 52, 0, 0, 0})},
                     {-2, 104, u8s({0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0})}}
            << Edits{{-2, 104, u8s({0x21})}, {-2, 18, u8s({0x62, 0x02})}}
            << QList<QByteArray>{hex("7c7c7ceea10100030002000008007d0062023400000080aa"), name,
                                 hex("7c7c7ceea1010003000d00000800212020202020200087aa")};
    }

    void editsLeaveInOrder()
    {
        QFETCH(Edits, prime);
        QFETCH(Edits, edits);
        QFETCH(QList<QByteArray>, expected);

        LinkFixture link;
        // Priming edits are written and sent first; waiting for idle keeps their traffic out of
        // the comparison.
        QVERIFY(link.connectLink());
        for (const ByteEdit& e : prime)
            link.setBytes(e.channel, e.offset, e.bytes);
        QVERIFY(link.waitIdle());

        {
            // All edits land between two polls.
            const ImageLock lock(link.image);
            // Holding the image lock keeps the thread from seeing part of the edits, so change
            // detection alone chooses the order.
            for (const ByteEdit& e : edits)
                link.setBytes(e.channel, e.offset, e.bytes);
            // Cleared while the lock is still held, so the log starts just before the thread can
            // send these edits.
            link.clearLog();
        }
        QVERIFY(link.waitIdle());
        const QVector<QByteArray> sent = link.requestsBesidesStatus();
        // Converted to QList to compare with the expected column.
        QCOMPARE(QList<QByteArray>(sent.begin(), sent.end()), expected);
    }

    void eqEditRenamesProgramAndMuteDoesNot()
    {
        LinkFixture link;
        QVERIFY(link.connectLink());
        // Sets system byte 32 to 3; the preset check below reads that value back.
        link.setBytes(-1, 32, u8s({3}));
        link.image.setGroupName(0, QStringLiteral("Jazz"));
        QVERIFY(link.waitIdle());

        // Writing byte 248 of channel 1 leaves the group name and preset as they were.
        link.setBytes(1, 248, u8s({0}));
        QVERIFY(link.waitIdle());
        QCOMPARE(link.image.groupName(0), QStringLiteral("Jazz"));
        QCOMPARE(link.image.system().u8(sys::CurrentPreset), 3);

        // Editing bytes 2 and 3 of channel 1 renames group 0 to "Custom" and sets the preset to 0,
        // in the image and on the processor.
        link.setBytes(1, 2, u8s({0x62, 0x02}));
        QVERIFY(link.waitIdle());
        QCOMPARE(link.image.groupName(0), QStringLiteral("Custom"));
        QCOMPARE(link.image.system().u8(sys::CurrentPreset), 0);
        QCOMPARE(link.sim().group(0).left(7), QByteArray("Custom\0", 7));
        QCOMPARE(int(quint8(link.sim().systemRecord().at(sys::CurrentPreset))), 0);
    }

    // A request a poll asked for just before the link was dropped stays out of the queue.
    void stoppedLinkQueuesNothing()
    {
        LinkFixture link;
        QVERIFY(link.connectLink());
        // Once stopped, none of the three request helpers adds to the queue.
        link.comm->stop();
        link.comm->SendOutDataID(3, 1);
        link.comm->SendSYSID(sysid::Master);
        link.comm->DelPGGroupID(2);
        QVERIFY(link.queue.isEmpty());
    }

    // A thread stopped while it waits for a reply leaves the queue, which the
    // next connection may already use, alone.
    void stoppedThreadLeavesTheQueueAlone()
    {
        LinkFixture link;
        QVERIFY(link.connectLink());
        QVERIFY(link.waitIdle());
        SimFaults faults;
        // 300 ms latency makes the thread likely to be waiting for a reply when it is stopped.
        faults.latencyMs = 300;
        link.sim().setFaults(faults);
        const int sent = link.requestCount();
        // Waits until a new request has gone out, so the stop lands while a reply is still
        // outstanding.
        QTRY_VERIFY_WITH_TIMEOUT(link.requestCount() > sent, 2000);
        link.comm->stop();
        link.comm->queueRead(frame::SystemClass, sysid::Version, 0, 0); // the next connection's version read
        const int before = link.requestCount();
        // The thread ends within five seconds despite the wait for a reply.
        QVERIFY(link.comm->wait(5000));
        // The read queued after the stop is still in the queue, and no request was sent after the
        // stop.
        QCOMPARE(link.queue.size(), 1);
        QCOMPARE(link.requestCount(), before);
    }

    void holdKeepsEditsBack()
    {
        LinkFixture link;
        QVERIFY(link.connectLink());
        QVERIFY(link.waitIdle());
        // Set after the thread is idle, so the first requests after it may still come from a poll
        // already under way.
        link.pending.presetTransferHold = true;
        // A poll that began before the hold was set has ended two requests later.
        const int seen = link.requestCount();
        QVERIFY(QTest::qWaitFor([&] { return link.requestCount() >= seen + 2; }, 5000));
        {
            const ImageLock lock(link.image);
            // Written under the lock with the log cleared, so only requests made after the edit
            // are counted.
            link.setBytes(6, 250, u8s({0x20, 0x01}));
            link.clearLog();
        }
        QVERIFY(QTest::qWaitFor([&] { return link.requestLog().size() > 5; }, 5000));
        // More than five requests and all of them status reads: the hold keeps the edit back.
        QVERIFY(link.requestsBesidesStatus().isEmpty());

        link.pending.presetTransferHold = false;
        QVERIFY(link.waitIdle());
        // Lifting the hold sends the edit once, and the processor then holds the bytes.
        QCOMPARE(link.requestsBesidesStatus().size(), 1);
        QCOMPARE(link.sim().outputBlock(6).mid(250, 2), u8s({0x20, 0x01}));
    }
};

QTEST_GUILESS_MAIN(TestLinkCycle)
#include "test_linkcycle.moc"
