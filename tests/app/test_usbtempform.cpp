/*
 * Tests for USBTempForm and its TempLightPack bar, with a ManualClock driving time: temperature
 * updates are throttled by UpdateLimitMs unless forced, the link button asks for the opposite of
 * the shown connection state, and the bar clamps its value to 0..100.
 */
#include "ManualClock.h"
#include "TempLightPack.h"
#include "USBTempForm.h"

#include <QSignalSpy>
#include <QTest>

using namespace vqd;

class TestUSBTempForm : public QObject
{
    Q_OBJECT
private slots:
    void oneUpdateEveryFiveSeconds();
    void forcedUpdateBypassesTheLimit();
    void clickAsksForTheOtherState();
    void barClampsItsValue();
};

void TestUSBTempForm::oneUpdateEveryFiveSeconds()
{
    ManualClock clock;
    USBTempForm form;
    form.setClock(clock);
    form.showTemperature(40, false);
    clock.advance(1000);
    form.showTemperature(41, false);
    QCOMPARE(form.shownTemperature(), 40);
    QCOMPARE(form.bar()->value(), 40);
    // The clock now stands one millisecond short of the limit, counted from the accepted 40; the
    // rejected call at 1000 did not restart the count.
    clock.advance(USBTempForm::UpdateLimitMs - 1000 - 1);
    form.showTemperature(41, false);
    QCOMPARE(form.shownTemperature(), 40);
    clock.advance(1);
    form.showTemperature(41, false);
    QCOMPARE(form.shownTemperature(), 41);
}

void TestUSBTempForm::forcedUpdateBypassesTheLimit()
{
    USBTempForm form;
    form.showTemperature(55, false);
    // The forced flag applies 0 at once, with no time passed since 55.
    form.showTemperature(0, true);
    QCOMPARE(form.shownTemperature(), 0);
    QCOMPARE(form.bar()->value(), 0);
}

void TestUSBTempForm::clickAsksForTheOtherState()
{
    USBTempForm form;
    QSignalSpy spy(&form, &USBTempForm::usbClick);
    // With no connection shown yet, the click asks to connect (true); after showConnected(true),
    // it asks to disconnect (false).
    form.on_QBtn_LinkUSB_clicked();
    form.showConnected(true);
    form.on_QBtn_LinkUSB_clicked();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
    QVERIFY(form.connectedLook());
}

void TestUSBTempForm::barClampsItsValue()
{
    TempLightPack bar;
    // 140 clamps to 100, and -3 clamps to 0.
    bar.setValue(140);
    QCOMPARE(bar.value(), 100);
    bar.setValue(-3);
    QCOMPARE(bar.value(), 0);
}

QTEST_MAIN(TestUSBTempForm)
#include "test_usbtempform.moc"
