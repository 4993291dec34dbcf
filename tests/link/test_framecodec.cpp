/*
 * Checks how frames are built and cut into input reports, and how the receiver searches reports
 * for a frame and takes it. reportsOf lays raw bytes into reports at a chosen offset, so a frame
 * can start mid-report or run across reports. reply builds complete frames with build, which the
 * receiver tests then damage, shift or pack together. The Receiver is fed one report at a time and
 * answers GoOn until a whole frame with a valid check and end byte is in.
 */
#include "FrameCodec.h"

#include <QTest>

using namespace vqd::frame;

namespace {
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Lays the given bytes into consecutive input reports, starting at `offset` in the first.
QVector<Report> reportsOf(const QByteArray& bytes, int offset = 0)
{
    QVector<Report> reports;
    Report r{};
    // Index 0 is the report id and stays 0, so data starts at index 1, moved on by `offset`.
    int at = 1 + offset;
    for (char c : bytes) {
        // A report is closed only when another byte arrives, so the last one is appended after the
        // loop, zero-filled behind the data.
        if (at == ReportSize) {
            reports.append(r);
            r = Report{};
            at = 1;
        }
        r[size_t(at++)] = quint8(c);
    }
    reports.append(r);
    return reports;
}

// The header's length is the payload size, so the frame carries its payload, then the check and
// end bytes that build adds.
QByteArray reply(quint8 kind, quint8 cls, quint8 id, const QByteArray& payload, quint8 group = 0,
                 quint8 dataId = 0)
{
    Header h;
    h.kind = kind;
    h.group = group;
    h.cls = cls;
    h.id = id;
    h.dataId = dataId;
    h.length = quint16(payload.size());
    return build(h, reinterpret_cast<const quint8*>(payload.constData()), payload.size());
}
} // namespace

class TestFrameCodec : public QObject
{
    Q_OBJECT
private slots:
    void buildsRequests_data();
    void buildsRequests();
    void splitsIntoReports();
    void receives_data();
    void receives();
    void frameSplitAcrossReportsIsTakenWhenComplete();
    void secondFrameInSameReportIsLost();
};

void TestFrameCodec::buildsRequests_data()
{
    QTest::addColumn<int>("cls");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("dataId");
    QTest::addColumn<QByteArray>("expected");

    // The two rows differ only in id, 4 against 3, and their check bytes differ by the same XOR:
    // 0xa6 ^ 0xa1 = 7 = 4 ^ 3.
    QTest::newRow("version read") << 9 << 4 << 0
                                  << hex("7c7c7cee a2 01 00 09 04 00 0000 0800 0000000000000000 a6 aa");
    QTest::newRow("status read") << 9 << 3 << 0
                                 << hex("7c7c7cee a2 01 00 09 03 00 0000 0800 0000000000000000 a1 aa");
}

void TestFrameCodec::buildsRequests()
{
    QFETCH(int, cls);
    QFETCH(int, id);
    QFETCH(int, dataId);
    QFETCH(QByteArray, expected);
    Header h;
    h.kind = Read;
    h.cls = quint8(cls);
    h.id = quint8(id);
    h.dataId = quint8(dataId);
    h.length = 8;
    QCOMPARE(build(h).toHex(' '), expected.toHex(' '));
}

void TestFrameCodec::splitsIntoReports()
{
    Header h;
    h.kind = Read;
    h.cls = OutputClass;
    h.id = 11;
    h.dataId = WholeBlock;
    h.length = 8;
    const QByteArray read = build(h);
    // 24 bytes: four sync bytes, ten header bytes, eight payload bytes, the check byte and the end
    // byte.
    QCOMPARE(read.size(), 24);
    QCOMPARE(quint8(read[22]), quint8(0xD3));
    QCOMPARE(quint8(read[23]), End);
    QCOMPARE(split(read).size(), 1);

    h.kind = Write;
    h.dataId = 0;
    h.length = 296;
    const QByteArray block = build(h);
    const QVector<Report> reports = split(block);
    // 4 + 10 + 296 + 2 = 312 frame bytes at 64 per report: four full reports and 56 bytes in a
    // fifth.
    QCOMPARE(reports.size(), 5);
    for (const Report& r : reports)
        QCOMPARE(int(r[0]), 0);
    // The fifth report holds frame bytes 256 to 311, so the end byte, frame byte 311, sits at
    // index 1 + 311 - 256.
    QCOMPARE(int(reports[4][1 + 312 - 256 - 1]), int(End));
    QCOMPARE(int(reports[4][1 + 312 - 256]), 0); // padding
}

void TestFrameCodec::receives_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("taken");

    const QByteArray ack = reply(Acknowledge, SystemClass, 2, QByteArray(8, 0));
    QTest::newRow("acknowledge") << ack << 0 << true;
    QTest::newRow("noise before sync") << hex("0011aa7cee") + ack << 0 << true;
    // The frame must open with exactly three sync bytes before 0xEE: one sync byte too many or too
    // few is refused.
    QTest::newRow("four sync bytes") << QByteArray(1, char(Sync)) + ack << 0 << false;
    QTest::newRow("two sync bytes") << ack.mid(1) << 0 << false;
    // Offset 61 puts the three sync bytes at indexes 62 to 64 of the first report.
    QTest::newRow("sync straddles reports") << ack << 61 << true; // 0xEE opens the second report
    QByteArray badCheck = ack;
    badCheck[badCheck.size() - 2] = char(badCheck[badCheck.size() - 2] ^ 1);
    QTest::newRow("wrong check byte") << badCheck << 0 << false;
    QByteArray badEnd = ack;
    badEnd[badEnd.size() - 1] = 0;
    QTest::newRow("wrong end byte") << badEnd << 0 << false;
    QTest::newRow("declared longer than the buffer")
        << hex("7c7c7cee 53 01 00 04 00 00 0000 8001") + QByteArray(400, 0) << 0 << false;
    // 387 payload bytes give 387 + 13 bytes from the start byte, as many as the receiver holds.
    QTest::newRow("longest frame that fits")
        << reply(DataReply, OutputClass, 0, QByteArray(387, 7)) << 0 << true;
}

void TestFrameCodec::receives()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, offset);
    QFETCH(bool, taken);

    Receiver receiver;
    bool seen = false;
    for (const Report& r : reportsOf(bytes, offset))
        seen = seen || receiver.feed(r) == Receiver::Step::Taken;
    QCOMPARE(seen, taken);
}

void TestFrameCodec::frameSplitAcrossReportsIsTakenWhenComplete()
{
    QByteArray payload(296, 0);
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 7);
    const QByteArray frame = reply(DataReply, OutputClass, 5, payload, 0, WholeBlock);
    // The last payload byte, the check byte and the end byte arrive in the last report.
    const QVector<Report> reports = reportsOf(frame, 64 - (frame.size() - 3) % 64);
    Receiver receiver;
    for (int i = 0; i < reports.size() - 1; ++i)
        QCOMPARE(receiver.feed(reports[i]), Receiver::Step::GoOn);
    QCOMPARE(receiver.feed(reports.last()), Receiver::Step::Taken);
    QCOMPARE(int(receiver.header().kind), int(DataReply));
    QCOMPARE(int(receiver.header().cls), int(OutputClass));
    QCOMPARE(int(receiver.header().id), 5);
    QCOMPARE(int(receiver.header().dataId), int(WholeBlock));
    QCOMPARE(receiver.payloadLength(), 296);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(receiver.payload()), 296), payload);
}

void TestFrameCodec::secondFrameInSameReportIsLost()
{
    const QByteArray first = reply(Acknowledge, SystemClass, 2, QByteArray(8, 0));
    const QByteArray second = reply(Acknowledge, SystemClass, 5, QByteArray(8, 0));
    Receiver receiver;
    const QVector<Report> reports = reportsOf(first + second);
    // Two 24-byte frames make 48 bytes, which fit in one report.
    QCOMPARE(reports.size(), 1);
    QCOMPARE(receiver.feed(reports[0]), Receiver::Step::Taken);
    QCOMPARE(int(receiver.header().id), 2);
    Report empty{};
    QCOMPARE(receiver.feed(empty), Receiver::Step::GoOn);

    // After a taken frame the search starts afresh with the next report.
    QCOMPARE(receiver.feed(reportsOf(second)[0]), Receiver::Step::Taken);
    QCOMPARE(int(receiver.header().id), 5);
}

QTEST_GUILESS_MAIN(TestFrameCodec)
#include "test_framecodec.moc"
