/*
 * Tests the byte layout that ParameterImage::initialise() writes, and how its accessors read and
 * write those bytes. Checked areas are the output blocks, system record, music block and group
 * headers and slots, plus the Shadow, Default and bypass copies. Raw pointers are taken under an
 * ImageLock and compared with what the OutputBlock and SystemRecord accessors return. Group-name
 * encoding limits, the markCustom signals, status storage, commits from working to shadow and
 * little-endian field order are covered too. init() re-initialises the shared m_image before every
 * test, so no test sees another's edits.
 */
#include "ParameterImage.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextCodec>

using namespace vqd;
using Copy = ParameterImage::Copy;

class TestParameterImage : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_image.initialise(); }

    void defaultOutputBlock_data();
    void defaultOutputBlock();
    void defaultSystemRecord();
    void defaultMusicBlockAndHeaders();
    void copiesAfterInitialise();
    void groupNames_data();
    void groupNames();
    void groupNameReadsFieldAsSixteenBytes();
    void markCustom();
    void statusReplyLongerThanArray();
    void commitCopiesWholeAreas();
    void fieldsAreLittleEndian();

private:
    ParameterImage m_image;
};

void TestParameterImage::defaultOutputBlock_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("gain");
    QTest::addColumn<QList<int>>("highPass"); // frequency, type, slope
    QTest::addColumn<QList<int>>("lowPass");
    // Indices of the sources that the output is fed from at full level; each index s sets byte 16
    // + s of the tail.
    QTest::addColumn<QList<int>>("fedSources");

    QTest::newRow("0 front left tweeter")
        << 0 << 600 << QList<int>{5000, 0, 1} << QList<int>{20000, 0, 0} << QList<int>{0, 8, 12, 14};
    QTest::newRow("3 front right mid")
        << 3 << 600 << QList<int>{250, 0, 1} << QList<int>{5000, 0, 1} << QList<int>{1, 9, 13, 15};
    QTest::newRow("6 rear left tweeter")
        << 6 << 600 << QList<int>{5000, 0, 1} << QList<int>{20000, 0, 0} << QList<int>{2, 10, 12, 14};
    QTest::newRow("10 left subwoofer") << 10 << 360 << QList<int>{21, 0, 7} << QList<int>{50, 0, 7}
                                       << QList<int>{0, 1, 8, 9, 12, 13, 14, 15};
}

void TestParameterImage::defaultOutputBlock()
{
    // Held for the whole test because every raw pointer below is only valid while the image is
    // locked.
    const ImageLock lock(m_image);
    QFETCH(int, channel);
    QFETCH(int, gain);
    QFETCH(QList<int>, highPass);
    QFETCH(QList<int>, lowPass);
    QFETCH(QList<int>, fedSources);

    // The 31 band centre frequencies in band order; band b's 8-byte record starts at raw + 8 * b.
    const QList<int> centres = {20,   25,   32,   40,   50,   63,    80,    100,   125,  160,  200,
                                250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                                3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    const quint8* raw = m_image.outputBytes(lock, channel);
    for (int b = 0; b < 31; ++b) {
        const quint8* r = raw + 8 * b;
        // << binds tighter than |, so this reads the low byte plus the high byte shifted up: for
        // band 0, bytes 20 and 0 give 20.
        QCOMPARE(r[0] | r[1] << 8, centres[b]);
        QCOMPARE(r[2] | r[3] << 8, 600);
        QCOMPARE(r[4] | r[5] << 8, 133);
        QCOMPARE(int(r[6]), 0);
        QCOMPARE(int(r[7]), 0);
    }
    // Records 31..36 byte by byte, as the processor receives them.
    QByteArray expected(48, 0);
    // Writes a 16-bit value low byte first, the order the image stores it in.
    auto put16 = [&](int at, int v) {
        expected[at] = char(v & 0xFF);
        expected[at + 1] = char(v >> 8);
    };
    expected[0] = 1; // channel on
    put16(2, gain);  // 250..251
    put16(8, highPass[0]);
    expected[10] = char(highPass[1]);
    expected[11] = char(highPass[2]);
    put16(12, lowPass[0]);
    expected[14] = char(lowPass[1]);
    expected[15] = char(lowPass[2]);
    // For the subwoofer row, source 15 sets byte 31, the last of the 16 source bytes at 16..31.
    for (int s : fedSources)
        expected[16 + s] = 100;
    expected[32] = 20;   // 280
    expected[34] = 20;   // phase angle
    expected[40] = 0x20; // lock marker
    expected[41] = 0x20;
    // Together with bytes 40 and 41, bytes 40..46 hold 0x20; byte 47 stays zero.
    for (int i = 42; i < 47; ++i)
        expected[i] = 0x20;
    // Comparing hex strings makes a failure show the differing byte.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(raw + out::ChannelOn), 48).toHex(), expected.toHex());

    // The accessors must agree with the raw bytes checked above.
    const OutputBlock o = m_image.output(channel);
    QCOMPARE(o.channelGain(), gain);
    QCOMPARE(o.highPassFrequency(), highPass[0]);
    QCOMPARE(o.lowPassSlope(), lowPass[2]);
}

void TestParameterImage::defaultSystemRecord()
{
    const ImageLock lock(m_image);
    const QByteArray head = QByteArray::fromHex("01ff3c3c00000002"
                                                "1b00003700640100"
                                                "0107020803090d10"
                                                "0e11161700000000");
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(m_image.systemBytes(lock)), 32).toHex(), head.toHex());
    const SystemRecord s = m_image.system();
    QCOMPARE(s.currentPreset(), 0);
    QCOMPARE(s.u8(sys::BootSource), 1);
    QCOMPARE(s.mixerInputMode(), 0);
    QCOMPARE(s.masterGain(), 27);
    // Every byte from 33 to 95 must be zero except BootSource, which holds 1.
    for (int i = 33; i < 96; ++i)
        QCOMPARE(s.u8(i), i == sys::BootSource ? 1 : 0);
}

void TestParameterImage::defaultMusicBlockAndHeaders()
{
    const ImageLock lock(m_image);
    // 112 bytes are fourteen 8-byte records.
    const QByteArray music = QByteArray(reinterpret_cast<const char*>(m_image.musicBytes(lock)), 112);
    QCOMPARE(music.mid(0, 8).toHex(), QByteArray("1f00580234000000"));  // 31 Hz, 600, 52
    QCOMPARE(music.mid(72, 8).toHex(), QByteArray("803e580234000000")); // 16000 Hz
    QCOMPARE(music.mid(80, 32).toHex(), QByteArray("010090010000000014000000204e0000"
                                                   "0000000000000000"
                                                   "2020202020202000"));

    const quint8* header = m_image.groupBytes(lock, 0);
    for (int at : {32, 88, 184, 248}) // first and last band-shaped records of both runs
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(header + at), 8).toHex(),
                 QByteArray("e803580200000000"));
    // Bytes 96 and 256 of the header are zero, and group 0 starts with an empty name.
    QCOMPARE(int(header[96]), 0);
    QCOMPARE(int(header[256]), 0);
    QCOMPARE(m_image.groupName(0), QString());

    for (int g = 1; g <= 6; ++g) {
        const quint8* slot = m_image.groupBytes(lock, g);
        // Each of slots 1..6 starts with a 16-byte name field: fifteen filler bytes and a zero
        // terminator.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(slot), 16).toHex(),
                 QByteArray("20202020202020202020202020202000"));
        QCOMPARE(int(slot[layout::OutputBlocksOffset]), 0); // nothing else until the slots are read
    }
}

// After initialise() the Shadow, Default and both bypass copies of group 0 equal the working copy.
// For the system record only the Default copy does; its Shadow stays all zero.
void TestParameterImage::copiesAfterInitialise()
{
    const ImageLock lock(m_image);
    QCOMPARE(
        memcmp(m_image.groupBytes(lock, 0), m_image.groupBytes(lock, 0, Copy::Shadow), layout::GroupSize), 0);
    QCOMPARE(
        memcmp(m_image.groupBytes(lock, 0), m_image.groupBytes(lock, 0, Copy::Default), layout::GroupSize),
        0);
    QCOMPARE(
        memcmp(m_image.groupBytes(lock, 0), m_image.groupBytes(lock, 0, Copy::BandBypass), layout::GroupSize),
        0);
    QCOMPARE(memcmp(m_image.groupBytes(lock, 0), m_image.groupBytes(lock, 0, Copy::ChannelBypass),
                    layout::GroupSize),
             0);
    QCOMPARE(memcmp(m_image.systemBytes(lock), m_image.systemBytes(lock, Copy::Default), layout::SystemSize),
             0);
    const QByteArray zero(layout::SystemSize, 0);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(m_image.systemBytes(lock, Copy::Shadow)),
                        layout::SystemSize),
             zero);
    for (int c = 0; c < 12; ++c)
        QCOMPARE(m_image.links().group(c), c);
    QCOMPARE(m_image.pageState().eqGainStep, 1);
}

void TestParameterImage::groupNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    // Bytes 14 and 15 hold the terminators and are checked apart.
    QTest::addColumn<QByteArray>("field"); // bytes 0..13 afterwards, hex

    QTest::newRow("Custom") << "Custom" << true << QByteArray("437573746f6d0000000000000000");
    QTest::newRow("13 ascii bytes") << "ABCDEFGHIJKLM" << true << QByteArray("4142434445464748494a4b4c4d00");
    // The name field takes at most 13 encoded bytes plus a terminator, so a 14-byte name is
    // refused and the field keeps the name written before it.
    QTest::newRow("14 ascii bytes") << "ABCDEFGHIJKLMN" << false
                                    << QByteArray("4142434445464748494a4b4c4d00");
    // Six two-byte characters and one ASCII letter: 13 bytes, fits.
    QTest::newRow("gbk at the boundary")
        << QString::fromUtf8("自定义自定义A") << true << QByteArray("d7d4b6a8d2e5d7d4b6a8d2e54100");
    // Seven two-byte characters: 14 bytes, refused.
    QTest::newRow("gbk one byte over")
        << QString::fromUtf8("自定义自定义自") << false << QByteArray("4142434445464748494a4b4c4d00");
    // An empty name clears all 14 bytes.
    QTest::newRow("empty") << QString() << true << QByteArray("0000000000000000000000000000");
}

void TestParameterImage::groupNames()
{
    const ImageLock lock(m_image);
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, field);

    // Every row starts from the same 13-byte name, so a refused name must leave exactly these
    // bytes.
    QVERIFY(m_image.setGroupName(3, QStringLiteral("ABCDEFGHIJKLM")));
    quint8* header = m_image.groupBytes(lock, 3);
    header[14] = 0x55; // the terminators are not the name's to touch
    header[15] = 0x66;

    QCOMPARE(m_image.setGroupName(3, name), accepted);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(header), 14).toHex(), field);
    QCOMPARE(int(header[14]), 0x55);
    QCOMPARE(int(header[15]), 0x66);
    if (accepted)
        QCOMPARE(m_image.groupName(3), name);
}

void TestParameterImage::groupNameReadsFieldAsSixteenBytes()
{
    const ImageLock lock(m_image);
    quint8* header = m_image.groupBytes(lock, 2);
    memset(header, 'x', 16); // no terminator anywhere in the field
    // With no terminator, reading the 16-byte field yields 15 characters.
    QCOMPARE(m_image.groupName(2), QString(15, QLatin1Char('x')));
}

void TestParameterImage::markCustom()
{
    m_image.system().setCurrentPreset(4);
    m_image.setGroupName(0, QStringLiteral("Rock"));
    // The spies are made after the setup calls, so they count only what markCustom() emits.
    QSignalSpy names(&m_image, &ParameterImage::updateEffName);
    QSignalSpy sends(&m_image, &ParameterImage::nameSendRequested);
    m_image.markCustom();
    // Preset 4 drops to 0 and group 0 is renamed Custom, with one emission of each signal.
    QCOMPARE(m_image.system().currentPreset(), 0);
    QCOMPARE(m_image.groupName(0), QStringLiteral("Custom"));
    QCOMPARE(names.count(), 1);
    QCOMPARE(sends.count(), 1);
}

void TestParameterImage::statusReplyLongerThanArray()
{
    // Reply byte i holds i + 1, so each stored status shows which reply byte it came from: status
    // 29 reads 30.
    QByteArray reply(40, 0);
    for (int i = 0; i < reply.size(); ++i)
        reply[i] = char(i + 1);
    m_image.storeStatus(reinterpret_cast<const quint8*>(reply.constData()), reply.size());
    QCOMPARE(m_image.status(0), 1);
    QCOMPARE(m_image.status(29), 30);
}

void TestParameterImage::commitCopiesWholeAreas()
{
    m_image.output(11).setDelay(480);
    m_image.system().setMasterGain(12);
    // Edits change the working copy only; Shadow still reads 0 until a commit.
    QCOMPARE(m_image.output(11, Copy::Shadow).delay(), 0);
    m_image.commitGroup0();
    QCOMPARE(m_image.output(11, Copy::Shadow).delay(), 480);
    // commitGroup0() copies the outputs but not the system record, which needs its own
    // commitSystem().
    QCOMPARE(m_image.system(Copy::Shadow).masterGain(), 0);
    m_image.commitSystem();
    QCOMPARE(m_image.system(Copy::Shadow).masterGain(), 12);
}

void TestParameterImage::fieldsAreLittleEndian()
{
    const ImageLock lock(m_image);
    const OutputBlock o = m_image.output(4);
    // 0x1234 lands at bytes 260 and 261 of output 4, low byte first.
    o.setLowPassFrequency(0x1234);
    QCOMPARE(int(m_image.outputBytes(lock, 4)[260]), 0x34);
    QCOMPARE(int(m_image.outputBytes(lock, 4)[261]), 0x12);
    // Band 30's record starts at 30 × 8 = 240. 19999, 721 and 295 become its three 16-bit fields
    // in that order, followed by two zero bytes.
    o.setBand(30, 19999, 721, 295);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(m_image.outputBytes(lock, 4) + 240), 8).toHex(),
             QByteArray("1f4ed10227010000"));
}

QTEST_GUILESS_MAIN(TestParameterImage)
#include "test_parameterimage.moc"
