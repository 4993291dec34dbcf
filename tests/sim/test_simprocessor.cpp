/*
 * Tests SimProcessor, a simulated processor that takes request frames and answers with reports.
 * Each test builds frames with the readRequest and writeRequest helpers, passes them through
 * request() or feed(), decodes the answer with repliesIn, and checks the reply header and the
 * processor's whole memory. The system records start at memory offset 0, and each group sits at
 * SimMemory::groupOffset. Faults set through setFaults shape later answers. The saveState,
 * loadState and setStateFile calls carry the memory across processor instances.
 */
#include "ParameterImage.h"
#include "SimProcessor.h"
#include "SimTestFrames.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vqd;
using namespace simtest;

namespace {
// The one reply a processor gives to a request frame.
Reply ask(SimProcessor& p, const QByteArray& request)
{
    // When a request yields no reply or several, the helper warns and returns a default Reply. A
    // later QCOMPARE on its kind then fails instead of indexing an empty vector.
    const QVector<Reply> replies = repliesIn(p.request(request));
    if (replies.size() != 1) {
        qWarning("expected one reply, got %d", replies.size());
        return {};
    }
    return replies.first();
}

// The system records start at memory offset 0, so the offset passes through unchanged. The helper
// keeps the data rows parallel to groupAt.
int systemAt(int offset)
{
    return offset;
}
// Adds an offset within a group to the group's base. For example, groupAt(4,
// layout::outputBlockOffset(3)) is groupOffset(4) plus the start of output 3's block.
int groupAt(int group, int offset = 0)
{
    return SimMemory::groupOffset(group) + offset;
}
} // namespace

class TestSimProcessor : public QObject
{
    Q_OBJECT
private slots:
    void startsFromTheFactoryImage();
    void answersReads_data();
    void answersReads();
    void statusComesFromMemory();
    void writesLandInMemory_data();
    void writesLandInMemory();
    void groupNameKeepsThirteenBytes();
    void slotWriteThenRecallInOrder();
    void factoryResetRestoresEverythingButTheSerialNumber();
    void refusesWhatItDoesNotAccept_data();
    void refusesWhatItDoesNotAccept();
    void requestsSplitAcrossReportsAreTakenWhole();
    void logsEveryRequestFrame();
    void rejectEvery();
    void garbageEvery();
    void silentAfter();
    void unplugAfter();
    void stateSurvivesSaveAndLoad();
    void stateFileFollowsEveryChange();
};

void TestSimProcessor::startsFromTheFactoryImage()
{
    ParameterImage image;
    image.initialise();
    // The lock is held for the whole test because systemBytes and groupBytes both take it as an
    // argument.
    const ImageLock lock(image);
    SimProcessor p(QStringLiteral("bench"));
    const QByteArray system = p.systemRecord();
    // Only the first sys::DeviceInfo system bytes are compared with the image. The serial number
    // is checked on its own below.
    QCOMPARE(system.left(sys::DeviceInfo),
             QByteArray(reinterpret_cast<const char*>(image.systemBytes(lock)), sys::DeviceInfo));
    QCOMPARE(p.group(0),
             QByteArray(reinterpret_cast<const char*>(image.groupBytes(lock, 0)), layout::GroupSize));
    QVERIFY(p.serialNumber().startsWith(QLatin1String("VQD-R260-")));
    QCOMPARE(system.mid(sys::SerialNumber, p.serialNumber().size()), p.serialNumber().toLatin1());
    // Every slot starts with an all-zero name field, and its output 5 block matches the one in
    // group 0.
    for (int g = 1; g <= layout::SlotCount; ++g) {
        QCOMPARE(p.group(g).left(layout::NameFieldSize), QByteArray(layout::NameFieldSize, '\0'));
        QCOMPARE(p.outputBlock(5, g), p.outputBlock(5, 0));
    }
    // The version read (class 9, id 4) returns the version text followed by a zero byte in its
    // first 12 payload bytes.
    const Reply version = ask(p, readRequest(9, 4));
    QCOMPARE(version.header.kind, quint8(frame::DataReply));
    QCOMPARE(version.payload.left(12), QByteArray("MPNV-DV2.00") + '\0');
}

void TestSimProcessor::answersReads_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("offset"); // where the payload sits in the memory
    QTest::addColumn<int>("length");

    // System ids do not map to offsets in id order: id 52 sits at offset 32, between ids 7 and 8.
    // Each of these records is 8 bytes.
    QTest::addRow("system part 2") << readRequest(9, 2) << systemAt(0) << 8;
    QTest::addRow("system part 5") << readRequest(9, 5) << systemAt(8) << 8;
    QTest::addRow("system part 6") << readRequest(9, 6) << systemAt(16) << 8;
    QTest::addRow("system part 7") << readRequest(9, 7) << systemAt(24) << 8;
    QTest::addRow("system part 52") << readRequest(9, 52) << systemAt(32) << 8;
    QTest::addRow("system part 8") << readRequest(9, 8) << systemAt(40) << 8;
    QTest::addRow("device information") << readRequest(9, 18) << systemAt(48) << 48;
    // The fourth readRequest argument selects the group, so a name read for slot 6 returns 16
    // bytes from groupAt(6).
    QTest::addRow("name of group 0") << readRequest(9, 0, 0, 0) << groupAt(0) << 16;
    QTest::addRow("name of slot 6") << readRequest(9, 0, 0, 6) << groupAt(6) << 16;
    // An output block is 296 bytes and the music block is 112 bytes, both read whole.
    QTest::addRow("output 11 of group 0")
        << readRequest(4, 11, 0x77, 0) << groupAt(0, layout::outputBlockOffset(11)) << 296;
    QTest::addRow("output 3 of slot 4")
        << readRequest(4, 3, 0x77, 4) << groupAt(4, layout::outputBlockOffset(3)) << 296;
    QTest::addRow("music of group 0")
        << readRequest(3, 0, 0x77, 0) << groupAt(0, layout::MusicBlockOffset) << 112;
}

void TestSimProcessor::answersReads()
{
    QFETCH(QByteArray, request);
    QFETCH(int, offset);
    QFETCH(int, length);

    SimProcessor p;
    // Make every area distinct so a payload from the wrong place shows.
    QByteArray memory = pattern(SimMemory::Size, 3);
    QVERIFY(p.setMemory(memory));
    const Reply r = ask(p, request);
    QCOMPARE(r.header.kind, quint8(frame::DataReply));
    // The reply header echoes the request's group, class, id and data id, which sit at frame bytes
    // 6 to 9.
    QCOMPARE(r.header.group, quint8(request.at(6)));
    QCOMPARE(r.header.cls, quint8(request.at(7)));
    QCOMPARE(r.header.id, quint8(request.at(8)));
    QCOMPARE(r.header.dataId, quint8(request.at(9)));
    // A class 9, id 0 read is a name. Only its first 13 bytes come from memory, so the rest of the
    // 16-byte payload is checked for length only.
    if (quint8(request.at(7)) == 9 && request.at(8) == 0) {
        // A name reads back as its 13 kept bytes.
        QCOMPARE(r.payload.left(13), memory.mid(offset, 13));
        QCOMPARE(r.payload.size(), length);
    } else {
        QCOMPARE(r.payload, memory.mid(offset, length));
    }
    // A read must leave the memory exactly as it was.
    QCOMPARE(p.memory(), memory);
}

void TestSimProcessor::statusComesFromMemory()
{
    SimProcessor p;
    // These writes to system records 2 and 5 feed the status read below. The status is built from
    // memory, not from a separate store.
    QCOMPARE(ask(p, writeRequest(9, 2, 0, 0, QByteArray::fromHex("0503000000000000"))).header.kind,
             quint8(frame::Acknowledge));
    QCOMPARE(ask(p, writeRequest(9, 5, 0, 0, QByteArray::fromHex("2c01000000000000"))).header.kind,
             quint8(frame::Acknowledge));

    // Record 2's first two bytes become MainSource 5 and MixSource 3. Record 5's bytes 0x2C and
    // 0x01 become the low and high master gain bytes, which together make 0x012C, or 300.
    const Reply r = ask(p, readRequest(9, 3));
    QCOMPARE(r.header.kind, quint8(frame::DataReply));
    QCOMPARE(r.payload.size(), layout::StatusCount);
    QCOMPARE(int(r.payload[status::MainSource]), 5);
    QCOMPARE(int(r.payload[status::MixSource]), 3);
    QCOMPARE(quint8(r.payload[status::MasterGainLow]), quint8(0x2C));
    QCOMPARE(int(r.payload[status::MasterGainHigh]), 1);
    QCOMPARE(int(r.payload[status::MasterOn]), 0);

    // The temperature wanders, but slowly and within a plausible band.
    int previous = r.payload[status::Temperature];
    // Over 200 reads, each temperature step is at most 1, and every value stays between 30 and 70.
    for (int i = 0; i < 200; ++i) {
        const int t = ask(p, readRequest(9, 3)).payload[status::Temperature];
        QVERIFY(qAbs(t - previous) <= 1);
        QVERIFY(t >= 30 && t <= 70);
        previous = t;
    }
}

void TestSimProcessor::writesLandInMemory_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("payload");

    // For a record write, the third writeRequest argument is the record index and the record lands
    // at index times 8. Record 31 of output 2 lands at outputBlockOffset(2) + 248. Record 36 of
    // output 11 lands at +288, the last 8 bytes of a 296-byte block.
    const QByteArray record = QByteArray::fromHex("0102030405060708");
    const QByteArray block = pattern(296, 9);
    const QByteArray musicBlock = pattern(112, 4);
    QTest::addRow("system part 7") << writeRequest(9, 7, 0, 0, record) << systemAt(24) << record;
    QTest::addRow("system part 8") << writeRequest(9, 8, 0, 0, record) << systemAt(40) << record;
    QTest::addRow("output record") << writeRequest(4, 2, 31, 0, record)
                                   << groupAt(0, layout::outputBlockOffset(2) + 31 * 8) << record;
    QTest::addRow("last output record")
        << writeRequest(4, 11, 36, 0, record) << groupAt(0, layout::outputBlockOffset(11) + 36 * 8) << record;
    // The music block holds 112 / 8 = 14 records, so record 13 is its last.
    QTest::addRow("music record") << writeRequest(3, 0, 13, 0, record)
                                  << groupAt(0, layout::MusicBlockOffset + 13 * 8) << record;
    QTest::addRow("output block of group 0")
        << writeRequest(4, 7, 0, 0, block) << groupAt(0, layout::outputBlockOffset(7)) << block;
    // A whole-block write with group 2 lands in slot 2's group, not in group 0.
    QTest::addRow("output block of slot 2")
        << writeRequest(4, 0, 0, 2, block) << groupAt(2, layout::outputBlockOffset(0)) << block;
    QTest::addRow("music block of group 0")
        << writeRequest(3, 0, 0, 0, musicBlock) << groupAt(0, layout::MusicBlockOffset) << musicBlock;
}

void TestSimProcessor::writesLandInMemory()
{
    QFETCH(QByteArray, request);
    QFETCH(int, offset);
    QFETCH(QByteArray, payload);

    SimProcessor p;
    // The expected memory is the starting memory with the payload spliced in. Comparing the whole
    // memory proves that no other byte moved.
    QByteArray expected = p.memory();
    expected.replace(offset, payload.size(), payload);
    const Reply r = ask(p, request);
    QCOMPARE(r.header.kind, quint8(frame::Acknowledge));
    QCOMPARE(r.header.cls, quint8(request.at(7)));
    QCOMPARE(r.header.id, quint8(request.at(8)));
    QCOMPARE(p.memory(), expected);
}

void TestSimProcessor::groupNameKeepsThirteenBytes()
{
    SimProcessor p;
    // A 16-byte name is sent, but only its first 13 bytes are stored. Bytes 13 to 15 of the field
    // stay zero, and group 0's name is untouched.
    QCOMPARE(ask(p, writeRequest(9, 0, 0, 3, QByteArray("ABCDEFGHIJKLMNO") + '\0')).header.kind,
             quint8(frame::Acknowledge));
    QCOMPARE(p.group(3).left(16), QByteArray("ABCDEFGHIJKLM") + QByteArray(3, '\0'));
    QCOMPARE(p.group(0).left(16), QByteArray(16, '\0'));
    const Reply r = ask(p, readRequest(9, 0, 0, 3));
    QCOMPARE(r.header.group, quint8(3));
    // Reading the name back gives the 13 kept bytes followed by a zero byte.
    QCOMPARE(r.payload.left(14), QByteArray("ABCDEFGHIJKLM") + '\0');
}

void TestSimProcessor::slotWriteThenRecallInOrder()
{
    SimProcessor p;
    // Writes every output block of slot 3. Comparing with a fresh processor shows that writes to a
    // slot leave group 0 alone.
    for (int c = 0; c < layout::OutputCount; ++c)
        QCOMPARE(ask(p, writeRequest(4, c, 0, 3, pattern(296, c))).header.kind, quint8(frame::Acknowledge));
    QCOMPARE(p.outputBlock(0, 0), SimProcessor().outputBlock(0, 0)); // the current program is untouched

    QVector<frame::Report> reports;
    for (int c = 0; c < layout::OutputCount; ++c)
        reports += p.request(readRequest(4, c, 0, 3));
    const QVector<Reply> replies = repliesIn(reports);
    QCOMPARE(replies.size(), layout::OutputCount);
    for (int c = 0; c < layout::OutputCount; ++c) {
        QCOMPARE(replies[c].header.kind, quint8(frame::DataReply));
        QCOMPARE(replies[c].header.group, quint8(3));
        QCOMPARE(replies[c].header.id, quint8(c));
        QCOMPARE(replies[c].header.dataId, quint8(0));
        QCOMPARE(replies[c].payload, pattern(296, c));
        // Recalling a slot makes it the current program.
        QCOMPARE(p.outputBlock(c, 0), pattern(296, c));
    }
}

void TestSimProcessor::factoryResetRestoresEverythingButTheSerialNumber()
{
    SimProcessor p(QStringLiteral("a"));
    const QByteArray factory = p.memory();
    // Changes a slot block, a slot name, system record 5 and an output record of group 0, so the
    // reset below has something to undo in each area.
    ask(p, writeRequest(4, 4, 0, 5, pattern(296, 1)));
    ask(p, writeRequest(9, 0, 0, 5, QByteArray("Slot five").leftJustified(16, '\0')));
    ask(p, writeRequest(9, 5, 0, 0, QByteArray(8, '\x11')));
    ask(p, writeRequest(4, 1, 3, 0, QByteArray(8, '\x22')));
    QVERIFY(p.memory() != factory);

    // A write of eight zero bytes to system id 96 resets the processor. Memory then equals the
    // snapshot taken at construction, which already held this processor's serial number.
    const Reply r = ask(p, writeRequest(9, 96, 0, 0, QByteArray(8, '\0')));
    QCOMPARE(r.header.kind, quint8(frame::Acknowledge));
    QCOMPARE(p.memory(), factory);
    QVERIFY(p.serialNumber().startsWith(QLatin1String("VQD-R260-")));
}

void TestSimProcessor::refusesWhatItDoesNotAccept_data()
{
    QTest::addColumn<QByteArray>("request");
    const QByteArray record(8, '\x33');
    // Kind 0x99 is not a kind the processor accepts. The header is built directly with
    // frame::build.
    frame::Header odd;
    odd.kind = 0x99;
    odd.cls = 9;
    odd.id = 2;
    odd.length = 8;
    QByteArray wrongAddress = readRequest(9, 2);
    // Byte 5 is changed to a different device address, and byte 22 is recomputed as the xor of the
    // 18 bytes from offset 4. The frame then differs from a valid one only in its address.
    wrongAddress[5] = 2;
    wrongAddress[22] = char(frame::xorOf(reinterpret_cast<const quint8*>(wrongAddress.constData()) + 4, 18));

    // Each row breaks one rule. It may write a single record into a slot, name output 12 or record
    // 37, read music channel 1 or group 7, or read a single record. It may also write the device
    // information, send a system part of 16 bytes instead of 8, or use an unknown id, class, kind
    // or address.
    QTest::addRow("record write into a slot") << writeRequest(4, 0, 3, 2, record);
    QTest::addRow("output channel 12") << writeRequest(4, 12, 3, 0, record);
    QTest::addRow("output record 37") << writeRequest(4, 0, 37, 0, record);
    QTest::addRow("music channel 1") << readRequest(3, 1, 0x77);
    QTest::addRow("group 7") << readRequest(4, 0, 0x77, 7);
    QTest::addRow("record read") << readRequest(4, 0, 5, 0);
    QTest::addRow("device information write") << writeRequest(9, 18, 0, 0, QByteArray(48, '\x44'));
    QTest::addRow("system part of wrong length") << writeRequest(9, 2, 0, 0, QByteArray(16, '\x44'));
    QTest::addRow("unknown system id") << readRequest(9, 77);
    QTest::addRow("unknown class") << readRequest(5, 0);
    QTest::addRow("unknown kind") << frame::build(odd);
    QTest::addRow("another device address") << wrongAddress;
}

void TestSimProcessor::refusesWhatItDoesNotAccept()
{
    QFETCH(QByteArray, request);
    SimProcessor p;
    const QByteArray before = p.memory();
    const Reply r = ask(p, request);
    // A refused request must leave memory untouched.
    QCOMPARE(r.header.kind, quint8(frame::NotAccepted));
    QCOMPARE(p.memory(), before);
}

void TestSimProcessor::requestsSplitAcrossReportsAreTakenWhole()
{
    SimProcessor p;
    // frame::split cuts the 296-byte write into 5 reports. feed answers nothing until the last
    // report arrives, then gives exactly one reply.
    const QVector<frame::Report> reports = frame::split(writeRequest(4, 9, 0, 0, pattern(296, 5)));
    QCOMPARE(reports.size(), 5);
    for (int i = 0; i < 4; ++i)
        QVERIFY(p.feed(reports[i]).isEmpty());
    QCOMPARE(repliesIn(p.feed(reports[4])).size(), 1);
    QCOMPARE(p.outputBlock(9), pattern(296, 5));
}

void TestSimProcessor::logsEveryRequestFrame()
{
    SimProcessor p;
    QVector<QByteArray> hooked;
    // The hook sees each request frame as the log does. clearLog empties the log, but requestCount
    // still counts both requests.
    p.setRequestHook([&hooked](const QByteArray& f) { hooked.append(f); });
    const QByteArray a = readRequest(9, 4);
    const QByteArray b = writeRequest(4, 1, 0, 2, pattern(296, 2));
    p.request(a);
    p.request(b);
    QCOMPARE(p.requestLog(), (QVector<QByteArray>{a, b}));
    QCOMPARE(hooked, p.requestLog());
    p.clearLog();
    QVERIFY(p.requestLog().isEmpty());
    QCOMPARE(p.requestCount(), 2);
}

void TestSimProcessor::rejectEvery()
{
    SimProcessor p;
    SimFaults f;
    // With rejectEvery set to 3, the third and sixth requests get the refusal kind. Memory keeps
    // the fifth write, whose bytes are all 5.
    f.rejectEvery = 3;
    p.setFaults(f);
    const QByteArray before = p.memory();
    QVector<quint8> kinds;
    for (int i = 0; i < 6; ++i)
        kinds.append(ask(p, writeRequest(9, 2, 0, 0, QByteArray(8, char(i + 1)))).header.kind);
    QCOMPARE(kinds, (QVector<quint8>{0x51, 0x51, 0x52, 0x51, 0x51, 0x52}));
    // The last accepted write stays; the refused sixth changed nothing.
    QCOMPARE(p.systemRecord().left(8), QByteArray(8, '\x05'));
    QVERIFY(before != p.memory());
}

void TestSimProcessor::garbageEvery()
{
    SimProcessor p;
    SimFaults f;
    // With garbageEvery set to 2, the second answer gains a leading report holding a damaged
    // frame. Decoding both reports still yields one good version reply.
    f.garbageEvery = 2;
    p.setFaults(f);
    const QVector<frame::Report> first = p.request(readRequest(9, 4));
    const QVector<frame::Report> second = p.request(readRequest(9, 4));
    QCOMPARE(first.size(), 1);
    QCOMPARE(second.size(), 2);
    // The first report of the second answer holds a damaged frame the receiver drops.
    QVERIFY(repliesIn(second.mid(0, 1)).isEmpty());
    const QVector<Reply> replies = repliesIn(second);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies[0].header.kind, quint8(frame::DataReply));
    QVERIFY(replies[0].payload.startsWith("MPNV-DV2.00"));
}

void TestSimProcessor::silentAfter()
{
    SimProcessor p;
    SimFaults f;
    // With silentAfter set to 2, the first two requests are answered. Later ones get no reports
    // and change nothing, but they are still counted, and the processor is not unplugged.
    f.silentAfter = 2;
    p.setFaults(f);
    QCOMPARE(p.request(readRequest(9, 3)).size(), 1);
    QCOMPARE(p.request(writeRequest(9, 2, 0, 0, QByteArray(8, '\x07'))).size(), 1);
    const QByteArray before = p.memory();
    QVERIFY(p.request(writeRequest(9, 2, 0, 0, QByteArray(8, '\x09'))).isEmpty());
    QVERIFY(p.request(readRequest(9, 3)).isEmpty());
    QCOMPARE(p.memory(), before);
    QCOMPARE(p.requestCount(), 4);
    QVERIFY(!p.unplugged());
}

void TestSimProcessor::unplugAfter()
{
    SimProcessor p;
    SimFaults f;
    // With unplugAfter set to 2, the second request is answered and then the processor unplugs.
    // Requests made while unplugged are neither answered nor counted, until replug.
    f.unplugAfter = 2;
    p.setFaults(f);
    QCOMPARE(p.request(readRequest(9, 3)).size(), 1);
    QVERIFY(!p.unplugged());
    QCOMPARE(p.request(readRequest(9, 3)).size(), 1);
    QVERIFY(p.unplugged());
    QVERIFY(p.request(readRequest(9, 3)).isEmpty());
    QCOMPARE(p.requestCount(), 2);
    p.replug();
    QVERIFY(!p.unplugged());
    QCOMPARE(p.request(readRequest(9, 3)).size(), 1);
}

void TestSimProcessor::stateSurvivesSaveAndLoad()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("state.bin"));
    SimProcessor a;
    ask(a, writeRequest(4, 6, 0, 1, pattern(296, 8)));
    QVERIFY(a.saveState(file));

    SimProcessor b;
    QVERIFY(b.loadState(file));
    QCOMPARE(b.memory(), a.memory());

    // Overwrites the saved state with text. loadState must fail on it and on a missing path,
    // leaving memory as it was.
    QFile damaged(file);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a state file");
    damaged.close();
    SimProcessor c;
    const QByteArray before = c.memory();
    QVERIFY(!c.loadState(file));
    QVERIFY(!c.loadState(dir.filePath(QStringLiteral("missing"))));
    QCOMPARE(c.memory(), before);
}

void TestSimProcessor::stateFileFollowsEveryChange()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("state.bin"));
    SimProcessor a;
    // With a state file set, only changes write it. The read leaves no file, and the name write
    // produces one that a second processor can load.
    a.setStateFile(file);
    ask(a, readRequest(9, 3));
    QVERIFY(!QFile::exists(file)); // a read changes nothing
    ask(a, writeRequest(9, 0, 0, 4, QByteArray("Kept").leftJustified(16, '\0')));
    SimProcessor b;
    QVERIFY(b.loadState(file));
    QCOMPARE(b.group(4).left(4), QByteArray("Kept"));
}

QTEST_GUILESS_MAIN(TestSimProcessor)
#include "test_simprocessor.moc"
