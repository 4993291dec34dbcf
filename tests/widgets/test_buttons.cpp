#include "CustomButton.h"
#include "LineButton.h"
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
        MuteButton b;
        b.resize(30, 30);
        QSignalSpy clicked(&b, &MuteButton::mouseClicked);
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 1, 1000);
        QTest::qWait(300);
        QCOMPARE(clicked.count(), 1);
    }

    void muteButtonDoubleClickIsNoClick()
    {
        MuteButton b;
        b.resize(30, 30);
        QSignalSpy clicked(&b, &MuteButton::mouseClicked);
        QSignalSpy doubled(&b, &MuteButton::doubleClicked);
        QTest::mouseDClick(&b, Qt::LeftButton);
        QCOMPARE(doubled.count(), 1);
        QTest::qWait(MuteButton::clickDelayMs + 150);
        QCOMPARE(clicked.count(), 0);
    }

    void rightClickCarriesTheGlobalPosition()
    {
        QWidget window;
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
        QCOMPARE(muteRight.at(0).at(0).toPoint(), mute->mapToGlobal(QPoint(5, 6)));
        QCOMPARE(plainRight.at(0).at(0).toPoint(), plain->mapToGlobal(QPoint(5, 6)));
        QCOMPARE(stepRight.at(0).at(0).toPoint(), step->mapToGlobal(QPoint(5, 6)));
    }

    void stepButtonRepeatsWhileHeld()
    {
        CustomButton b("+");
        b.resize(20, 20);
        QSignalSpy clicked(&b, &CustomButton::mouseClicked);
        QElapsedTimer held;
        QTest::mousePress(&b, Qt::LeftButton);
        held.start();
        QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 1, 1000);
        QTest::qWait(1000 - int(held.elapsed()));
        QTest::mouseRelease(&b, Qt::LeftButton);
        const int afterRelease = clicked.count();
        // One step at 100 ms, then one per 200 ms held; a busy machine may
        // deliver the last repeat late, so judge by the time really held.
        const int expected = 1 + int(held.elapsed()) / CustomButton::repeatMs;
        QVERIFY2(afterRelease >= 5 && qAbs(afterRelease - expected) <= 1,
                 qPrintable(QString("%1 steps in %2 ms").arg(afterRelease).arg(held.elapsed())));
        QTest::qWait(500);
        QCOMPARE(clicked.count(), afterRelease);
    }

    void quickStepClickStepsOnce()
    {
        CustomButton b("-");
        b.resize(20, 20);
        QSignalSpy clicked(&b, &CustomButton::mouseClicked);
        QTest::mouseClick(&b, Qt::LeftButton);
        QTest::qWait(600);
        QCOMPARE(clicked.count(), 1);
    }

    void hoverPicksThePicture()
    {
        MuteButton b;
        b.setPictures("MUTENormal", "MUTEFocus", "MUTESel");
        const auto& pictures = b.pictures();
        QVERIFY(!pictures.isEmpty());
        const qint64 normal = pictures.pick(false, false, false).cacheKey();
        const qint64 focus = pictures.pick(false, true, false).cacheKey();
        const qint64 sel = pictures.pick(true, false, false).cacheKey();
        QVERIFY(normal != focus && normal != sel);
        QCOMPARE(pictures.pick(true, true, false).cacheKey(), sel);     // no checked-hover picture
        QCOMPARE(pictures.pick(false, false, true).cacheKey(), normal); // no mute set: normal set
        QCOMPARE(b.sizeHint(), QSize(24, 24));
    }

    void missingPicturesFallBackToText()
    {
        myPushButton b("EQ");
        b.setPictureSet("NoSuchButton");
        QVERIFY(b.pictures().isEmpty());
        QVERIFY(b.sizeHint().width() > 0);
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

        b.setEnabled(false);
        QCoreApplication::sendEvent(&b, &enter);
        QVERIFY(!b.isHovered());
    }

    void lineButtonColours()
    {
        LineButton b("Two-way");
        b.setCheckable(true);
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
