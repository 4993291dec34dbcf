// Rows of the window-to-wire table: the preset panel of the Home page.
#include "LoopbackTransport.h"
#include "PresetDocument.h"
#include "PresetPanelActions.h"
#include "WireActions.h"
#include "WireRows.h"

#include <QTextCodec>

void vqdInitFactoryPresetResources();

namespace tunertest {

namespace {

QByteArray gbk(const QString& text)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(text);
}

// The whole-machine batch of a factory preset, from the preset file itself:
// master off, system items 2, 5, 6, 7, 52 and 8, the current program's
// twelve output blocks, each slot's name and twelve blocks, master on. The
// current program's new name follows the batch.
QByteArrayList systemPresetFrames(const QString& resource)
{
    vqdInitFactoryPresetResources();
    ParameterImage file;
    file.initialise();
    if (!PresetDocument(file).read(resource, false))
        return {};
    const ImageLock lock(file);
    const auto bytes = [](const quint8* at, int size) {
        return QByteArray(reinterpret_cast<const char*>(at), size);
    };
    const QByteArray system = bytes(file.systemBytes(lock, ParameterImage::Copy::Shadow), layout::SystemSize);
    QByteArrayList frames{masterFrame(system, false)};
    // Item 5 goes out while the transfer keeps the master off.
    frames << systemFrame(system, 2, 0) << masterFrame(system, false);
    const int items[][2] = {{6, 16}, {7, 24}, {52, 32}, {8, 40}};
    for (const auto& item : items)
        frames << systemFrame(system, item[0], item[1]);
    for (int channel = 0; channel < 12; ++channel)
        frames << wireFrame(0xA1, 0, 4, channel, 0,
                            bytes(file.outputBytes(lock, channel, ParameterImage::Copy::Shadow), 296));
    for (int slot = 1; slot <= 6; ++slot) {
        frames << wireFrame(0xA1, slot, 9, 0, 0, bytes(file.groupBytes(lock, slot), 16));
        for (int channel = 0; channel < 12; ++channel)
            frames << wireFrame(
                0xA1, slot, 4, channel, 0,
                bytes(file.outputBytes(lock, channel, ParameterImage::Copy::Working, slot), 296));
    }
    frames << masterFrame(system, true);
    return frames;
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
    QTest::addRow("Presets: two-way factory preset chosen")
        << Action([](TunerFixture& t) {
               passStartGuard(t);
               chooseSystemPreset(t, 1);
           })
        << (systemPresetFrames(QStringLiteral(":/Theme/Default/Two_way.jsah"))
            << nameWriteFrame(0, gbk(QStringLiteral("两分频音质"))));
}

} // namespace tunertest
