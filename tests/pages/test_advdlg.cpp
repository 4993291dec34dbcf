/*
 * Checks that the advanced dialog's noise box mirrors and writes the noise gate byte of the system
 * block, and that its unwired boxes leave their bytes alone.
 */
#include "AdvDlg.h"
#include "ImageLayout.h"
#include "NumSpin.h"
#include "ParameterImage.h"

#include <QLineEdit>
#include <QTest>

using namespace vqd;

class TestAdvDlg : public QObject
{
    Q_OBJECT
private slots:
    void noiseGateZeroIsOff();
    void showsStoredValueAndStoresEdits();
};

void TestAdvDlg::noiseGateZeroIsOff()
{
    ParameterImage image;
    image.initialise();
    image.system().setU8(sys::NoiseGate, 12);
    AdvDlg dialog(image);
    NumSpin* box = dialog.noiseSpin();
    QCOMPARE(box->objectName(), QStringLiteral("QSpin_noise"));
    // Setting 0 both shows the off text in place of a number and stores 0, replacing the 12.
    box->setValue(0);
    QCOMPARE(box->text(), QStringLiteral("关闭"));
    QCOMPARE(image.system().u8(sys::NoiseGate), 0);
}

void TestAdvDlg::showsStoredValueAndStoresEdits()
{
    ParameterImage image;
    image.initialise();
    image.system().setU8(sys::NoiseGate, 30);
    AdvDlg dialog(image);
    QCOMPARE(dialog.noiseSpin()->value(), 30);
    // One wheel delta of 120 is one step: 30 becomes 31 in the image.
    dialog.wheelStep(120);
    QCOMPARE(image.system().u8(sys::NoiseGate), 31);
    dialog.noiseSpin()->setValue(80);
    // After setValue(80) a further upward step still leaves 80 stored.
    dialog.wheelStep(120);
    QCOMPARE(image.system().u8(sys::NoiseGate), 80);
    // The unwired boxes leave their bytes alone.
    const int mixDelay = image.system().u8(sys::MixDelay);
    dialog.findChild<NumSpin*>(QStringLiteral("QSpin_MixDelayOpen"))->setValue(17);
    QCOMPARE(image.system().u8(sys::MixDelay), mixDelay);
}

QTEST_MAIN(TestAdvDlg)
#include "test_advdlg.moc"
