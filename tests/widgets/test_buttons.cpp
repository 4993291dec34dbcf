/*
 * Drives the picture buttons with a ManualClock so that delayed and repeating clicks can be
 * checked without real waiting. Each timed test gives the button the clock with setClock before
 * any input, then advances it in steps and counts signals with QSignalSpy. Mute buttons hold back
 * a single click for clickDelayMs so that a double click can replace it, step buttons repeat while
 * held, and keyboard clicks fire at once. Further tests cover the global point carried by right
 * clicks, picture choice by state, the text fallback when no pictures exist, hover tracking and
 * LineButton colours.
 */
#include "CustomButton.h"
#include "LineButton.h"
#include "ManualClock.h"
#include "MuteButton.h"
#include "myPushButton.h"

#include <QSignalSpy>
#include <QtTest>

using namespace vqd;

class TestButtons : public QObject
{
    Q_OBJECT
private slots:
    void muteButtonSingleClickIsLate()
    {
        ManualClock clock;
        MuteButton b;
        // The clock is given before any input, so only clock.advance moves the click delay on.
        b.setClock(clock);
        b.resize(30, 30);
        QSignalSpy clicked(&b, &MuteButton::mouseClicked);
        QTest::mouseClick(&b, Qt::LeftButton);
        // The press and release have both arrived, but the click is still held back.
        QCOMPARE(clicked.count(), 0);
        clock.advance(MuteButton::clickDelayMs - 1);
        QCOMPARE(clicked.count(), 0);
        // The single click comes out exactly when clickDelayMs has passed, and not one millisecond
        // earlier.
        clock.advance(1);
        QCOMPARE(clicked.count(), 1);
        // More time emits nothing more: the held-back click fires once.
        clock.advance(300);
        QCOMPARE(clicked.count(), 1);
    }

    void muteButtonDoubleClickIsNoClick()
    {
        ManualClock clock;
        MuteButton b;
        b.setClock(clock);
        b.resize(30, 30);
        QSignalSpy clicked(&b, &MuteButton::mouseClicked);
        QSignalSpy doubled(&b, &MuteButton::doubleClicked);
        // A double click must emit doubleClicked at once and drop the held-back single click,
        // which is checked 150 ms past its deadline.
        QTest::mouseDClick(&b, Qt::LeftButton);
        QCOMPARE(doubled.count(), 1);
        clock.advance(MuteButton::clickDelayMs + 150);
        QCOMPARE(clicked.count(), 0);
    }

    void rightClickCarriesTheGlobalPosition()
    {
        QWidget window;
        // Moving the window makes local and global coordinates differ, so a signal carrying the
        // local point fails the comparisons below.
        window.move(100, 80);
        auto* mute = new MuteButton(&window);
        auto* plain = new myPushButton(&window);
        auto* step = new CustomButton(&window);
        mute->setGeometry(10, 10, 30, 30);
        plain->setGeometry(50, 10, 30, 30);
        step->setGeometry(90, 10, 30, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy muteRight(mute, &MuteButton::rightButtonClicked);
        QSignalSpy plainRight(plain, &myPushButton::rightButtonClicked);
        QSignalSpy stepRight(step, &CustomButton::rightButtonClicked);
        QTest::mouseClick(mute, Qt::RightButton, {}, QPoint(5, 6));
        QTest::mouseClick(plain, Qt::RightButton, {}, QPoint(5, 6));
        QTest::mouseClick(step, Qt::RightButton, {}, QPoint(5, 6));
        QCOMPARE(muteRight.count(), 1);
        // The expected points come from mapToGlobal rather than fixed numbers, because the
        // platform's window frame shifts where the client area lands.
        QCOMPARE(muteRight.at(0).at(0).toPoint(), mute->mapToGlobal(QPoint(5, 6)));
        QCOMPARE(plainRight.at(0).at(0).toPoint(), plain->mapToGlobal(QPoint(5, 6)));
        QCOMPARE(stepRight.at(0).at(0).toPoint(), step->mapToGlobal(QPoint(5, 6)));
    }

    void stepButtonRepeatsWhileHeld()
    {
        ManualClock clock;
        CustomButton b("+");
        b.setClock(clock);
        b.resize(20, 20);
        QSignalSpy clicked(&b, &CustomButton::mouseClicked);
        // This is only a press, because the step button counts while it is held.
        QTest::mousePress(&b, Qt::LeftButton);
        // The first step comes once firstClickMs has passed since the press.
        clock.advance(CustomButton::firstClickMs);
        QCOMPARE(clicked.count(), 1);
        clock.advance(1000 - CustomButton::firstClickMs);
        QTest::mouseRelease(&b, Qt::LeftButton);
        // One step at 100 ms, then one per 200 ms held.
        QCOMPARE(clicked.count(), 1 + 1000 / CustomButton::repeatMs);
        // Time after the release adds no steps: releasing stops the repeat.
        clock.advance(500);
        QCOMPARE(clicked.count(), 1 + 1000 / CustomButton::repeatMs);
    }

    void quickStepClickStepsOnce()
    {
        ManualClock clock;
        CustomButton b("-");
        b.setClock(clock);
        b.resize(20, 20);
        QSignalSpy clicked(&b, &CustomButton::mouseClicked);
        // A press followed at once by a release still gives exactly one step, and the 600 ms wait
        // shows that no repeat was left running.
        QTest::mouseClick(&b, Qt::LeftButton);
        clock.advance(600);
        QCOMPARE(clicked.count(), 1);
    }

    void keyboardClickCountsAtOnce_data()
    {
        QTest::addColumn<bool>("step");
        QTest::addRow("mute button") << false;
        QTest::addRow("step button") << true;
    }
    void keyboardClickCountsAtOnce()
    {
        // Space, or a screen reader's press, is one click with no timer behind
        // it: no double-click can follow, and nothing is held.
        QFETCH(bool, step);
        ManualClock clock;
        // Both button kinds are held through their common PictureButton base, so one body tests
        // either.
        std::unique_ptr<PictureButton> b;
        if (step) {
            auto* s = new CustomButton(QStringLiteral("+"));
            s->setClock(clock);
            b.reset(s);
        } else {
            auto* m = new MuteButton;
            m->setClock(clock);
            b.reset(m);
        }
        // Tab focus is what lets a keyboard user reach the button at all.
        QVERIFY(b->focusPolicy() & Qt::TabFocus);
        // The string form of SIGNAL looks mouseClicked up by name on the actual object, so it
        // connects through the base-class pointer.
        QSignalSpy clicked(b.get(), SIGNAL(mouseClicked()));
        QTest::keyClick(b.get(), Qt::Key_Space);
        QCOMPARE(clicked.count(), 1);
        b->click();
        QCOMPARE(clicked.count(), 2);
        // Advancing the clock shows that neither input left a timer behind.
        clock.advance(1000);
        QCOMPARE(clicked.count(), 2);
    }

    void hoverPicksThePicture()
    {
        MuteButton b;
        b.setPictures("MUTENormal", "MUTEFocus", "MUTESel");
        const auto& pictures = b.pictures();
        QVERIFY(!pictures.isEmpty());
        // The comparisons below show that pick takes the checked, hovered and muted states in that
        // order; cacheKey tells which pixmap came back.
        const qint64 normal = pictures.pick(false, false, false).cacheKey();
        const qint64 focus = pictures.pick(false, true, false).cacheKey();
        const qint64 sel = pictures.pick(true, false, false).cacheKey();
        // The three pictures must differ, or the fallback checks below could pass by accident.
        QVERIFY(normal != focus && normal != sel);
        QCOMPARE(pictures.pick(true, true, false).cacheKey(), sel);     // no checked-hover picture
        QCOMPARE(pictures.pick(false, false, true).cacheKey(), normal); // no mute set: normal set
        QCOMPARE(b.sizeHint(), QSize(24, 24));
    }

    void missingPicturesFallBackToText()
    {
        myPushButton b("EQ");
        // No pictures exist under this name, so the set stays empty.
        b.setPictureSet("NoSuchButton");
        QVERIFY(b.pictures().isEmpty());
        QVERIFY(b.sizeHint().width() > 0);
        // grab forces a paint, which must work with an empty picture set.
        b.grab(); // paints through the style without a picture
    }

    void hoverFlagFollowsEnterAndLeave()
    {
        myPushButton b;
        QSignalSpy entered(&b, &myPushButton::mouseEntered);
        QSignalSpy left(&b, &myPushButton::mouseLeaved);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&b, &enter);
        QVERIFY(b.isHovered());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&b, &leave);
        QVERIFY(!b.isHovered());
        QCOMPARE(entered.count(), 1);
        QCOMPARE(left.count(), 1);

        // A disabled button must ignore Enter and not report hover.
        b.setEnabled(false);
        QCoreApplication::sendEvent(&b, &enter);
        QVERIFY(!b.isHovered());
    }

    void lineButtonColours()
    {
        LineButton b("Two-way");
        b.setCheckable(true);
        // The test confirms only the first, third and fourth colours: unchecked, checked, and
        // checked while hovered.
        b.setColors(Qt::gray, Qt::white, Qt::blue, Qt::cyan);
        QCOMPARE(b.currentColor(), QColor(Qt::gray));
        b.setChecked(true);
        QCOMPARE(b.currentColor(), QColor(Qt::blue));
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&b, &enter);
        QCOMPARE(b.currentColor(), QColor(Qt::cyan));
    }
};

QTEST_MAIN(TestButtons)
#include "test_buttons.moc"
