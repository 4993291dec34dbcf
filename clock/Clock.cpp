/*
 * Supplies the process-wide system clock: one function-local SystemClock whose milliseconds count
 * from its first use.
 */
#include "Clock.h"

#include <QElapsedTimer>

namespace vqd {

namespace {
class SystemClock : public Clock
{
public:
    SystemClock() { m_start.start(); }
    qint64 nowMs() const override { return m_start.elapsed(); }

private:
    QElapsedTimer m_start;
};
} // namespace

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

} // namespace vqd
