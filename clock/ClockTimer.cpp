/*
 * Keeps one interface over two mechanisms. On a clock that does not drive timers, the inner QTimer
 * runs and its timeout is forwarded. On a clock that does, start() only records m_dueMs, and the
 * clock later calls fire(), which emits timeout.
 */
#include "ClockTimer.h"

#include "Clock.h"

#include <algorithm>

namespace vqd {

ClockTimer::ClockTimer(QObject* parent) : QObject(parent), m_clock(&Clock::system())
{
    connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
}

ClockTimer::~ClockTimer()
{
    m_clock->detach(*this);
}

void ClockTimer::setClock(Clock& clock)
{
    // Stopping first clears m_dueMs, so a due time on the old clock's scale never carries over to
    // the new one.
    stop();
    m_clock->detach(*this);
    m_clock = &clock;
    m_clock->attach(*this);
}

void ClockTimer::setSingleShot(bool singleShot)
{
    // Kept in both places, so the setting holds whichever clock runs the timer.
    m_singleShot = singleShot;
    m_timer.setSingleShot(singleShot);
}

void ClockTimer::setInterval(int ms)
{
    m_interval = ms;
    m_timer.setInterval(ms);
}

bool ClockTimer::isActive() const
{
    return m_clock->drivesTimers() ? m_dueMs >= 0 : m_timer.isActive();
}

void ClockTimer::start()
{
    if (!m_clock->drivesTimers()) {
        m_timer.start();
        return;
    }
    m_dueMs = m_clock->nowMs() + m_interval;
}

void ClockTimer::start(int ms)
{
    setInterval(ms);
    start();
}

void ClockTimer::stop()
{
    m_timer.stop();
    m_dueMs = -1;
}

void ClockTimer::fire()
{
    if (m_singleShot) {
        stop();
    } else {
        // A zero interval would fire for ever within one step of the clock.
        m_dueMs += std::max(1, m_interval);
    }
    emit timeout();
}

} // namespace vqd
