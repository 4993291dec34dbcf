/*
 * Tests PixmapSlider, a slider built from three pictures, a groove first and a thumb last, whose
 * orientation and size come from the groove. The drag helper sends a mouse move with the left
 * button held straight to the slider, and block makes plain grey pictures of a chosen size.
 * Geometry tests use a 210 px groove with a 10 px thumb, so the thumb centre travels 200 px and
 * pixel positions turn into round values. The remaining tests cover clamped stepping, paging on a
 * press beside the thumb, keys, Tab focus and the focus look.
 */
#include "PixmapSlider.h"

#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using vqd::PixmapSlider;

namespace {
void drag(PixmapSlider& s, QPoint to)
{
    // The event's button is NoButton while its buttons state holds LeftButton, as for a real move
    // during a drag.
    QMouseEvent move(QEvent::MouseMove, to, s.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&s, &move);
}

QPixmap block(int w, int h)
{
    QPixmap p(w, h);
    p.fill(Qt::gray);
    return p;
}
} // namespace

class TestPixmapSlider : public QObject
{
    Q_OBJECT
private slots:
    void orientationAndSizeFromTheGroove()
    {
        PixmapSlider h;
        h.setPixmaps(block(200, 20), block(200, 20), block(10, 20));
        QVERIFY(!h.isVertical());
        QCOMPARE(h.size(), QSize(200, 20));
        PixmapSlider v;
        v.setPixmaps(block(20, 20), QPixmap(), block(20, 10));
        // A 20×20 groove counts as vertical, and the second picture may be null.
        QVERIFY(v.isVertical()); // square counts as vertical
    }

    void themePicturesAreScaled()
    {
        PixmapSlider s;
        s.setPictures("Delay_SL_Normal", "Delay_SL_Focus", "Out_Gain_Thumb");
        // The theme pictures are scaled, and the slider comes out at 240×18.
        QCOMPARE(s.size(), QSize(240, 18));
    }

    void dragFollowsTheMouse()
    {
        PixmapSlider s;
        s.setPixmaps(block(210, 20), block(210, 20), block(10, 20));
        s.setRange(0, 100);
        QSignalSpy clicked(&s, &PixmapSlider::sliderClicked);
        QSignalSpy changed(&s, &PixmapSlider::valueChanged);
        // Thumb at value 0 is centred 5 px in (half the thumb).
        QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(5, 10));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(s.isDragging());
        // x = 105 is 100 px past the starting centre, half of the 200 px travel, so the value is
        // 50.
        drag(s, QPoint(105, 10));
        QCOMPARE(s.value(), 50);
        drag(s, QPoint(400, 10)); // clamped to the end margin
        QCOMPARE(s.value(), 100);
        QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(400, 10));
        QVERIFY(!s.isDragging());
        // The two changes are to 50 and to 100; the press on the thumb itself changed nothing.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().at(0).toInt(), 100);
    }

    void verticalHasTheMaximumAtTheTop()
    {
        PixmapSlider s;
        // A 110 px groove with a 10 px thumb leaves 100 px of travel, from centre y = 5 at the
        // maximum to y = 105 at the minimum.
        s.setPixmaps(block(20, 110), block(20, 110), block(20, 10));
        s.setRange(-10, 10);
        s.setValue(10);
        QCOMPARE(s.thumbRect().top(), 0);
        s.setValue(-10);
        QTest::mousePress(&s, Qt::LeftButton, {}, s.thumbRect().center());
        // y = 55 is halfway along the travel, so halfway from −10 up to 10, which is 0.
        drag(s, QPoint(10, 55));
        QCOMPARE(s.value(), 0);
        drag(s, QPoint(10, 0));
        QCOMPARE(s.value(), 10);
    }

    void stepsAreClamped()
    {
        PixmapSlider s;
        s.setRange(0, 35);
        s.setSingleStep(2);
        s.setValue(34);
        QSignalSpy changed(&s, &PixmapSlider::valueChanged);
        // 34 + 2 would pass 35, so stepUp stops at the maximum.
        s.stepUp();
        QCOMPARE(s.value(), 35);
        s.stepUp(); // already at the maximum: no change, no signal
        QCOMPARE(changed.count(), 1);
        s.setValue(1);
        // 1 − 2 clamps to 0.
        s.stepDown();
        QCOMPARE(s.value(), 0);
    }

    void pressBesideTheThumbPages()
    {
        PixmapSlider s;
        s.setPixmaps(block(210, 20), block(210, 20), block(10, 20));
        s.setRange(0, 100);
        s.setPageStep(10);
        QSignalSpy clicked(&s, &PixmapSlider::sliderClicked);
        // x = 150 is to the right of the thumb, whose centre is at 5 for value 0, so the press
        // pages up by 10 instead of grabbing the thumb, and sliderClicked stays silent.
        QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(150, 10));
        QCOMPARE(s.value(), 10);
        QCOMPARE(clicked.count(), 0);
    }

    void keysStepPageAndJump_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("value");
        QTest::addRow("right steps up") << int(Qt::Key_Right) << 51;
        QTest::addRow("up steps up") << int(Qt::Key_Up) << 51;
        QTest::addRow("left steps down") << int(Qt::Key_Left) << 49;
        QTest::addRow("down steps down") << int(Qt::Key_Down) << 49;
        QTest::addRow("page up") << int(Qt::Key_PageUp) << 60;
        QTest::addRow("page down") << int(Qt::Key_PageDown) << 40;
        QTest::addRow("home") << int(Qt::Key_Home) << 0;
        QTest::addRow("end") << int(Qt::Key_End) << 100;
    }
    void keysStepPageAndJump()
    {
        QFETCH(int, key);
        QFETCH(int, value);
        PixmapSlider s;
        s.setPixmaps(block(210, 20), block(210, 20), block(10, 20));
        s.setRange(0, 100);
        s.setPageStep(10);
        s.setValue(50);
        QSignalSpy changed(&s, &PixmapSlider::valueChanged);
        QTest::keyClick(&s, Qt::Key(key));
        // Arrows move by 1, Page keys by the page step of 10, and Home and End to the ends of the
        // range.
        QCOMPARE(s.value(), value);
        QCOMPARE(changed.count(), 1);
        // At an end a key that would go further changes nothing.
        s.setValue(value < 50 ? 0 : 100);
        changed.clear();
        QTest::keyClick(&s, Qt::Key(key));
        QCOMPARE(changed.count(), 0);
    }

    void tabReachesIt()
    {
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* s = new PixmapSlider(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        // Tab from the line edit lands on the slider, so the slider accepts Tab focus.
        QVERIFY(s->hasFocus());
    }

    void focusLook()
    {
        QWidget window;
        auto* s = new PixmapSlider(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        s->setFocus();
        // hasFocusLook follows focus both on and off.
        QVERIFY(s->hasFocusLook());
        s->clearFocus();
        QVERIFY(!s->hasFocusLook());
    }
};

QTEST_MAIN(TestPixmapSlider)
#include "test_pixmapslider.moc"
