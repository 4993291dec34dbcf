// The preset-slot and preset-file batches, frame by frame, as the simulated
// processor receives them.
#include "ImageLock.h"
#include "LinkFixture.h"
#include "WireFrame.h"

using namespace linktest;

namespace {
// The batches that the tests start through PendingOperations flags, one case each.
enum class Batch
{
    Save,
    Load,
    DeleteCurrent,
    DeleteOther,
    ReadAll,
    SingleFile,
    WholeFile
};

// Hex of a request frame from its fields.
QByteArray frameHex(int kind, int group, int cls, int id, int dataId, const QByteArray& payload)
{
    return wireFrame(kind, group, cls, id, dataId, payload).toHex();
}
QByteArray read(int group, int cls, int id, int dataId)
{
    // Kind 0xA2 is a read request with an 8-byte zero payload.
    return frameHex(0xA2, group, cls, id, dataId, QByteArray(8, '\0'));
}
QByteArray nameWrite(int group, const QByteArray& name)
{
    // Kind 0xA1, class 9, id 0 writes a group name, zero-padded to 16 bytes. An empty name clears
    // all 16.
    return frameHex(0xA1, group, 9, 0, 0, name + QByteArray(16 - name.size(), '\0'));
}
QByteArray systemWrite(int id, const QByteArray& hex)
{
    // A system item write always goes to group 0.
    return frameHex(0xA1, 0, 9, id, 0, QByteArray::fromHex(hex));
}
// Only the header of a whole-block write; its payload is checked against the image.
QByteArray blockWriteHeader(int group, int channel)
{
    // fromHex skips the space, giving 14 bytes, that is 28 hex characters. batchFrames uses
    // exactly that length to recognise whole-block rows. Bytes 6 and 8 are overwritten with the
    // group and the channel.
    QByteArray h = QByteArray::fromHex("7c7c7ceea10100040000000028 01");
    h[6] = char(group);
    h[8] = char(channel);
    return h.toHex();
}
QByteArray blocks(int group)
{
    // One header for each of channels 0..11, each followed by the row separator.
    QByteArray rows;
    for (int c = 0; c < 12; ++c)
        rows += blockWriteHeader(group, c) + ' ';
    return rows;
}

// Eight-byte payloads for system item 5 that differ only in byte 6. Load, SingleFile and WholeFile
// send MasterOff first and MasterOn last.
const char* const MasterOff = "1b0000370064"
                              "0000";
const char* const MasterOn = "1b0000370064"
                             "0100";
} // namespace

// Lets Batch be used as a QTest data column.
Q_DECLARE_METATYPE(Batch)

class TestSlotBatches : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }

    void batchFrames_data()
    {
        QTest::addColumn<Batch>("batch");
        QTest::addColumn<QByteArray>("expected"); // frames in hex, separated by spaces
        QTest::addColumn<int>("progressMax");     // 0: the batch reports no progress

        const QByteArray off = systemWrite(5, MasterOff);
        const QByteArray on = systemWrite(5, MasterOn);

        // Save writes the name to slot 3 and to group 0, then slot 3's twelve blocks, then item 52
        // with 3 as the current preset.
        QTest::addRow("save into slot 3") << Batch::Save
                                          << nameWrite(3, "Mine") + ' ' + nameWrite(0, "Mine") + ' ' +
                                                 blocks(3) + systemWrite(52, "0300000000000000")
                                          << 14;

        // The reads use data id 0, so each reply lands in group 0. That is how slot 2's blocks
        // become the current program.
        QByteArray load = off + ' ';
        for (int c = 0; c < 12; ++c)
            load += read(2, 4, c, 0) + ' ';
        QTest::addRow("load slot 2") << Batch::Load
                                     << load + nameWrite(0, "Two") + ' ' + on + ' ' +
                                            systemWrite(52, "0200000000000000")
                                     << 15;

        // Deleting the current slot clears slot 4's name. After the name and item 52 go out as
        // usual, group 0 is renamed "Custom" and item 52 is sent again with preset 0.
        QTest::addRow("delete the current preset")
            << Batch::DeleteCurrent
            << nameWrite(4, "") + ' ' + nameWrite(0, "Mine") + ' ' + systemWrite(52, "0400000000000000") +
                   ' ' + nameWrite(0, "Custom") + ' ' + systemWrite(52, "0000000000000000")
            << 0;
        // Deleting another slot leaves the current preset at 4 and sends nothing after item 52.
        QTest::addRow("delete another slot")
            << Batch::DeleteOther
            << nameWrite(5, "") + ' ' + nameWrite(0, "Mine") + ' ' + systemWrite(52, "0400000000000000") << 0;

        // Data id 0x77 makes each reply land in its own slot, six slots of 12 channels, 72 reads
        // in all.
        QByteArray readAll;
        for (int g = 1; g <= 6; ++g)
            for (int c = 0; c < 12; ++c)
                readAll += read(g, 4, c, 0x77) + ' ';
        QTest::addRow("read all slots") << Batch::ReadAll << readAll << 72;

        QTest::addRow("single preset file") << Batch::SingleFile << off + ' ' + blocks(0) + on << 14;

        QByteArray whole = off + ' ';
        // These parts repeat the system bytes that start() puts into the image, except item 5,
        // which goes out as MasterOff although the image holds MasterOn's bytes.
        const QList<QPair<int, const char*>> parts{{2, "010a3c3c00000002"},  {5, MasterOff},
                                                   {6, "0107020803090d10"},  {7, "0e11161700000000"},
                                                   {52, "0400000000000000"}, {8, "0001000000000000"}};
        for (const auto& part : parts)
            whole += systemWrite(part.first, part.second) + ' ';
        whole += blocks(0);
        for (int g = 1; g <= 6; ++g)
            whole += nameWrite(g, "Slot" + QByteArray::number(g)) + ' ' + blocks(g);
        QTest::addRow("whole-machine file") << Batch::WholeFile << whole + on << 98;
    }

    void batchFrames()
    {
        QFETCH(Batch, batch);
        QFETCH(QByteArray, expected);
        QFETCH(int, progressMax);

        LinkFixture link;
        QVERIFY(link.connectLink());
        // Priming traffic is allowed to finish before the spies are created, so they count only
        // the batch.
        prime(link);
        QVERIFY(link.waitIdle());
        ThreadSpy progress(link.comm, &DataCommunication::submitPersent);
        ThreadSpy allRead(link.comm, &DataCommunication::readOutAllData);
        ThreadSpy fileDone(link.comm, &DataCommunication::sendDownPresetFile);
        ThreadSpy bar(link.comm, &DataCommunication::showProcessBar);

        {
            // start() and clearLog() run while one lock is held, so the log only keeps frames
            // logged after the batch was set up.
            const ImageLock lock(link.image);
            start(link, batch);
            link.clearLog();
        }
        QVERIFY(link.waitIdle(20000));

        const QList<QByteArray> rows = expected.trimmed().split(' ');
        // Status polls are left out, so the count and order compare only the batch's own frames.
        const QVector<QByteArray> sent = link.requestsBesidesStatus();
        QCOMPARE(sent.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            // Only as many hex characters as the row has are compared, so whole-block rows check
            // just the 14-byte header.
            const QByteArray got = sent.at(i).toHex().left(rows.at(i).size());
            if (got != rows.at(i))
                QFAIL(qPrintable(QStringLiteral("frame %1: %2, expected %3")
                                     .arg(i)
                                     .arg(QString::fromLatin1(got), QString::fromLatin1(rows.at(i)))));
            if (rows.at(i).size() == 28) // a whole-block write carries the image's block
                QCOMPARE(sent.at(i).mid(14, 296), blockSource(link, sent.at(i)));
        }

        if (progressMax > 0) {
            // The progress signal fires once per step and ends at progressMax, which also equals
            // the request counter. Exactly one of the progress bar and the file-done signal fires.
            QCOMPARE(progress.count(), progressMax);
            QCOMPARE(progress.last().at(0).toInt(), progressMax);
            QCOMPARE(link.comm->requestCounter(), progressMax);
            QCOMPARE(bar.count() + fileDone.count(), 1);
        }
        if (batch == Batch::ReadAll) {
            QCOMPARE(allRead.count(), 1);
            QCOMPARE(fileDone.count(), 1);
            // Read-all ends with sendDownPresetFile(false) and one readOutAllData. Channel 7 of
            // every slot is then checked against the simulator.
            QCOMPARE(fileDone.at(0).at(0).toBool(), false);
            const ImageLock lock(link.image);
            for (int g = 1; g <= 6; ++g)
                QCOMPARE(QByteArray(
                             reinterpret_cast<const char*>(link.image.outputBytes(lock, 7, Copy::Working, g)),
                             296),
                         link.sim().outputBlock(7, g));
        }
        if (batch == Batch::Load) {
            // The 444 planted in slot 2 by prime() reaches both the working copy and the shadow of
            // the current program.
            QCOMPARE(link.image.output(4).channelGain(), 444);
            QCOMPARE(link.image.output(4, Copy::Shadow).channelGain(), 444);
        }
        if (batch == Batch::DeleteCurrent)
            QCOMPARE(link.image.groupName(0), QStringLiteral("Custom"));
        if (batch == Batch::WholeFile)
            QCOMPARE(int(quint8(link.sim().outputBlock(9, 6).at(0))), 6 * 16 + 9);
    }

private:
    // Known values for the parts of the processor's memory that the rows show.
    static void prime(LinkFixture& link)
    {
        const ImageLock lock(link.image);
        const QByteArray part5 = QByteArray::fromHex(MasterOn);
        // Puts MasterOn's bytes at byte 8 of the system record, current preset 4 and the name
        // "Mine" in group 0, and marks the name as pending to send.
        std::memcpy(link.image.systemBytes(lock) + 8, part5.constData(), 8);
        link.image.systemBytes(lock)[sys::CurrentPreset] = 4;
        link.image.setGroupName(0, QStringLiteral("Mine"));
        link.pending.nameSend = true;
        // Slot 2 of the processor holds a block the load must bring into the current program.
        QByteArray slot2 = link.sim().outputBlock(4, 2);
        // 444 is stored low byte first: 0xBC at byte 250 and 0x01 at byte 251, which channelGain()
        // reads back as 444.
        slot2[250] = char(444 & 0xFF);
        slot2[251] = char(444 >> 8);
        QByteArray memory = link.sim().memory();
        // The changed block replaces channel 4 of group 2 in the simulator's memory.
        memory.replace(SimMemory::groupOffset(2) + layout::outputBlockOffset(4), 296, slot2);
        link.sim().setMemory(memory);
    }

    static void start(LinkFixture& link, Batch batch)
    {
        ParameterImage& image = link.image;
        PendingOperations& pending = link.pending;
        const ImageLock lock(image);
        switch (batch) {
        case Batch::Save:
            image.setGroupName(3, QStringLiteral("Mine"));
            for (int c = 0; c < 12; ++c)
                std::memcpy(image.outputBytes(lock, c, Copy::Working, 3),
                            image.outputBytes(lock, c, Copy::Shadow), 296);
            image.outputBytes(lock, 5, Copy::Working, 3)[0] = 0x33;
            image.systemBytes(lock)[sys::CurrentPreset] = 3;
            link.state.setSelectedSlot(3);
            pending.presetTransferHold = true;
            pending.slotSave = true;
            break;
        case Batch::Load:
            image.setGroupName(0, QStringLiteral("Two"));
            image.systemBytes(lock)[sys::CurrentPreset] = 2;
            link.state.setSelectedSlot(2);
            pending.presetTransferHold = true;
            pending.slotLoad = true;
            break;
        case Batch::DeleteCurrent:
        case Batch::DeleteOther: {
            const int slot = batch == Batch::DeleteCurrent ? 4 : 5;
            // Deleting clears the slot's 16 name bytes in the image before the flag is set.
            std::memset(image.groupBytes(lock, slot), 0, 16);
            pending.slotToDelete = slot;
            break;
        }
        case Batch::ReadAll:
            pending.readAllSlots = true;
            break;
        case Batch::SingleFile:
            for (int c = 0; c < 12; ++c)
                image.outputBytes(lock, c, Copy::Shadow)[250] = quint8(10 * c);
            std::memcpy(image.groupBytes(lock, 0), image.groupBytes(lock, 0, Copy::Shadow),
                        layout::GroupSize);
            pending.presetTransferHold = true;
            pending.singlePresetDownload = true;
            break;
        case Batch::WholeFile: {
            const QByteArray system = QByteArray::fromHex("010a3c3c00000002"
                                                          "1b00003700640100"
                                                          "0107020803090d10"
                                                          "0e11161700000000"
                                                          "0400000000000000"
                                                          "0001000000000000");
            // Shadow and working copy get the same 48 system bytes, which the expected WholeFile
            // rows repeat.
            std::memcpy(image.systemBytes(lock, Copy::Shadow), system.constData(), size_t(system.size()));
            std::memcpy(image.systemBytes(lock), system.constData(), size_t(system.size()));
            for (int g = 1; g <= 6; ++g) {
                image.setGroupName(g, QStringLiteral("Slot%1").arg(g));
                for (int c = 0; c < 12; ++c)
                    image.outputBytes(lock, c, Copy::Working, g)[0] = quint8(g * 16 + c);
            }
            pending.presetTransferHold = true;
            pending.wholeMachineDownload = true;
            break;
        }
        }
    }

    // The image block a whole-block write was built from: the shadow copy for
    // group 0, the preset group otherwise.
    static QByteArray blockSource(LinkFixture& link, const QByteArray& frame)
    {
        // Reads the group and channel from bytes 6 and 8, the same positions blockWriteHeader
        // fills in.
        const int group = frame[6];
        const int channel = frame[8];
        const ImageLock lock(link.image);
        const quint8* block = group == 0 ? link.image.outputBytes(lock, channel, Copy::Shadow)
                                         : link.image.outputBytes(lock, channel, Copy::Working, group);
        return QByteArray(reinterpret_cast<const char*>(block), 296);
    }
};

QTEST_GUILESS_MAIN(TestSlotBatches)
#include "test_slotbatches.moc"
