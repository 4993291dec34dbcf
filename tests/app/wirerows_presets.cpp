// Rows of the window-to-wire table: the preset panel of the Home page, and
// the loads that rewrite the whole processor, its slots included (a factory
// system preset, a whole-machine file), with their taking back.
#include "LoopbackTransport.h"
#include "PresetDocument.h"
#include "PresetPanelActions.h"
#include "WholeMachineActions.h"
#include "WireActions.h"
#include "WireRows.h"

#include <QTemporaryDir>
#include <QTextCodec>

void vqdInitFactoryPresetResources();

namespace tunertest {

namespace {

QByteArray gbk(const QString& text)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(text);
}

// The whole-machine batch of a factory preset, from the preset file itself.
QByteArrayList systemPresetFrames(const QString& resource)
{
    vqdInitFactoryPresetResources();
    ParameterImage file;
    file.initialise();
    if (!PresetDocument(file).read(resource, false))
        return {};
    return wholeMachineFrames(file);
}

// A whole-machine file of the factory tuning with a delay on output 3 and a
// slot 4 of its own; the image it leaves, once opened as "Shop.jsah", sends
// this batch: the current program becomes "Shop", no longer a stored slot.
const QString& shopFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        ParameterImage shop;
        shop.initialise();
        {
            const ImageLock lock(shop);
            shop.outputBytes(lock, 2)[out::Delay] = 48;
            std::memcpy(shop.groupBytes(lock, 4), shop.groupBytes(lock, 0), layout::GroupSize);
        }
        shop.setGroupName(4, QStringLiteral("Shop slot"));
        const QString file = folder.filePath(QStringLiteral("Shop.jsah"));
        PresetDocument(shop).write(file, false);
        return file;
    }();
    return path;
}

QByteArrayList shopFrames(const QByteArray& processorMemory)
{
    ParameterImage image;
    image.initialise();
    loadMemory(image, processorMemory); // the system bytes the file does not hold
    if (!PresetDocument(image).read(shopFile(), false))
        return {};
    {
        const ImageLock lock(image);
        image.systemBytes(lock, ParameterImage::Copy::Shadow)[sys::CurrentPreset] = 0;
    }
    return wholeMachineFrames(image) << nameWriteFrame(0, "Shop");
}

} // namespace

void addPresetPanelRows()
{
    // A processor as it leaves the factory: what the tuner holds once connected.
    LoopbackTransport factory;
    SimProcessor& sim = factory.processor();
    const QByteArray system = sim.systemRecord();

    QTest::addRow("Presets: current program stored into slot 3 as \"Mine\"")
        << Action([](TunerFixture& t) { QVERIFY(storeToSlot(t, 3, QStringLiteral("Mine"))); })
        << (storeFrames(sim, 3, "Mine") << currentPresetFrame(system, 3));
    QTest::addRow("Presets: stored under a Chinese name")
        << Action([](TunerFixture& t) { QVERIFY(storeToSlot(t, 1, QStringLiteral("我的调音"))); })
        << (storeFrames(sim, 1, gbk(QStringLiteral("我的调音"))) << currentPresetFrame(system, 1));
    QTest::addRow("Presets: slot 2 recalled") << Action([](TunerFixture& t) { recallSlot(t, 2); })
                                              << (recallFrames(sim, 2) << currentPresetFrame(system, 2));
    // Not the current program: its name and number stay.
    QTest::addRow("Presets: slot 4 deleted")
        << Action([](TunerFixture& t) { deleteSlot(t, 4); })
        << QByteArrayList{nameWriteFrame(4, {}), wireFrame(0xA1, 0, 9, 0, 0, sim.group(0).left(16)),
                          currentPresetFrame(system, 0)};
    QTest::addRow("Presets: slot 4 deleted with the Delete key")
        << Action([](TunerFixture& t) {
               QMsgBox::setNextAnswer(QMsgBox::Next);
               QWidget* slot = presetPanel(t)->slotButton(4);
               slot->setFocus(Qt::TabFocusReason);
               QTest::keyClick(slot, Qt::Key_Delete);
           })
        << QByteArrayList{nameWriteFrame(4, {}), wireFrame(0xA1, 0, 9, 0, 0, sim.group(0).left(16)),
                          currentPresetFrame(system, 0)};
    QTest::addRow("Presets: deleting slot 4 refused")
        << Action([](TunerFixture& t) { deleteSlot(t, 4, QMsgBox::Cancel); }) << QByteArrayList{};
    // A factory preset replaces the slots too: they are read first, for the
    // snapshot and the undo step.
    QTest::addRow("Presets: two-way factory preset chosen")
        << Action([](TunerFixture& t) { loadFactoryPreset(t, 1); })
        << (allSlotReads() + systemPresetFrames(QStringLiteral(":/Theme/Default/Two_way.jsah"))
            << nameWriteFrame(0, gbk(QStringLiteral("两分频音质"))));

    // From here on slot 2 holds the current program as "GTI 3way+Sub" before the action.
    const QByteArray stored = withStoredSlot(sim.memory(), StoredSlot, storedSlotName().toLatin1());
    const QByteArrayList threeWay = systemPresetFrames(QStringLiteral(":/Theme/Default/Three_way.jsah"))
                                    << nameWriteFrame(0, gbk(QStringLiteral("至尊系统")));
    // The whole machine as it was, and the program's name, which the batch leaves out.
    const QByteArrayList storedBack = wholeMachineFrames(stored) << nameWriteFrame(0, storedSlotName().toLatin1());
    const auto afterStoring = [](std::function<void(TunerFixture&)> act) {
        return Action([act](TunerFixture& t) {
            storeNamedSlot(t);
            t.clearLog();
            act(t);
        });
    };
    QTest::addRow("Presets: three-way factory preset refused at the warning")
        << afterStoring([](TunerFixture& t) { loadFactoryPreset(t, 2, QMsgBox::Cancel); }) << QByteArrayList{};
    QTest::addRow("Presets: three-way factory preset, undone with Ctrl+Z")
        << afterStoring([](TunerFixture& t) {
               loadFactoryPreset(t, 2);
               QVERIFY(t.waitIdle());
               pressShortcut(t, Qt::Key_Z);
           })
        << (allSlotReads() + threeWay + storedBack);
    QTest::addRow("Presets: three-way factory preset, undone, redone with Ctrl+Y")
        << afterStoring([](TunerFixture& t) {
               loadFactoryPreset(t, 2);
               QVERIFY(t.waitIdle());
               pressShortcut(t, Qt::Key_Z);
               QVERIFY(t.waitIdle());
               pressShortcut(t, Qt::Key_Y);
           })
        << (allSlotReads() + threeWay + storedBack + threeWay);
    QTest::addRow("Presets: three-way factory preset, its snapshot restored")
        << afterStoring([](TunerFixture& t) {
               loadFactoryPreset(t, 2);
               QVERIFY(t.waitIdle());
               restoreNewestSnapshot(t);
           })
        << (allSlotReads() + threeWay + storedBack);
    // After a replug the tool no longer knows what the slots hold: read again.
    QTest::addRow("Presets: three-way factory preset, replugged, its snapshot restored")
        << afterStoring([](TunerFixture& t) {
               loadFactoryPreset(t, 2);
               QVERIFY(t.waitIdle());
               replug(t);
               QVERIFY(t.waitIdle());
               restoreNewestSnapshot(t);
           })
        << (allSlotReads() + threeWay + reconnectFrames() + allSlotReads() + storedBack);
    QTest::addRow("File: whole-machine file refused at the warning")
        << afterStoring([](TunerFixture& t) { openWholeMachineFile(t, shopFile(), QMsgBox::Cancel); })
        << QByteArrayList{};
    QTest::addRow("File: whole-machine file opened")
        << afterStoring([](TunerFixture& t) { openWholeMachineFile(t, shopFile()); })
        << (allSlotReads() + shopFrames(stored));
    QTest::addRow("File: whole-machine file, undone with Ctrl+Z")
        << afterStoring([](TunerFixture& t) {
               openWholeMachineFile(t, shopFile());
               QVERIFY(t.waitIdle());
               pressShortcut(t, Qt::Key_Z);
           })
        << (allSlotReads() + shopFrames(stored) + storedBack);
}

} // namespace tunertest
