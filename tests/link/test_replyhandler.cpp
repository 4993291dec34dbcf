// Reply frames, built with the frame codec, stored into the parameter image.
#include "FrameCodec.h"
#include "ParameterImage.h"
#include "ReplyHandler.h"

#include <QTest>

#include <cstring>

using namespace vqd;
using Copy = ParameterImage::Copy;
using Event = ReplyHandler::Event;

// Registers Event with Qt's metatype system, which QTest::addColumn<Event> and QFETCH need before
// the enum can be carried in a data column.
Q_DECLARE_METATYPE(vqd::ReplyHandler::Event)

namespace {
// Takes the group first, so the test rows read group, class, id, then reorders the fields into the
// order frame::header expects.
frame::Header dataReply(int group, int cls, int id, int dataId, int length)
{
    return frame::header(frame::DataReply, cls, id, dataId, group, length);
}

// Copies n raw image bytes into a QByteArray, so QCOMPARE can print both sides when a comparison
// fails.
QByteArray bytes(const quint8* p, int n)
{
    return QByteArray(reinterpret_cast<const char*>(p), n);
}

// Runs a reply through a receiver, as the thread does, then through the handler.
Event feed(ReplyHandler& handler, const frame::Header& header, const QByteArray& payload)
{
    const QByteArray wire =
        frame::build(header, reinterpret_cast<const quint8*>(payload.constData()), payload.size());
    // A fresh receiver for every call, so nothing assembled from an earlier reply is carried into
    // this one.
    frame::Receiver receiver;
    // The handler runs only once the receiver reports Taken, meaning a whole frame was assembled
    // from the reports.
    for (const frame::Report& r : frame::split(wire))
        if (receiver.feed(r) == frame::Receiver::Step::Taken)
            return handler.handle(receiver.header(), receiver.payload());
    // Also the result when the reports never complete a frame.
    return Event::None;
}
} // namespace

class TestReplyHandler : public QObject
{
    Q_OBJECT
private slots:
    // Class 4 carries an output block, with the channel in the id field. With data id 0x77 the
    // block lands in the group named in the header. With data id 0 it lands in group 0 whatever
    // that group is, as the slot-recall row shows.
    void outputBlockLandsByItsHeader_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("dataId");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("landsIn"); // group whose block changes; -1: nothing stored
        QTest::addColumn<Event>("event");
        QTest::addRow("group 0 whole block") << 0 << 0x77 << 4 << 0 << Event::None;
        // Channel 11 is the last of channels 0..11, so group 0 reports Group0Read there and slot
        // 6, the last slot, reports AllSlotsRead there.
        QTest::addRow("channel 11 of group 0 ends the connect reads")
            << 0 << 0x77 << 11 << 0 << Event::Group0Read;
        QTest::addRow("slot recall, data id 0, lands in group 0") << 3 << 0 << 5 << 0 << Event::None;
        QTest::addRow("slot 3 whole block") << 3 << 0x77 << 5 << 3 << Event::None;
        QTest::addRow("slot 6 channel 11 ends read-all") << 6 << 0x77 << 11 << 6 << Event::AllSlotsRead;
        QTest::addRow("slot 5 channel 11 does not") << 5 << 0x77 << 11 << 5 << Event::None;
        // Channels run 0..11 and groups 0..6, so these two headers fall outside the image and
        // leave it unchanged.
        QTest::addRow("channel 12 stores nothing") << 0 << 0x77 << 12 << -1 << Event::None;
        QTest::addRow("group 7 stores nothing") << 7 << 0x77 << 3 << -1 << Event::None;
    }

    void outputBlockLandsByItsHeader()
    {
        QFETCH(int, group);
        QFETCH(int, dataId);
        QFETCH(int, channel);
        QFETCH(int, landsIn);
        QFETCH(Event, event);

        ParameterImage image;
        image.initialise();
        const ImageLock lock(image);
        ReplyHandler handler(image);
        QByteArray block(layout::OutputBlockSize, '\0');
        // Each byte gets a different value, e.g. byte 0 is 7, byte 1 is 20 and byte 20 wraps to
        // 11, so a block stored at a wrong offset cannot compare equal.
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i * 13 + 7);
        // Snapshot of group 0 before the reply, for the rows whose block must land elsewhere or
        // nowhere.
        const QByteArray untouched = bytes(image.groupBytes(lock, 0), layout::GroupSize);

        QCOMPARE(feed(handler, dataReply(group, 4, channel, dataId, block.size()), block), event);
        if (landsIn >= 0)
            QCOMPARE(bytes(image.outputBytes(lock, channel, Copy::Working, landsIn), layout::OutputBlockSize),
                     block);
        // For landsIn of -1 or a slot, group 0's working copy must be exactly as it was.
        if (landsIn != 0)
            QCOMPARE(bytes(image.groupBytes(lock, 0), layout::GroupSize), untouched);
        // Received values are committed, so change detection never sends them back.
        QCOMPARE(bytes(image.groupBytes(lock, 0, Copy::Shadow), layout::GroupSize),
                 bytes(image.groupBytes(lock, 0), layout::GroupSize));
    }

    void systemItemsCommitAfter7_8_18()
    {
        ParameterImage image;
        image.initialise();
        const ImageLock lock(image);
        ReplyHandler handler(image);
        const QByteArray part = QByteArray::fromHex("0102030405060708");
        // Class 9 carries system items. Item 52 lands at byte 32 of the system record, but on its
        // own it is not yet copied to the shadow.
        QCOMPARE(feed(handler, dataReply(0, 9, 52, 0, 8), part), Event::None);
        QCOMPARE(bytes(image.systemBytes(lock) + 32, 8), part);
        QCOMPARE(bytes(image.systemBytes(lock, Copy::Shadow) + 32, 8), QByteArray(8, '\0'));
        // Item 8 makes the handler copy all 96 working bytes into the shadow, the earlier item 52
        // included.
        QCOMPARE(feed(handler, dataReply(0, 9, 8, 0, 8), part), Event::None);
        QCOMPARE(bytes(image.systemBytes(lock, Copy::Shadow), 96), bytes(image.systemBytes(lock), 96));

        QByteArray info(48, 'S');
        // Item 18 carries the 48 bytes of device information, stored at byte 48. It also commits,
        // and it raises SystemRead.
        QCOMPARE(feed(handler, dataReply(0, 9, 18, 0, 48), info), Event::SystemRead);
        QCOMPARE(bytes(image.systemBytes(lock) + 48, 48), info);
        QCOMPARE(bytes(image.systemBytes(lock, Copy::Shadow), 96), bytes(image.systemBytes(lock), 96));
    }

    void groupNames_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("field"); // bytes 0..14 afterwards
        // Only 13 characters are kept, so bytes 13 and 14 of the field end up zero even though the
        // payload has 16 characters.
        QTest::addRow("13 characters kept whole")
            << 2 << QByteArray("ABCDEFGHIJKLMNOP") << QByteArray("ABCDEFGHIJKLM\0\0", 15);
        QTest::addRow("group 0") << 0 << QByteArray("Jazz\0\0\0\0\0\0\0\0\0\0\0\0", 16)
                                 << QByteArray("Jazz\0\0\0\0\0\0\0\0\0\0\0", 15);
        QTest::addRow("short reply: the rest is cleared")
            << 1 << QByteArray("Hi") << QByteArray("Hi\0\0\0\0\0\0\0\0\0\0\0\0\0", 15);
    }

    void groupNames()
    {
        QFETCH(int, group);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, field);
        ParameterImage image;
        image.initialise();
        const ImageLock lock(image);
        // Fills the field with 'x' first, so any byte the handler does not write or clear shows up
        // in the comparison.
        std::memset(image.groupBytes(lock, group), 'x', 16);
        ReplyHandler handler(image);
        // Class 9, id 0 is the name of the group given in the header.
        feed(handler, dataReply(group, 9, 0, 0, payload.size()), payload);
        QCOMPARE(bytes(image.groupBytes(lock, group), 15), field);
    }

    void version_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("kept");
        // Only DV1 and DV2 are accepted, and only with a dot as the ninth character. Text after
        // the zero byte does not count. At most 11 characters are kept, e.g. "MPNV-DV2.7zqrs"
        // keeps "MPNV-DV2.7z", and a rejected reply leaves version() empty.
        QTest::addRow("DV1") << QByteArray("MPNV-DV1.00\0\0", 13) << true << "MPNV-DV1.00";
        QTest::addRow("DV2, anything after") << QByteArray("MPNV-DV2.7zqrs") << true << "MPNV-DV2.7z";
        QTest::addRow("ninth character differs") << QByteArray("MPNV-DV2-00") << false << "";
        QTest::addRow("other processor") << QByteArray("MPNV-DV3.00") << false << "";
        QTest::addRow("cut at a zero byte") << QByteArray("MPNV-D\0V2.00", 12) << false << "";
    }

    void version()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        QFETCH(QString, kept);
        ParameterImage image;
        image.initialise();
        ReplyHandler handler(image);
        QCOMPARE(feed(handler, dataReply(0, 9, 4, 0, text.size()), text),
                 accepted ? Event::VersionAccepted : Event::VersionRejected);
        QCOMPARE(handler.version(), kept);
    }

    void statusFillsAtMostThirtyEntries()
    {
        ParameterImage image;
        image.initialise();
        ReplyHandler handler(image);
        QByteArray status(40, '\0');
        // Bytes 200..239. status(29) reading 229 shows the values come out unsigned, and only the
        // first 30 bytes are checked.
        for (int i = 0; i < status.size(); ++i)
            status[i] = char(200 + i);
        QCOMPARE(feed(handler, dataReply(0, 9, 3, 0, status.size()), status), Event::StatusRead);
        QCOMPARE(image.status(0), 200);
        QCOMPARE(image.status(29), 229);
    }

    void musicBlockHasNoCommit()
    {
        ParameterImage image;
        image.initialise();
        const ImageLock lock(image);
        ReplyHandler handler(image);
        const QByteArray block(layout::MusicBlockSize, char(0x5A));
        // Class 3 with data id 0x77 is the music block. Unlike output blocks and system items, it
        // is stored in the working copy only, so the shadow stays different.
        feed(handler, dataReply(0, 3, 0, 0x77, block.size()), block);
        QCOMPARE(bytes(image.musicBytes(lock), block.size()), block);
        QVERIFY(bytes(image.musicBytes(lock, Copy::Shadow), block.size()) != block);
        // A music block for group 2 lands in group 2's working copy.
        feed(handler, dataReply(2, 3, 0, 0x77, block.size()), QByteArray(block.size(), char(0x11)));
        QCOMPARE(bytes(image.musicBytes(lock, Copy::Working, 2), block.size()),
                 QByteArray(block.size(), char(0x11)));
    }
};

QTEST_GUILESS_MAIN(TestReplyHandler)
#include "test_replyhandler.moc"
