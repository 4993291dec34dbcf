// The hand-moved clock that the time-limit tests rely on: timers fire when
// their time is passed, in time order, and a clock that goes away leaves its
// timers working on the system clock.
#include "ClockTimer.h"
#include "ManualClock.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vqd;

class TestManualClock : public QObject
{
    Q_OBJECT
private slots:
    void timersFireInTimeOrder()
    {
        ManualClock clock;
        ClockTimer late;
        ClockTimer early;
        ClockTimer repeating;
        QStringList fired;
        for (auto* t : {&late, &early, &repeating})
            t->setClock(clock);
        late.setSingleShot(true);
        early.setSingleShot(true);
        connect(&late, &ClockTimer::timeout, this,
                [&] { fired << QStringLiteral("late@%1").arg(clock.nowMs()); });
        connect(&early, &ClockTimer::timeout, this, [&] {
            fired << QStringLiteral("early@%1").arg(clock.nowMs());
            // Started from a timeout: due within the same step of the clock.
            late.start(50);
        });
        connect(&repeating, &ClockTimer::timeout, this,
                [&] { fired << QStringLiteral("repeat@%1").arg(clock.nowMs()); });
        early.start(100);
        repeating.start(70);

        clock.advance(99);
        QCOMPARE(fired, QStringList{QStringLiteral("repeat@70")});
        QVERIFY(early.isActive());
        clock.advance(100);
        QCOMPARE(fired, (QStringList{QStringLiteral("repeat@70"), QStringLiteral("early@100"),
                                     QStringLiteral("repeat@140"), QStringLiteral("late@150")}));
        QVERIFY(!early.isActive());
        QVERIFY(!late.isActive());
        QVERIFY(repeating.isActive());
        QCOMPARE(clock.nowMs(), 199);

        repeating.stop();
        clock.advance(1000);
        QCOMPARE(fired.size(), 4);
    }

    void timersOutliveTheirClock()
    {
        ClockTimer timer;
        timer.setSingleShot(true);
        {
            ManualClock clock;
            timer.setClock(clock);
            timer.start(1000);
            QVERIFY(timer.isActive());
        }
        QCOMPARE(&timer.clock(), &Clock::system());
        QVERIFY(!timer.isActive());
        QSignalSpy fired(&timer, &ClockTimer::timeout);
        timer.start(1);
        QVERIFY(fired.wait(1000));
    }
};

QTEST_GUILESS_MAIN(TestManualClock)
#include "test_manualclock.moc"
