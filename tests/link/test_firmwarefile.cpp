// Firmware files taken apart into images and turned into the loader's steps,
// against step lists written out by hand from the loader's protocol.
#include "FirmwareFile.h"
#include "UpgradeSequencer.h"

#include <QTest>

using namespace vqd;
using Step = UpgradeSequencer::Step;
using Steps = QVector<Step>;

Q_DECLARE_METATYPE(Step)

namespace {

QByteArray counting(int n, int from = 1)
{
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes.append(char((from + i) & 0xFF));
    return bytes;
}

QByteArray ff(int n)
{
    return QByteArray(n, char(0xFF));
}

Step restart()
{
    return {UpgradeSequencer::Restart, QByteArray(16, '\0')};
}

Step step(int id, const QByteArray& payload)
{
    return {id, payload};
}

Step byteStep(int id, int value)
{
    return {id, QByteArray(1, char(value))};
}

Steps drain(UpgradeSequencer& sequencer)
{
    Steps all;
    for (Steps part = sequencer.next(); !part.isEmpty(); part = sequencer.next())
        all += part;
    return all;
}

QString describe(const Steps& steps)
{
    QStringList out;
    for (const Step& s : steps)
        out << QStringLiteral("%1:%2").arg(s.id).arg(QString::fromLatin1(s.payload.toHex()));
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestFirmwareFile : public QObject
{
    Q_OBJECT
private slots:
    void refusedFiles_data();
    void refusedFiles();
    void smallFilesGiveTheirSteps_data();
    void smallFilesGiveTheirSteps();
    void everyImageByteGoesOutOnce_data();
    void everyImageByteGoesOutOnce();
    void largeFileWithDspImage();
    void checksStayFromAnEarlierFile();
    void partsEndAtOneBlock();
    void checkTakesEveryByteAfterTheHead();
};

void TestFirmwareFile::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("9 bytes") << QByteArray("WPAN12345");
    QTest::addRow("no tag") << counting(200);
    QTest::addRow("a PAN tag at the very end") << QByteArray("0123456789WPAN");
    QTest::addRow("a PAN tag of the other family") << QByteArray("WXYZ").append("DPAN").append(counting(8));
}

void TestFirmwareFile::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QString why;
    QVERIFY(!FirmwareFile::parse(bytes, &why));
    QVERIFY(!why.isEmpty());
}

void TestFirmwareFile::smallFilesGiveTheirSteps_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<int>("total");

    // "WPAN" and six bytes: a PAN image of six, its check 0x12 ^ 5 ^ 6, and
    // the finish with the MCU check no file has set yet.
    QTest::addRow("10-byte PAN file") << QByteArray("WPAN").append(counting(6))
                                      << Steps{step(255, {}),
                                               restart(),
                                               restart(),
                                               step(49, counting(4)),
                                               step(50, counting(2, 5).append(ff(46))),
                                               byteStep(51, 0x12 ^ 5 ^ 6),
                                               byteStep(57, 0)}
                                      << 10 / 48 + 9;

    // MCU then PAN in a small file: the PAN part first, then the MCU part
    // without a restart of its own.
    const QByteArray mcu = counting(8, 0x20);
    const QByteArray pan = counting(5, 0x40);
    QTest::addRow("small MCU and PAN file") << QByteArray("WMCU").append(mcu).append("WPAN").append(pan)
                                            << Steps{step(255, {}),
                                                     restart(),
                                                     restart(),
                                                     step(49, pan.left(4)),
                                                     step(50, pan.mid(4).append(ff(47))),
                                                     byteStep(51, 0x12 ^ 0x44),
                                                     step(55, mcu.left(4)),
                                                     step(56, mcu.mid(4).append(ff(44))),
                                                     byteStep(57, 0x12 ^ 0x24 ^ 0x25 ^ 0x26 ^ 0x27)}
                                            << 21 / 48 + 9;

    // The other tag family, MCU only: the MCU part with its restart.
    QTest::addRow("small MCU file, D tags")
        << QByteArray("DMCU").append(counting(6, 0x10))
        << Steps{step(255, {}), restart(), step(55, counting(4, 0x10)),
                 step(56, counting(2, 0x14).append(ff(46))), byteStep(57, 0x12 ^ 0x14 ^ 0x15)}
        << 10 / 48 + 6;

    // A PAN image of 4 + 48 bytes ends with one full block and no block of padding.
    const QByteArray full = counting(52, 0x60);
    QTest::addRow("PAN blocks that end on a block boundary") << QByteArray("WPAN").append(full)
                                                             << Steps{step(255, {}),
                                                                      restart(),
                                                                      restart(),
                                                                      step(49, full.left(4)),
                                                                      step(50, full.mid(4)),
                                                                      byteStep(51, FirmwareFile::check(full)),
                                                                      byteStep(57, 0)}
                                                             << 56 / 48 + 9;
}

void TestFirmwareFile::smallFilesGiveTheirSteps()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Steps, steps);
    QFETCH(int, total);
    const std::optional<FirmwareFile> file = FirmwareFile::parse(bytes);
    QVERIFY(file);
    QCOMPARE(file->totalSteps, total);
    UpgradeSequencer sequencer;
    sequencer.load(*file);
    const Steps sent = drain(sequencer);
    QVERIFY2(sent == steps, qPrintable(describe(sent)));
    QVERIFY(sequencer.finished());
}

void TestFirmwareFile::everyImageByteGoesOutOnce_data()
{
    QTest::addColumn<int>("panBytes");
    QTest::addColumn<int>("mcuBytes");
    // Around the block boundaries: 48·k + 1 data bytes after the head give k
    // full blocks and one block of one byte and 47 bytes 0xFF.
    // A small file with an MCU image holds at least six of its bytes.
    for (int pan : {0, 2, 4, 5, 4 + 48, 4 + 48 + 1, 4 + 3 * 48 + 1, 4 + 3 * 48 - 1})
        for (int mcu : {0, 6, 4 + 48, 4 + 48 * 2 + 1})
            if (pan + mcu > 0)
                QTest::addRow("PAN %d, MCU %d", pan, mcu) << pan << mcu;
}

void TestFirmwareFile::everyImageByteGoesOutOnce()
{
    QFETCH(int, panBytes);
    QFETCH(int, mcuBytes);
    const QByteArray mcu = counting(mcuBytes, 3);
    const QByteArray pan = counting(panBytes, 101);
    QByteArray bytes = mcuBytes > 0 ? QByteArray("WMCU").append(mcu) : QByteArray("W...");
    if (panBytes > 0)
        bytes.append("WPAN").append(pan);
    const std::optional<FirmwareFile> file = FirmwareFile::parse(bytes);
    QVERIFY(file);
    UpgradeSequencer sequencer;
    sequencer.load(*file);
    const Steps steps = drain(sequencer);

    // The images put together again from the heads and blocks, padding cut off.
    QByteArray panSent, mcuSent;
    int panBlocks = 0, mcuBlocks = 0, finishes = 0, panChecks = 0;
    for (const Step& s : steps) {
        switch (s.id) {
        case UpgradeSequencer::PanHead:
            panSent += s.payload;
            break;
        case UpgradeSequencer::PanBlock:
            panSent += s.payload;
            ++panBlocks;
            break;
        case UpgradeSequencer::McuHead:
            mcuSent += s.payload;
            break;
        case UpgradeSequencer::McuBlock:
            mcuSent += s.payload;
            ++mcuBlocks;
            break;
        case UpgradeSequencer::PanCheck:
            ++panChecks;
            break;
        case UpgradeSequencer::Finish:
            ++finishes;
            QCOMPARE(s.payload, QByteArray(1, char(mcuBytes > 0 ? FirmwareFile::check(mcu) : 0)));
            break;
        }
    }
    const auto blocks = [](int size) { return size > 4 ? (size - 4 + 47) / 48 : 0; };
    QCOMPARE(panBlocks, blocks(panBytes));
    QCOMPARE(mcuBlocks, blocks(mcuBytes));
    QCOMPARE(panSent.left(panBytes), pan);
    if (panBytes >= 4) // what follows the image is padding
        QCOMPARE(panSent.mid(panBytes), ff(panSent.size() - panBytes));
    QCOMPARE(mcuSent.left(mcuBytes), mcu);
    QCOMPARE(panChecks, panBytes > 0 ? 1 : 0);
    QCOMPARE(finishes, 1);
    QCOMPARE(steps.last().id, int(UpgradeSequencer::Finish));
    // One restart before the first image; the MCU part adds none after a PAN part.
    QCOMPARE(std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.id == 54; }),
             panBytes > 0 ? 2L : 1L);
}

void TestFirmwareFile::largeFileWithDspImage()
{
    // A DSP image with an MCU image behind it: DSP tag, image to 0x3FFFF,
    // filler, MCU tag at 0x40004, MCU image from 0x40008.
    QByteArray bytes = QByteArray("WDSP").append(counting(FirmwareFile::DspImageSize, 7));
    bytes.append(QByteArray(5, 'x'));
    QCOMPARE(bytes.size(), 0x40004);
    const QByteArray mcu = counting(4 + 48 + 10, 90);
    bytes.append("WMCU").append(mcu);
    const std::optional<FirmwareFile> file = FirmwareFile::parse(bytes);
    QVERIFY(file);
    QCOMPARE(file->dsp, bytes.mid(4, 262139));
    QCOMPARE(file->mcu, mcu);
    QCOMPARE(file->totalSteps, (bytes.size() - 5 - 262143) / 48 + 5957 + 6);

    UpgradeSequencer sequencer;
    sequencer.load(*file);
    const Steps steps = drain(sequencer);
    QCOMPARE(steps.at(0).id, 255);
    QCOMPARE(steps.at(1), restart());
    QCOMPARE(steps.at(2), step(58, QByteArray(16, '\0')));
    // 262139 = 5957 · 44 + 31: 5957 blocks behind their address, then the
    // last 31 bytes written from the payload's start, over the address.
    const int dspBlocks =
        int(std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.id == 59; }));
    QCOMPARE(dspBlocks, 5958);
    const Step& second = steps.at(4);
    QCOMPARE(second.payload.left(4), QByteArray::fromHex("2c000000")); // address 44
    QCOMPARE(second.payload.mid(4), file->dsp.mid(44, 44));
    const Step& lastDsp = steps.at(3 + 5957);
    QCOMPARE(lastDsp.id, 59);
    QCOMPARE(lastDsp.payload, file->dsp.right(31).append(QByteArray(17, '\0')));
    // The MCU part follows without a restart of its own.
    QCOMPARE(steps.at(4 + 5957).id, 55);
    QCOMPARE(steps.last(), byteStep(57, FirmwareFile::check(mcu)));
}

void TestFirmwareFile::checksStayFromAnEarlierFile()
{
    UpgradeSequencer sequencer;
    const QByteArray mcu = counting(9, 50);
    sequencer.load(*FirmwareFile::parse(QByteArray("WMCU").append(mcu)));
    drain(sequencer);
    // A PAN-only file: its finish step carries the MCU check of the file before.
    sequencer.load(*FirmwareFile::parse(QByteArray("WPAN").append(counting(8))));
    const Steps steps = drain(sequencer);
    QCOMPARE(steps.last(), byteStep(57, FirmwareFile::check(mcu)));
}

void TestFirmwareFile::partsEndAtOneBlock()
{
    // The link queues one part when its queue is empty: no part holds more than one block.
    UpgradeSequencer sequencer;
    sequencer.load(
        *FirmwareFile::parse(QByteArray("WMCU").append(counting(300)).append("WPAN").append(counting(300))));
    for (Steps part = sequencer.next(); !part.isEmpty(); part = sequencer.next()) {
        const int blocks = int(std::count_if(
            part.begin(), part.end(), [](const Step& s) { return s.id == 50 || s.id == 56 || s.id == 59; }));
        QVERIFY(blocks <= 1);
    }
}

void TestFirmwareFile::checkTakesEveryByteAfterTheHead()
{
    // The check folds eight bytes at a time: every length and start within
    // the buffer must give the byte-by-byte result.
    QByteArray buffer;
    for (int i = 0; i < 64; ++i)
        buffer.append(char((i * 37 + 11) & 0xFF));
    for (int start = 0; start < 3; ++start)
        for (int length = 0; length <= 40; ++length) {
            const QByteArray image = buffer.mid(start, length);
            quint8 expected = FirmwareFile::CheckSeed;
            for (int i = 4; i < image.size(); ++i)
                expected ^= quint8(image.at(i));
            QVERIFY2(FirmwareFile::check(image) == expected,
                     qPrintable(QStringLiteral("start %1, length %2").arg(start).arg(length)));
        }
}

QTEST_GUILESS_MAIN(TestFirmwareFile)
#include "test_firmwarefile.moc"
