/*
 * Checks that a freshly initialised tool image matches the simulated processor's factory memory.
 * The data function makes one row for each area, giving whether it lies in the system area or in
 * group 0, its offset and its length. The test walks that range byte by byte.
 */
#include "ImageLock.h"
#include "ParameterImage.h"
#include "SimMemory.h"

#include <QTest>

using namespace vqd;

// The tool's initialisation and the simulated processor's factory memory are
// stated apart; each area the processor holds must come out byte for byte the
// same, so a wrong default on either side shows here.
class TestFactoryMemory : public QObject
{
    Q_OBJECT
private slots:
    void toolStartsWhereTheProcessorLeavesTheFactory_data();
    void toolStartsWhereTheProcessorLeavesTheFactory();
};

// The rows cover each system item except DeviceInfo, the group name field, the rest of the group
// header, the music block and each output block.
void TestFactoryMemory::toolStartsWhereTheProcessorLeavesTheFactory_data()
{
    QTest::addColumn<bool>("system");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");
    for (const sys::Item& item : sys::Items)
        if (item.id != sysid::DeviceInfo) // the unit's own, not a setting
            QTest::addRow("system item %d", item.id) << true << item.offset << item.length;
    // Group areas are compared in group 0 only, and their offsets count from the start of that
    // group.
    QTest::addRow("group name") << false << 0 << layout::NameFieldSize;
    QTest::addRow("group header") << false << layout::NameFieldSize
                                  << layout::GroupHeaderSize - layout::NameFieldSize;
    QTest::addRow("music block") << false << layout::MusicBlockOffset << layout::MusicBlockSize;
    for (int c = 0; c < layout::OutputCount; ++c)
        QTest::addRow("output %d", c) << false << layout::outputBlockOffset(c) << layout::OutputBlockSize;
}

void TestFactoryMemory::toolStartsWhereTheProcessorLeavesTheFactory()
{
    QFETCH(bool, system);
    QFETCH(int, offset);
    QFETCH(int, length);
    ParameterImage image;
    image.initialise();
    const ImageLock lock(image);
    const SimMemory processor;
    // Both sides hold the lock-free pointers for the whole loop, and the image lock is held until
    // the test returns.
    const quint8* tool = system ? image.systemBytes(lock) : image.groupBytes(lock, 0);
    const quint8* factory = system ? processor.system() : processor.group(0);
    for (int i = offset; i < offset + length; ++i) {
        // The test stops at the first differing byte and reports its absolute offset, its offset
        // within the area and both values.
        if (tool[i] != factory[i])
            QFAIL(qPrintable(QStringLiteral("byte %1 (%2 into the area): tool %3, processor %4")
                                 .arg(i)
                                 .arg(i - offset)
                                 .arg(tool[i])
                                 .arg(factory[i])));
    }
}

QTEST_GUILESS_MAIN(TestFactoryMemory)
#include "test_factorymemory.moc"
