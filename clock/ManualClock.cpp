/*
 * Fires attached timers as advance() moves time, earliest due first, and hands any left to the
 * system clock on destruction.
 */
#include "ManualClock.h"

#include "ClockTimer.h"

namespace vqd {

ManualClock::~ManualClock()
{
    // Copied because setClock detaches each timer from m_timers during the loop.
    const QVector<ClockTimer*> timers = m_timers;
    for (ClockTimer* timer : timers)
        timer->setClock(Clock::system());
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = m_now + ms;
    for (;;) {
        ClockTimer* next = nullptr;
        for (ClockTimer* timer : qAsConst(m_timers)) {
            const qint64 due = timer->dueMs();
            if (due >= 0 && due <= target && (!next || due < next->dueMs()))
                next = timer;
        }
        if (!next)
            break;
        // Time stands at the due moment while the timer fires, so a timer restarted there counts
        // from it.
        m_now = next->dueMs();
        next->fire(); // may start, stop or delete timers, this one too
    }
    m_now = target;
}

void ManualClock::attach(ClockTimer& timer)
{
    if (!m_timers.contains(&timer))
        m_timers.append(&timer);
}

void ManualClock::detach(ClockTimer& timer)
{
    m_timers.removeAll(&timer);
}

} // namespace vqd
