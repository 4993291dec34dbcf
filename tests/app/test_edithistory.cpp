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

} // namespace

class TestEditHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }
    void init() { QMsgBox::clearNextAnswers(); }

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
