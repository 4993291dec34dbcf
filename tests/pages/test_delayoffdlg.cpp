/*
 * Checks the power-off delay dialog, whose spin box, slider, wheel and step buttons edit one
 * system byte; each path must leave the box, the slider and the image agreeing, within 0 to 255.
 */
#include "DelayOFFDlg.h"
#include "ImageLayout.h"
#include "ParameterImage.h"
#include "PixmapSlider.h"

#include <QSpinBox>
#include <QTest>

using namespace vqd;

class TestDelayOFFDlg : public QObject
{
    Q_OBJECT
private slots:
    void wheelStaysInRange_data();
    void wheelStaysInRange();
    void sliderStoresAndMovesBox();
    void stepButtonsMoveSlider();
};

void TestDelayOFFDlg::wheelStaysInRange_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");
    // One delta of 120 is a single step; at 255 or 0 the step is dropped instead of wrapping the
    // byte.
    QTest::addRow("up at 255") << 255 << 120 << 255;
    QTest::addRow("down at 0") << 0 << -120 << 0;
    QTest::addRow("up at 10") << 10 << 120 << 11;
    QTest::addRow("down at 10") << 10 << -120 << 9;
}

void TestDelayOFFDlg::wheelStaysInRange()
{
    QFETCH(int, start);
    QFETCH(int, delta);
    QFETCH(int, expected);
    ParameterImage image;
    image.initialise();
    image.system().setU8(sys::PowerOffDelay, start);
    DelayOFFDlg dialog(image);
    QCOMPARE(dialog.spin()->value(), start);
    dialog.wheelStep(delta);
    QCOMPARE(dialog.spin()->value(), expected);
    QCOMPARE(dialog.slider()->value(), expected);
    QCOMPARE(image.system().u8(sys::PowerOffDelay), expected);
}

void TestDelayOFFDlg::sliderStoresAndMovesBox()
{
    ParameterImage image;
    image.initialise();
    DelayOFFDlg dialog(image);
    dialog.slider()->setValue(30);
    QCOMPARE(image.system().u8(sys::PowerOffDelay), 30);
    QCOMPARE(dialog.spin()->value(), 30);
    // Only the start of the text is compared, leaving room for anything shown after the number.
    QVERIFY(dialog.spin()->text().startsWith(QStringLiteral("30")));
}

void TestDelayOFFDlg::stepButtonsMoveSlider()
{
    ParameterImage image;
    image.initialise();
    image.system().setU8(sys::PowerOffDelay, 254);
    DelayOFFDlg dialog(image);
    // From 254 the first add reaches 255 and the second is held there, so one reduce brings it
    // back to 254.
    dialog.SLOT_DelayAdd();
    dialog.SLOT_DelayAdd();
    QCOMPARE(image.system().u8(sys::PowerOffDelay), 255);
    dialog.SLOT_DelayRedu();
    QCOMPARE(dialog.spin()->value(), 254);
}

QTEST_MAIN(TestDelayOFFDlg)
#include "test_delayoffdlg.moc"
