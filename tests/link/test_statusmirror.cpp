// Each status reply is mirrored into both copies of the system record, unless
// an edit holds mirroring off; the temperature always passes.
#include "LinkController.h"
#include "LinkFixture.h"
#include "ManualClock.h"

using namespace linktest;

namespace {
// Members are built in declaration order, so the image, the pending queue and the transport exist
// before the controller that refers to them.
struct Tool
{
    ParameterImage image;
    PendingOperations pending;
    LoopbackTransport transport;
    LinkController link{image, pending, transport};
    Tool() { image.initialise(); }

    // Copies the simulated processor's memory out, overwrites bytes.size() bytes at offset, and
    // stores it back, so later status replies carry the new values.
    void setProcessorSystem(int offset, const QByteArray& bytes)
    {
        QByteArray memory = transport.processor().memory();
        memory.replace(offset, bytes.size(), bytes);
        transport.processor().setMemory(memory);
    }
    // Clearing first means the wait counts only an emission after this call. It returns false if
    // none arrives within 2000 ms.
    bool nextStatus(QSignalSpy& spy)
    {
        spy.clear();
        return spy.wait(2000);
    }
};
} // namespace

class TestStatusMirror : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }

    void mirrorsIntoBothCopies()
    {
        Tool tool;
        QSignalSpy mirrored(&tool.link, &LinkController::statusMirrored);
        QSignalSpy temperature(&tool.link, &LinkController::temperatureChanged);
        tool.link.SLOT_LinkUSB_Func(true);
        // Two replies are awaited, and the checks below read the last recorded emission.
        QVERIFY(tool.nextStatus(mirrored));
        QVERIFY(tool.nextStatus(mirrored));
        // Same values as the system record: nothing changes.
        QCOMPARE(mirrored.last().at(0).toBool(), false);
        QCOMPARE(temperature.last().at(0).toInt(), tool.transport.processor().temperature());

        // The processor's own knob: master gain 40, main source 3, master muted.
        tool.setProcessorSystem(sys::MainSource, QByteArray("\x03", 1));
        // Two bytes for the 16-bit field, which u16 reads back below as 40.
        tool.setProcessorSystem(sys::MasterGain, QByteArray("\x28\x00", 2));
        tool.setProcessorSystem(sys::MasterOn, QByteArray("\x00", 1));
        // Polled, because the change reaches the image only when a later reply is mirrored.
        QTRY_COMPARE(tool.image.system().u16(sys::MasterGain), 40);
        QCOMPARE(tool.image.system(Copy::Shadow).u16(sys::MasterGain), 40);
        QCOMPARE(tool.image.system().u8(sys::MainSource), 3);
        QCOMPARE(tool.image.system(Copy::Shadow).u8(sys::MasterOn), 0);
        tool.link.SLOT_USB_UnLink(false);
    }

    void heldOffWhileTheUserEdits()
    {
        Tool tool;
        QSignalSpy mirrored(&tool.link, &LinkController::statusMirrored);
        QSignalSpy temperature(&tool.link, &LinkController::temperatureChanged);
        tool.link.SLOT_LinkUSB_Func(true);
        QVERIFY(tool.nextStatus(mirrored));

        ManualClock clock;
        tool.link.setClock(clock);
        // Timed on the manual clock: after 799 ms mirroring is still held off, and at 800 it ends.
        tool.link.holdOffMirroring(800);
        tool.setProcessorSystem(sys::MixSource, QByteArray("\x05", 1));
        temperature.clear();
        // A reply still arrives and passes on its temperature while mirroring is held off.
        QVERIFY(temperature.wait(500));
        // The value is still 0xFF, although the processor now holds 5.
        QCOMPARE(tool.image.system().u8(sys::MixSource), 0xFF);
        clock.advance(799);
        QVERIFY(tool.link.mirroringHeldOff());
        clock.advance(1);
        QTRY_COMPARE_WITH_TIMEOUT(tool.image.system().u8(sys::MixSource), 5, 3000);
        QVERIFY(!tool.link.mirroringHeldOff());

        tool.link.holdOffMirroring(100000);
        // Clearing ends the hold-off at once, however much of the 100000 ms remains.
        tool.link.clearMirroringHoldOff();
        QVERIFY(!tool.link.mirroringHeldOff());
        tool.link.SLOT_USB_UnLink(false);
    }
};

QTEST_GUILESS_MAIN(TestStatusMirror)
#include "test_statusmirror.moc"
