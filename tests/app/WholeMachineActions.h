#pragma once

// What the tests of loads that rewrite the whole processor share: the stored
// slot they start from, the loads and their taking back as a user gives them,
// and the frames of a whole-machine batch, written out from the processor's
// frame layout and the memory it holds.
#include "LinkController.h"
#include "PresetFileBtn.h"
#include "PresetPanelActions.h"
#include "QtPresetFileDialogs.h"
#include "SnapshotsDlg.h"
#include "WireActions.h"

#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>

#include <cstring>

namespace tunertest {

// What the current program is stored under before a factory preset or a file replaces it.
inline const QString& storedSlotName()
{
    static const QString name = QStringLiteral("GTI 3way+Sub");
    return name;
}
constexpr int StoredSlot = 2;

// The read of the processor's slots before their contents are replaced: each
// slot's twelve output blocks, whole (data id 0x77).
inline QByteArrayList allSlotReads()
{
    QByteArrayList reads;
    for (int slot = 1; slot <= 6; ++slot)
        for (int channel = 0; channel < 12; ++channel)
            reads << wireFrame(0xA2, slot, 4, channel, 0x77, QByteArray(8, '\0'));
    return reads;
}

// Memory as the simulated processor lays it out (system record, then groups
// 0..6) into every copy an image sends from.
inline void loadMemory(ParameterImage& image, const QByteArray& memory)
{
    const ImageLock lock(image);
    std::memcpy(image.systemBytes(lock), memory.constData(), layout::SystemSize);
    for (int group = 0; group < layout::GroupCount; ++group)
        std::memcpy(image.groupBytes(lock, group),
                    memory.constData() + layout::SystemSize + group * layout::GroupSize, layout::GroupSize);
    image.commitSystem();
    image.commitGroup0();
}

// The processor's memory after its current program was stored into `slot`
// under `gbkName`: the name on the slot and the program, the program's output
// blocks in the slot, the slot as the current preset.
inline QByteArray withStoredSlot(QByteArray memory, int slot, const QByteArray& gbkName)
{
    const QByteArray field = gbkName.leftJustified(16, '\0');
    const int group = layout::SystemSize + slot * layout::GroupSize;
    memory.replace(layout::SystemSize, 16, field);
    memory.replace(group, 16, field);
    for (int channel = 0; channel < 12; ++channel)
        memory.replace(group + layout::outputBlockOffset(channel), layout::OutputBlockSize,
                       memory.mid(layout::SystemSize + layout::outputBlockOffset(channel), layout::OutputBlockSize));
    memory[sys::CurrentPreset] = char(slot);
    return memory;
}

// The whole-machine batch that writes `image`: master off, system items 2, 5
// (master still off), 6, 7, 52 and 8 and the current program's twelve output
// blocks as the shadow copy holds them, each slot's name and twelve blocks,
// master on.
inline QByteArrayList wholeMachineFrames(const ParameterImage& image)
{
    const ImageLock lock(image);
    const auto bytes = [](const quint8* at, int size) { return QByteArray(reinterpret_cast<const char*>(at), size); };
    const QByteArray system = bytes(image.systemBytes(lock, ParameterImage::Copy::Shadow), layout::SystemSize);
    QByteArrayList frames{masterFrame(system, false)};
    frames << systemFrame(system, 2, 0) << masterFrame(system, false);
    const int items[][2] = {{6, 16}, {7, 24}, {52, 32}, {8, 40}};
    for (const auto& item : items)
        frames << systemFrame(system, item[0], item[1]);
    for (int channel = 0; channel < 12; ++channel)
        frames << wireFrame(0xA1, 0, 4, channel, 0,
                            bytes(image.outputBytes(lock, channel, ParameterImage::Copy::Shadow), 296));
    for (int slot = 1; slot <= 6; ++slot) {
        // The name goes out as its first 15 bytes and a closing zero.
        frames << nameWriteFrame(slot, bytes(image.groupBytes(lock, slot), 15));
        for (int channel = 0; channel < 12; ++channel)
            frames << wireFrame(0xA1, slot, 4, channel, 0,
                                bytes(image.outputBytes(lock, channel, ParameterImage::Copy::Working, slot), 296));
    }
    frames << masterFrame(system, true);
    return frames;
}

// The same for the processor's memory.
inline QByteArrayList wholeMachineFrames(const QByteArray& memory)
{
    ParameterImage image;
    image.initialise();
    loadMemory(image, memory);
    return wholeMachineFrames(image);
}

// Runs `act` and waits until it has had a batch that rewrites the processor
// queued (the slots are read first when the tool does not hold them).
inline bool downloadQueuedAfter(TunerFixture& tuner, const std::function<void()>& act)
{
    QSignalSpy sent(&tuner.link(), &LinkController::presetFileSent);
    act();
    return waitUntil(
        [&] {
            for (const QList<QVariant>& arguments : sent)
                if (arguments.at(0).toBool())
                    return true;
            return false;
        },
        10000);
}

// Stores the current program into slot 2 as "GTI 3way+Sub" and waits until
// the processor holds it.
inline void storeNamedSlot(TunerFixture& tuner)
{
    QVERIFY(storeToSlot(tuner, StoredSlot, storedSlotName()));
    QVERIFY(tuner.waitIdle());
}

// Factory system preset `type` chosen on the Home page, the warning answered
// with `answer`; returns once its batch is queued (at once after a "no").
inline void loadFactoryPreset(TunerFixture& tuner, int type, int answer = QMsgBox::Next)
{
    passStartGuard(tuner);
    if (answer != QMsgBox::Next) {
        chooseSystemPreset(tuner, type, answer);
        return;
    }
    QVERIFY(downloadQueuedAfter(tuner, [&] { chooseSystemPreset(tuner, type, answer); }));
}

// The file menu's whole-machine entry, its dialog answered with `path` and
// the warning with `answer`; returns once its batch is queued.
inline void openWholeMachineFile(TunerFixture& tuner, const QString& path, int answer = QMsgBox::Next)
{
    QtPresetFileDialogs::setNextFileName(path);
    QMsgBox::setNextAnswer(answer);
    PresetFileBtn* file = tuner.window->fileButton();
    if (answer != QMsgBox::Next) {
        QVERIFY(clickMenuEntry(file, file->menu(), "Act_OpenAll"));
        return;
    }
    QVERIFY(downloadQueuedAfter(tuner, [&] { QVERIFY(clickMenuEntry(file, file->menu(), "Act_OpenAll")); }));
}

// A window shortcut (Ctrl+Z, Ctrl+Y) on the active window.
inline void pressShortcut(TunerFixture& tuner, Qt::Key key)
{
    QVERIFY(tuner.showActive());
    QTest::keyClick(tuner.window.get(), key, Qt::ControlModifier);
}

// The snapshot list of the file menu, its newest snapshot restored.
inline void restoreNewestSnapshot(TunerFixture& tuner)
{
    bool restored = false;
    whenModal(tuner.window.get(), [&restored](QWidget* modal) {
        auto* dialog = qobject_cast<SnapshotsDlg*>(modal);
        if (!dialog)
            return;
        dialog->list()->setCurrentRow(0);
        QTest::mouseClick(dialog->restoreButton(), Qt::LeftButton);
        restored = true;
    });
    PresetFileBtn* file = tuner.window->fileButton();
    QVERIFY(clickMenuEntry(file, file->menu(), "Act_Snapshots"));
    QVERIFY(restored);
}

} // namespace tunertest
