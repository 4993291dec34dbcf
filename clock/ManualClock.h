#pragma once

#include "Clock.h"

#include <QVector>

namespace vqd {

// A clock for tests: its time stands still until advance() moves it, and the
// timers on it fire on the way, in the order they fall due. GUI thread only.
class ManualClock : public Clock
{
public:
    ManualClock() = default;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    // Timers still on this clock go back to the system clock, stopped.
    ~ManualClock() override;

    qint64 nowMs() const override { return m_now; }
    void advance(qint64 ms);

protected:
    bool drivesTimers() const override { return true; }
    void attach(ClockTimer& timer) override;
    void detach(ClockTimer& timer) override;

private:
    qint64 m_now = 0;
    QVector<ClockTimer*> m_timers;
};

} // namespace vqd
