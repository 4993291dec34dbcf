// Rows of the window-to-wire table: undo and redo, the A/B switch and a
// snapshot restored.
// Taking an edit back sends the records it changed with their earlier values,
// as any edit does, and the program stays "Custom"; switching A/B sends the
// other tuning as one download of the program.
#include "AbSwitch.h"
#include "EQForm.h"
#include "OutEQControls.h"
#include "PresetFileBtn.h"
#include "PresetPanelActions.h"
#include "SnapshotStore.h"
#include "SnapshotsDlg.h"
#include "WireActions.h"
#include "WireRows.h"

#include <QMenu>

namespace tunertest {

namespace {

void typeBandGain(TunerFixture& tuner)
{
    auto* eq = showPage<EQForm>(tuner, PageId::Eq);
    typeInto(eq->strip(4)->gainBox(), QStringLiteral("2.0"));
    QVERIFY(tuner.waitIdle());
}

// Window shortcuts reach the active window.
void keys(TunerFixture& tuner, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QVERIFY(tuner.showActive());
    QTest::keyClick(tuner.window.get(), key, modifiers);
    QVERIFY(tuner.waitIdle());
}

// Band 5 of CH-1 (record 4): 50 Hz, gain code `gain`, bandwidth code 133.
QByteArray band5(int gain)
{
    return wireFrame(0xA1, 0, 4, 0, 4, wireBytes({50, 0, gain & 0xFF, gain >> 8, 133, 0, 0, 0}));
}

// The factory tuning as one download: master off, the twelve output blocks whole, master on.
QByteArrayList factoryDownload()
{
    ParameterImage factory;
    factory.initialise();
    const ImageLock lock(factory);
    const QByteArray system(reinterpret_cast<const char*>(factory.systemBytes(lock)), layout::SystemSize);
    QByteArrayList frames{masterFrame(system, false)};
    for (int channel = 0; channel < 12; ++channel)
        frames << wireFrame(
            0xA1, 0, 4, channel, 0,
            QByteArray(reinterpret_cast<const char*>(factory.outputBytes(lock, channel)), 296));
    frames << masterFrame(system, true);
    return frames;
}

// Keeps the factory tuning as a snapshot, types an edit, and restores the
// snapshot from the list of the file menu.
void restoreSnapshot(TunerFixture& tuner)
{
    for (const Snapshot& s : tuner.window->snapshots().list())
        tuner.window->snapshots().remove(s);
    QVERIFY(tuner.window->snapshots().save(tuner.image, QStringLiteral("factory"), QString(), false));
    typeBandGain(tuner);
    bool restored = false;
    whenModal(tuner.window.get(), [&restored](QWidget* modal) {
        if (auto* dialog = qobject_cast<SnapshotsDlg*>(modal)) {
            restored = true;
            QTest::mouseClick(dialog->restoreButton(), Qt::LeftButton);
        }
    });
    PresetFileBtn* file = tuner.window->fileButton();
    QVERIFY(clickMenuEntry(file, file->menu(), "Act_Snapshots"));
    QVERIFY(restored);
}

} // namespace

void addUndoRows()
{
    // A→B copies within the tool; the click on B then plays it, whole.
    QTest::addRow("A/B: A→B, then B clicked") << Action([](TunerFixture& t) {
        AbSwitch* ab = t.window->abSwitch();
        QTest::mouseClick(ab->copyButton(), Qt::LeftButton);
        QTest::mouseClick(ab->sideButton(AbComparison::Side::B), Qt::LeftButton);
        QVERIFY(t.waitIdle());
    }) << factoryDownload();
    // Snapshots stay with the tool: saving and deleting one sends nothing.
    QTest::addRow("snapshot saved, then deleted in the file menu's list") << Action([](TunerFixture& t) {
        bool done = false;
        whenModal(t.window.get(), [&done](QWidget* modal) {
            auto* dialog = qobject_cast<SnapshotsDlg*>(modal);
            if (!dialog)
                return;
            const int before = dialog->shown().size();
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
            QMsgBox::setNextAnswer(QMsgBox::Next);
            QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton); // the newest, selected
            done = dialog->shown().size() == before;
            dialog->reject();
        });
        PresetFileBtn* file = t.window->fileButton();
        QVERIFY(clickMenuEntry(file, file->menu(), "Act_Snapshots"));
        QVERIFY(done);
    }) << QByteArrayList{};
    // B starts as a copy of A: the processor gets the same tuning, whole.
    QTest::addRow("A/B switched with F5")
        << Action([](TunerFixture& t) { keys(t, Qt::Key_F5, Qt::NoModifier); }) << factoryDownload();
    // The edit, then the snapshot's program as one download and the name it
    // was taken with (the factory program's, empty).
    QTest::addRow("snapshot restored from the file menu's list")
        << Action(restoreSnapshot)
        << (QByteArrayList{band5(620), customName()} + factoryDownload()
            << wireFrame(0xA1, 0, 9, 0, 0, QByteArray(16, '\0')));
    QTest::addRow("EQ band gain typed, then undone with Ctrl+Z") << Action([](TunerFixture& t) {
        typeBandGain(t);
        keys(t, Qt::Key_Z, Qt::ControlModifier);
    }) << QByteArrayList{band5(620), customName(), band5(600), customName()};
    QTest::addRow("EQ band gain typed, undone from the file menu, redone with Ctrl+Y")
        << Action([](TunerFixture& t) {
               typeBandGain(t);
               PresetFileBtn* file = t.window->fileButton();
               QVERIFY(clickMenuEntry(file, file->menu(), "Act_Undo"));
               QVERIFY(t.waitIdle());
               keys(t, Qt::Key_Y, Qt::ControlModifier);
           })
        << QByteArrayList{band5(620), customName(), band5(600), customName(), band5(620), customName()};
}

} // namespace tunertest
