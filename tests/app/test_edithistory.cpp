// Undo and redo in the tuner: edits made with real input taken back and done
// again, on the pages and on the processor, a whole drag as one step, a link
// group's edit as one, the reads of connecting as a boundary, and a locked
// tuning left alone.
#include "CCFStatic.h"
#include "DataLock.h"
#include "EQFilter.h"
#include "EQForm.h"
#include "EditHistory.h"
#include "EncryPwd_Dlg.h"
#include "ImageBytes.h"
#include "Language.h"
#include "OutEQControls.h"
#include "QMsgBox.h"
#include "TunerFixture.h"
#include "WireActions.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace tunertest;

namespace {

// Window shortcuts reach the active window; a dialog that closed may have left none.
void pressKeys(TunerFixture& tuner, int key, Qt::KeyboardModifiers modifiers)
{
    QVERIFY(tuner.showActive());
    QTest::keyClick(tuner.window.get(), Qt::Key(key), modifiers);
}

// An edit made straight in the working copy (or on a page), closed as one step.
using Edit = Action;

} // namespace

class TestEditHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }
    void init() { QMsgBox::clearNextAnswers(); }

    void undoSaysWhatItTakesBack_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("step");
        QTest::addRow("typed band gain") << Edit([](TunerFixture& t) {
            typeInto(showPage<EQForm>(t, PageId::Eq)->strip(4)->gainBox(), QStringLiteral("2.0"));
        }) << QStringLiteral("CH-1 波段5 增益");
        QTest::addRow("band frequency of CH-3")
            << Edit([](TunerFixture& t) { t.image.output(2).setBandFrequency(0, 40); })
            << QStringLiteral("CH-3 波段1 频率");
        QTest::addRow("band Q of CH-12")
            << Edit([](TunerFixture& t) { t.image.output(11).setBandWidth(30, 40); })
            << QStringLiteral("CH-12 波段31 Q值");
        // Both bytes of one value are one setting, not "(+1)".
        QTest::addRow("channel gain, both bytes")
            << Edit([](TunerFixture& t) { t.image.output(3).setChannelGain(100); })
            << QStringLiteral("CH-4 通道增益");
        QTest::addRow("a link group's band") << Edit([](TunerFixture& t) {
            t.image.output(1).setBandGain(9, 570);
            t.image.output(2).setBandGain(9, 570);
        }) << QStringLiteral("CH-2 波段10 增益 (+1)");
        QTest::addRow("the first of three settings") << Edit([](TunerFixture& t) {
            const OutputBlock out = t.image.output(1);
            out.setDelay(out.delay() + 48);
            out.setInverted(!out.inverted());
            out.setPhaseAngle(out.phaseAngle() + 5);
        }) << QStringLiteral("CH-2 反相 (+2)");
        QTest::addRow("mixer level") << Edit([](TunerFixture& t) {
            const OutputBlock out = t.image.output(0);
            out.setMixerLevel(13, out.mixerLevel(13) ^ 1);
        }) << QStringLiteral("数字右 到 CH-1 电平");
        QTest::addRow("speaker role") << Edit([](TunerFixture& t) {
            const SystemRecord system = t.image.system();
            system.setRole(5, system.role(5) + 1);
        }) << QStringLiteral("CH-6 扬声器类型");
        QTest::addRow("master volume") << Edit([](TunerFixture& t) {
            const SystemRecord system = t.image.system();
            system.setMasterGain(system.masterGain() == 10 ? 20 : 10);
        }) << QStringLiteral("总音量");
        // However little it changed, the load rewrote the whole machine.
        QTest::addRow("whole-machine load") << Edit([](TunerFixture& t) {
            t.window->editHistory()->recordWholeMachineLoad([&t] {
                t.image.output(0).setBandGain(0, 610);
                return true;
            });
        }) << QStringLiteral("整机载入（包括六个预置）");
    }

    // The File menu's entries, and their tips, name the step they would take
    // back or do again; with nothing to take back they say only that.
    void undoSaysWhatItTakesBack()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, step);
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        EditHistory* history = tuner.window->editHistory();
        QAction* undo = history->undoAction();
        QAction* redo = history->redoAction();
        QCOMPARE(undo->text(), QStringLiteral("撤销"));
        edit(tuner);
        history->record();
        QCOMPARE(undo->text(), QStringLiteral("撤销：") + step);
        QCOMPARE(undo->toolTip(), undo->text());
        QCOMPARE(redo->text(), QStringLiteral("重做"));
        history->history().undo();
        history->record(); // nothing new: the redo stays
        QCOMPARE(undo->text(), QStringLiteral("撤销"));
        QCOMPARE(redo->text(), QStringLiteral("重做：") + step);
        QCOMPARE(redo->toolTip(), redo->text());
    }

    void undoTextFollowsTheLanguage()
    {
        TunerFixture tuner;
        tuner.image.output(2).setBandGain(4, 620);
        tuner.window->editHistory()->record();
        QAction* undo = tuner.window->editHistory()->undoAction();
        QVERIFY(Language::instance().setLanguage(Language::English));
        QCOMPARE(undo->text(), QStringLiteral("Undo: CH-3 band 5 gain"));
        QVERIFY(Language::instance().setLanguage(Language::Japanese));
        QCOMPARE(undo->text(), QStringLiteral("元に戻す：CH-3 バンド5 ゲイン"));
        QVERIFY(Language::instance().setLanguage(Language::Chinese));
        QCOMPARE(undo->text(), QStringLiteral("撤销：CH-3 波段5 增益"));
    }

    // A typed band gain: Ctrl+Z takes it back on the page and on the
    // processor, Ctrl+Y and Ctrl+Shift+Z do it again.
    void typedValueUndoneAndRedone()
    {
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        QVERIFY(tuner.connect());
        QVERIFY(tuner.waitIdle());
        auto* eq = showPage<EQForm>(tuner, PageId::Eq);
        const QByteArray before = outputBlocksOf(tuner.image);
        typeInto(eq->strip(4)->gainBox(), QStringLiteral("2.0"));
        QVERIFY(tuner.waitIdle());
        const QByteArray after = outputBlocksOf(tuner.image);
        QCOMPARE(tuner.image.output(0).bandGain(4), 620);

        pressKeys(tuner, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(tuner.waitIdle());
        QCOMPARE(outputBlocksOf(tuner.image), before);
        QCOMPARE(eq->strip(4)->gainBox()->text(), QStringLiteral("0.0"));
        pressKeys(tuner, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(tuner.waitIdle());
        QCOMPARE(outputBlocksOf(tuner.image), after);
        pressKeys(tuner, Qt::Key_Z, Qt::ControlModifier);
        pressKeys(tuner, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(tuner.waitIdle());
        QCOMPARE(outputBlocksOf(tuner.image), after);
        QCOMPARE(eq->strip(4)->gainBox()->text(), QStringLiteral("2.0"));
    }

    // Enter takes a typed value and moves the focus to the next number box:
    // Ctrl+Z there undoes the tuning's edit, not the box's text.
    void undoFromTheNumberBox()
    {
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        auto* eq = showPage<EQForm>(tuner, PageId::Eq);
        NumSpin* box = eq->strip(6)->gainBox();
        box->setFocus();
        QLineEdit* edit = box->findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("4"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(tuner.image.output(0).bandGain(6), 640);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(qobject_cast<QAbstractSpinBox*>(focus));
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(tuner.image.output(0).bandGain(6), 600);
        QCOMPARE(box->text(), QStringLiteral("0.0"));
        QTest::keyClick(focus, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(tuner.image.output(0).bandGain(6), 640);
    }

    // A drag of a band handle through a hundred points is one step.
    void aDragIsOneStep()
    {
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        auto* eq = showPage<EQForm>(tuner, PageId::Eq);
        CCFStatic* curve = eq->curve();
        const QByteArray before = outputBlocksOf(tuner.image);
        QWindow* window = tuner.window->windowHandle();
        const QPoint from =
            curve->mapTo(tuner.window.get(), curve->filter().handleRect(14).center().toPoint());
        QTest::mouseMove(window, from);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 100; ++i)
            QTest::mouseMove(window, from - QPoint(0, i));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from - QPoint(0, 100));
        QVERIFY(tuner.image.output(0).bandGain(14) > 600);

        TuningHistory& history = tuner.window->editHistory()->history();
        history.record();
        QCOMPARE(history.undoCount(), 1);
        pressKeys(tuner, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(outputBlocksOf(tuner.image), before);
        QVERIFY(!tuner.window->editHistory()->undoAction()->isEnabled());
    }

    // One edit of a link group is one step for all its outputs.
    void linkGroupUndoneTogether()
    {
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        tuner.image.links().setGroup(1, 0);
        auto* eq = showPage<EQForm>(tuner, PageId::Eq);
        typeInto(eq->strip(9)->gainBox(), QStringLiteral("-3.0"));
        QCOMPARE(tuner.image.output(0).bandGain(9), 570);
        QCOMPARE(tuner.image.output(1).bandGain(9), 570);
        pressKeys(tuner, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(tuner.image.output(0).bandGain(9), 600);
        QCOMPARE(tuner.image.output(1).bandGain(9), 600);
        tuner.image.links().clear();
    }

    // After the reads of connecting replaced the image, the first undo that
    // would go back past them says so and changes nothing.
    void connectingIsABoundary()
    {
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        QVERIFY(tuner.connect());
        QVERIFY(tuner.waitIdle());
        auto* eq = showPage<EQForm>(tuner, PageId::Eq);
        typeInto(eq->strip(2)->gainBox(), QStringLiteral("1.0"));
        QVERIFY(tuner.waitIdle());

        QMsgBox::setNextAnswer(QMsgBox::Next); // "USB disconnected!"
        tuner.transport.unplug();
        QVERIFY(waitUntil([&] { return !tuner.window->isConnected(); }, 5000));
        QSignalSpy read(&tuner.link(), &LinkController::allDataRead);
        tuner.transport.plugIn();
        QVERIFY(waitUntil([&] { return read.count() > 0; }, 5000));
        QVERIFY(tuner.waitIdle());

        const QByteArray processor = outputBlocksOf(tuner.image);
        const int shown = QMsgBox::shownCount();
        QMsgBox::setNextAnswer(QMsgBox::Next);
        pressKeys(tuner, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(QMsgBox::shownCount(), shown + 1);
        QCOMPARE(outputBlocksOf(tuner.image), processor);
        QVERIFY(!tuner.window->editHistory()->history().canUndo());
    }

    // A locked tuning takes no undo: the user is told and nothing changes.
    void lockedTuningIsLeftAlone()
    {
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        auto* eq = showPage<EQForm>(tuner, PageId::Eq);
        typeInto(eq->strip(2)->gainBox(), QStringLiteral("1.0"));
        whenModal(tuner.window.get(), [](QWidget* modal) {
            if (auto* dialog = qobject_cast<EncryPwd_Dlg*>(modal)) {
                QTest::keyClicks(dialog->passwordEdit(), QStringLiteral("Tun3Up"));
                QTest::keyClicks(dialog->repeatEdit(), QStringLiteral("Tun3Up"));
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("QB_next")), Qt::LeftButton);
            }
        });
        QTest::mouseClick(tuner.window->findChild<QPushButton*>(QStringLiteral("QBtn_Encry")),
                          Qt::LeftButton);
        QVERIFY(tuner.window->dataLock().isLocked());
        const QByteArray locked = outputBlocksOf(tuner.image);
        QMsgBox::setNextAnswer(QMsgBox::Next);
        const int shown = QMsgBox::shownCount();
        pressKeys(tuner, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(QMsgBox::shownCount(), shown + 1);
        QCOMPARE(outputBlocksOf(tuner.image), locked);
    }
};

QTEST_MAIN(TestEditHistory)
#include "test_edithistory.moc"
