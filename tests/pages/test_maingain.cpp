/*
 * Exercises the master gain bar against a ParameterImage and a FakeWindow. The slider, spin box
 * and mute button must keep the image's master gain and master-on flag in step with each other. An
 * actual change records a hold-off of 800 on the window, and setting the gain it already has
 * records none.
 */
#include "FakeWindow.h"
#include "MainGain_Dlg.h"
#include "NumSpin.h"
#include "ParameterImage.h"
#include "PictureButton.h"
#include "PixmapSlider.h"

#include <QTest>

using namespace vqd;

class TestMainGain : public QObject
{
    Q_OBJECT
private slots:
    void sliderEditUnmutesAndHoldsOff();
    void sameValueChangesNothing();
    void muteButtonTogglesMasterOn();
};

void TestMainGain::sliderEditUnmutesAndHoldsOff()
{
    ParameterImage image;
    image.initialise();
    image.system().setMasterGain(20);
    image.system().setMasterOn(false);
    FakeWindow window;
    MainGain_Dlg bar(image, window);
    // The mute button's checked state follows masterOn, so a master that is off shows unchecked.
    QVERIFY(!bar.muteButton()->isChecked());
    bar.slider()->setValue(25);
    QCOMPARE(image.system().masterGain(), 25);
    // Moving the gain also turns the master on.
    QVERIFY(image.system().masterOn());
    QVERIFY(bar.muteButton()->isChecked());
    QCOMPARE(bar.spin()->value(), 25);
    QCOMPARE(window.holdOffs, QVector<int>{800});
    bar.spin()->setValue(7);
    QCOMPARE(image.system().masterGain(), 7);
    QCOMPARE(bar.slider()->value(), 7);
}

void TestMainGain::sameValueChangesNothing()
{
    ParameterImage image;
    image.initialise();
    image.system().setMasterGain(20);
    image.system().setMasterOn(false);
    FakeWindow window;
    MainGain_Dlg bar(image, window);
    // The slot is called directly with the gain the image already holds. It must neither turn the
    // master on nor ask for a hold-off.
    bar.SLOT_UpdateGainToEdit(20);
    QVERIFY(window.holdOffs.isEmpty());
    QVERIFY(!image.system().masterOn());
}

void TestMainGain::muteButtonTogglesMasterOn()
{
    ParameterImage image;
    image.initialise();
    image.system().setMasterOn(true);
    FakeWindow window;
    MainGain_Dlg bar(image, window);
    QVERIFY(bar.muteButton()->isChecked());
    bar.muteButton()->click();
    QVERIFY(!image.system().masterOn());
    QVERIFY(!bar.muteButton()->isChecked());
    bar.muteButton()->click();
    QVERIFY(image.system().masterOn());
    // Each of the two clicks records its own hold-off of 800.
    QCOMPARE(window.holdOffs, (QVector<int>{800, 800}));
}

QTEST_MAIN(TestMainGain)
#include "test_maingain.moc"
