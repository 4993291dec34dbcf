// Rows of the window-to-wire table: the Delay page. Each output's record 31
// holds channel on, polarity, channel gain (600 on outputs 0..9, 360 on the
// subwoofers 10 and 11), delay in samples, EQ mode and link byte.
#include "DelayForm.h"
#include "ManualClock.h"
#include "MuteButton.h"
#include "PictureButton.h"
#include "PixmapSlider.h"
#include "SingleDelayForm.h"
#include "SpeakerForm.h"
#include "WireActions.h"
#include "WireRows.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace tunertest {

namespace {

DelayForm* delayPage(TunerFixture& tuner)
{
    return showPage<DelayForm>(tuner, PageId::Delay);
}

SingleDelayForm* row(TunerFixture& tuner, int channel)
{
    return delayPage(tuner)->row(channel);
}

QByteArray record31(int channel, int on, int delay)
{
    return wireFrame(0xA1, 0, 4, channel, 31, wireBytes({on, 0, 0x58, 0x02, delay & 0xFF, delay >> 8, 0, 0}));
}

void dragSlider(TunerFixture& tuner, int channel, int to)
{
    PixmapSlider* slider = row(tuner, channel)->slider();
    const QPoint grip = slider->thumbRect().center();
    QTest::mousePress(slider, Qt::LeftButton, {}, grip);
    // QTest::mouseMove only moves the cursor here; the drag needs the move event itself.
    QMouseEvent move(QEvent::MouseMove, QPoint(slider->thumbCentre(to), grip.y()), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->thumbCentre(to), grip.y()));
}

void wheelUp(QWidget* w)
{
    const QPoint at = w->rect().center();
    QWheelEvent notch(at, w->mapToGlobal(at), QPoint(), QPoint(0, QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &notch);
}

void muteFromCar(TunerFixture& tuner, int role)
{
    // The speaker's click counts once its double-click time has passed; the
    // clock outlives every window of the table.
    static ManualClock clock;
    SpeakerForm* car = delayPage(tuner)->car();
    car->setClock(clock);
    QTest::mouseClick(car->button(role), Qt::LeftButton);
    clock.advance(MuteButton::clickDelayMs);
}

} // namespace

void addDelayPageRows()
{
    QTest::addRow("delay typed in ms")
        << Action([](TunerFixture& t) { typeInto(row(t, 0)->millisecondsBox(), QStringLiteral("5")); })
        << QByteArrayList{record31(0, 1, 240)};
    QTest::addRow("delay typed in cm")
        << Action([](TunerFixture& t) { typeInto(row(t, 2)->centimetresBox(), QStringLiteral("100")); })
        << QByteArrayList{record31(2, 1, 139)};
    QTest::addRow("delay typed in inch")
        << Action([](TunerFixture& t) { typeInto(row(t, 3)->inchesBox(), QStringLiteral("40")); })
        << QByteArrayList{record31(3, 1, 141)};
    QTest::addRow("delay slider dragged")
        << Action([](TunerFixture& t) { dragSlider(t, 5, 480); }) << QByteArrayList{record31(5, 1, 480)};
    QTest::addRow("delay box wheeled one notch up") << Action([](TunerFixture& t) {
        NumSpin* box = row(t, 4)->millisecondsBox();
        box->setFocus();
        wheelUp(box);
    }) << QByteArrayList{record31(4, 1, 1)};
    // CH-1 and CH-2 in group 3, then 100 cm on CH-1: both outputs move to 139 samples.
    QTest::addRow("grouped delay typed in cm") << Action([](TunerFixture& t) {
        QTest::mouseClick(row(t, 0)->groupButton(2), Qt::LeftButton);
        QTest::mouseClick(row(t, 1)->groupButton(2), Qt::LeftButton);
        typeInto(row(t, 0)->centimetresBox(), QStringLiteral("100"));
    }) << QByteArrayList{record31(0, 1, 139), record31(1, 1, 139)};
    // Role 2, the front left midrange, is output 2's in the factory tuning.
    QTest::addRow("speaker muted from the car picture")
        << Action([](TunerFixture& t) { muteFromCar(t, 2); }) << QByteArrayList{record31(2, 0, 0)};
    // A screen reader's toggle cannot be half a double-click: it counts at once.
    QTest::addRow("speaker muted from the car picture by a screen reader")
        << Action([](TunerFixture& t) { toggleAccessibly(delayPage(t)->car()->button(2)); })
        << QByteArrayList{record31(2, 0, 0)};
}

} // namespace tunertest
