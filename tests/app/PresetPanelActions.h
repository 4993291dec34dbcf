#pragma once

// What the preset panel's tests and window-to-wire rows share: the panel's
// actions done with real mouse and key events on the main window, and the
// request frames they cause, written out from the processor's frame layout
// and the simulated processor's own memory.
#include "ComBoxBtn.h"
#include "HomeForm.h"
#include "MCUPreset_Load_Save_Dlg.h"
#include "ManualClock.h"
#include "PictureButton.h"
#include "QMsgBox.h"
#include "SaveDlg.h"
#include "SwitchButton.h"
#include "SystemPresetLoader.h"
#include "TunerFixture.h"
#include "WireFrame.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace tunertest {

inline MCUPreset_Load_Save_Dlg* presetPanel(TunerFixture& tuner)
{
    tuner.window->showPage(PageId::Home);
    return static_cast<HomeForm*>(tuner.window->page(PageId::Home))->presetPanel();
}

// A click on the left (recall) or right (store) half of the panel's switch.
inline void chooseMode(TunerFixture& tuner, bool store)
{
    SwitchButton* sw = presetPanel(tuner)->modeSwitch();
    QTest::mouseClick(sw, Qt::LeftButton, {},
                      QPoint(store ? sw->width() * 3 / 4 : sw->width() / 4, sw->height() / 2));
}

// Types `text` key by key, as a keyboard or an input method delivers it.
inline void typeText(QWidget* edit, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

// Stores the current program into `slot`: store mode, a click on the slot,
// and the name dialog answered with `name` (typed over what it offers) and OK.
// False when the name dialog did not come.
inline bool storeToSlot(TunerFixture& tuner, int slot, const QString& name)
{
    chooseMode(tuner, true);
    auto answered = std::make_shared<bool>(false);
    whenModal(tuner.window.get(), [answered, name](QWidget* modal) {
        auto* dialog = qobject_cast<SaveDlg*>(modal);
        if (!dialog)
            return;
        dialog->nameEdit()->selectAll();
        typeText(dialog->nameEdit(), name);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("QB_next")), Qt::LeftButton);
        *answered = true;
    });
    QTest::mouseClick(presetPanel(tuner)->slotButton(slot), Qt::LeftButton);
    return *answered;
}

inline void recallSlot(TunerFixture& tuner, int slot)
{
    chooseMode(tuner, false);
    QTest::mouseClick(presetPanel(tuner)->slotButton(slot), Qt::LeftButton);
}

// A right click on the slot, the question answered with `answer`.
inline void deleteSlot(TunerFixture& tuner, int slot, int answer = QMsgBox::Next)
{
    QMsgBox::setNextAnswer(answer);
    QTest::mouseClick(presetPanel(tuner)->slotButton(slot), Qt::RightButton);
}

// The start guard's clock: it must outlive every panel put on it.
inline ManualClock& guardClock()
{
    static ManualClock clock;
    return clock;
}

// Lets the panel's start guard run out, without waiting for it.
inline void passStartGuard(TunerFixture& tuner)
{
    MCUPreset_Load_Save_Dlg* panel = presetPanel(tuner);
    panel->setClock(guardClock());
    guardClock().advance(MCUPreset_Load_Save_Dlg::StartGuardMs);
}

// Where the panel's factory presets are copied to and read from, instead of
// the user's documents folder.
inline QString factoryPresetFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

// Picks factory system preset `type` from the panel's box (a click opens the
// list, a click on the entry picks it) and answers the warning with `answer`.
inline void chooseSystemPreset(TunerFixture& tuner, int type, int answer = QMsgBox::Next)
{
    presetPanel(tuner)->systemPresetLoader().setDocumentsFolder(factoryPresetFolder());
    QComboBox* box = presetPanel(tuner)->systemBox();
    QMsgBox::setNextAnswer(answer);
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitForWindowExposed(list->window()))
        return;
    const QRect item = list->visualRect(list->model()->index(type, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
}

// ---- frames ----

inline QByteArray nameWriteFrame(int group, const QByteArray& gbkName)
{
    return wireFrame(0xA1, group, 9, 0, 0, gbkName.leftJustified(16, '\0'));
}

// System item `id` as the processor holds it, with `bytes` written over its start.
inline QByteArray systemFrame(const QByteArray& systemRecord, int id, int offset, const QByteArray& over = {})
{
    QByteArray item = systemRecord.mid(offset, 8);
    item.replace(0, over.size(), over);
    return wireFrame(0xA1, 0, 9, id, 0, item);
}

// System item 5 (bytes 8..15) with master on (byte 14) set to `on`.
inline QByteArray masterFrame(const QByteArray& systemRecord, bool on)
{
    QByteArray item = systemRecord.mid(8, 8);
    item[6] = char(on ? 1 : 0);
    return wireFrame(0xA1, 0, 9, 5, 0, item);
}

// System item 52 (bytes 32..39): the current preset number.
inline QByteArray currentPresetFrame(const QByteArray& systemRecord, int number)
{
    return systemFrame(systemRecord, 52, 32, QByteArray(1, char(number)));
}

// The store batch: slot name, current program name, then the twelve output
// blocks the processor holds as its current program, whole, into the slot.
inline QByteArrayList storeFrames(SimProcessor& sim, int slot, const QByteArray& gbkName)
{
    QByteArrayList frames{nameWriteFrame(slot, gbkName), nameWriteFrame(0, gbkName)};
    for (int channel = 0; channel < 12; ++channel)
        frames << wireFrame(0xA1, slot, 4, channel, 0, sim.outputBlock(channel, 0));
    return frames;
}

// The load batch: master off, the slot's twelve output blocks read (data id
// 0, so the replies land in the current program), its name as the current
// program's, master on.
inline QByteArrayList recallFrames(SimProcessor& sim, int slot)
{
    const QByteArray system = sim.systemRecord();
    QByteArrayList frames{masterFrame(system, false)};
    for (int channel = 0; channel < 12; ++channel)
        frames << wireFrame(0xA2, slot, 4, channel, 0, QByteArray(8, '\0'));
    frames << wireFrame(0xA1, 0, 9, 0, 0, sim.group(slot).left(16)) << masterFrame(system, true);
    return frames;
}

// Puts `gbkName` and a delay of `delay` samples on every output into slot
// `slot` of the processor, before the tuner connects.
inline void fillSlot(SimProcessor& sim, int slot, const QByteArray& gbkName, int delay)
{
    QByteArray memory = sim.memory();
    const int group = layout::SystemSize + slot * layout::GroupSize;
    memory.replace(group, 16, gbkName.leftJustified(16, '\0'));
    for (int channel = 0; channel < 12; ++channel) {
        const int block = group + layout::outputBlockOffset(channel);
        memory.replace(block, layout::OutputBlockSize, sim.outputBlock(channel, 0));
        memory[block + 252] = char(delay);
    }
    sim.setMemory(memory);
}

} // namespace tunertest
