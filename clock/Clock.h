#pragma once

#include <QtGlobal>

namespace vqd {

class ClockTimer;

// The time that the tool's limits and timers run on. Every owner of a limit
// runs on the system clock unless a test hands it a ManualClock, whose time
// moves only when the test says so: a test of a 5 s limit then takes no 5 s.
class Clock
{
public:
    virtual ~Clock() = default;

    // Milliseconds on a monotonic scale; only differences mean anything.
    virtual qint64 nowMs() const = 0;

    // The steady clock, with Qt's own timers.
    static Clock& system();

protected:
    friend class ClockTimer;
    // A clock that drives its timers itself keeps track of the timers on it;
    // on the system clock a Qt timer does the work.
    virtual bool drivesTimers() const { return false; }
    virtual void attach(ClockTimer& timer) { Q_UNUSED(timer) }
    virtual void detach(ClockTimer& timer) { Q_UNUSED(timer) }
};

} // namespace vqd
