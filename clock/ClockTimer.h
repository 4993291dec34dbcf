#pragma once

#include <QObject>
#include <QTimer>

namespace vqd {

class Clock;

// A timer with the part of QTimer's interface the tool uses, running on a
// Clock: a Qt timer on the system clock, the test's hand on a ManualClock.
class ClockTimer : public QObject
{
    Q_OBJECT
public:
    explicit ClockTimer(QObject* parent = nullptr);
    ~ClockTimer() override;

    // Stops the timer and moves it onto `clock`, which must outlive it or
    // hand it back to the system clock when it goes.
    void setClock(Clock& clock);
    Clock& clock() const { return *m_clock; }

    void setSingleShot(bool singleShot);
    bool isSingleShot() const { return m_singleShot; }
    void setInterval(int ms);
    int interval() const { return m_interval; }
    void setTimerType(Qt::TimerType type) { m_timer.setTimerType(type); }
    bool isActive() const;
    // When a running timer on a clock that drives it falls due, in that clock's time.
    qint64 dueMs() const { return m_dueMs; }

public slots:
    void start();
    void start(int ms);
    void stop();

signals:
    void timeout();

private:
    friend class ManualClock;
    // Called by a clock that drives its timers, once the timer's time has come.
    void fire();

    Clock* m_clock;
    QTimer m_timer;
    int m_interval = 0;
    bool m_singleShot = false;
    qint64 m_dueMs = -1; // -1: not running on a driving clock
};

} // namespace vqd
