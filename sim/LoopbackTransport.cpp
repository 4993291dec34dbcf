/*
 * Joins the Transport interface to a SimProcessor in the same process. A write feeds the request
 * to the processor and queues each reply with the time it becomes due. A read waits on a condition
 * variable until the front reply is due, its deadline passes or the link is lost. One mutex guards
 * the queue and the open and plugged-in flags. The arrived and removed signals are emitted only
 * after that mutex is released, and removed also schedules the return of a processor that
 * restarts.
 */
#include "LoopbackTransport.h"

#include <QTimer>

namespace vqd {

LoopbackTransport::LoopbackTransport(QObject* parent) : LoopbackTransport(nullptr, parent) {}

// Member order matters: m_processor is declared before m_path, so it is set when the path is built
// from its name. Only a processor made here is owned.
LoopbackTransport::LoopbackTransport(SimProcessor* processor, QObject* parent)
    : Transport(parent), m_processor(processor ? processor : new SimProcessor(QStringLiteral("loopback"))),
      m_ownsProcessor(processor == nullptr), m_path(QStringLiteral("loopback:") + m_processor->name())
{
    // Every removed signal, whether from unplug() or from the processor's unplug fault, reaches
    // this slot.
    connect(this, &Transport::removed, this, &LoopbackTransport::comeBackAfterRestart);
}

LoopbackTransport::~LoopbackTransport()
{
    // Closing wakes any waiting read before an owned processor is deleted.
    close();
    if (m_ownsProcessor)
        delete m_processor;
}

bool LoopbackTransport::unplugLocked()
{
    if (!m_pluggedIn)
        return false;
    // Replies not yet read are dropped, and waiting reads are woken so that they return LinkLost.
    m_pluggedIn = false;
    m_input.clear();
    m_wake.notify_all();
    return true;
}

// A processor that restarts (into its firmware loader) is back after a while.
// Runs on the transport's own thread, where the timer can run.
void LoopbackTransport::comeBackAfterRestart()
{
    // A zero delay means the processor stays away until plugIn() is called.
    if (const int ms = m_processor->comesBackAfterMs())
        QTimer::singleShot(ms, this, &LoopbackTransport::plugIn);
}

void LoopbackTransport::unplug()
{
    bool wasIn;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wasIn = unplugLocked();
    }
    // Emitting outside the lock means a directly connected slot that calls back into the transport
    // does not find m_mutex already held by this thread.
    if (wasIn)
        emit removed(m_path);
}

void LoopbackTransport::plugIn()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A second plugIn() does nothing and emits nothing.
        if (m_pluggedIn)
            return;
        m_pluggedIn = true;
        // A transport that has come back has to be opened again, as a newly arrived device would.
        m_open = false;
        m_processor->replug();
    }
    emit arrived(m_path);
}

bool LoopbackTransport::isPluggedIn() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pluggedIn;
}

int LoopbackTransport::waitingReads() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_waitingReads;
}

QStringList LoopbackTransport::enumerate()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pluggedIn ? QStringList{m_path} : QStringList{};
}

bool LoopbackTransport::open(const QString& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Opening needs the link plugged in, not already open, and exactly this transport's path; a
    // second open fails.
    if (!m_pluggedIn || m_open || path != m_path)
        return false;
    m_open = true;
    m_input.clear();
    m_processor->resetReceiver();
    return true;
}

bool LoopbackTransport::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

void LoopbackTransport::purge()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replies still held back by the latency fault are on their way and stay.
    const Clock::time_point now = Clock::now();
    // Replies are taken from the front only, and the loop stops at the first one that is not yet
    // due.
    while (!m_input.empty() && m_input.front().due <= now)
        m_input.pop_front();
}

IoResult LoopbackTransport::writeReport(const frame::Report& report, int)
{
    bool lost = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_open || !m_pluggedIn)
            return IoResult::LinkLost;
        // The wait time is unused because a write never blocks.
        if (m_processor->unplugged()) {
            // The processor went away after its last answer; this write finds it gone.
            lost = unplugLocked();
        } else {
            int delayMs = 0;
            const QVector<frame::Report> replies = m_processor->feed(report, &delayMs);
            // All replies to one request share a single due time; with no latency fault they are
            // due at once.
            const Clock::time_point due = Clock::now() + std::chrono::milliseconds(delayMs);
            for (const frame::Report& r : replies)
                m_input.push_back({due, r});
            if (!replies.isEmpty())
                m_wake.notify_all();
            else if (m_processor->unplugged())
                lost = unplugLocked();
        }
    }
    if (lost) {
        emit removed(m_path);
        return IoResult::LinkLost;
    }
    return IoResult::Done;
}

IoResult LoopbackTransport::readReport(frame::Report& report, int waitMs)
{
    bool lost = false;
    IoResult result = IoResult::TimedOut;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The deadline is fixed once, so wakeups that find nothing to return do not lengthen the
        // total wait.
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            if (!m_open || !m_pluggedIn) {
                result = IoResult::LinkLost;
                break;
            }
            const Clock::time_point now = Clock::now();
            if (!m_input.empty() && m_input.front().due <= now) {
                report = m_input.front().report;
                m_input.pop_front();
                // The unplug fault strikes once the last answer has been taken.
                if (m_input.empty() && m_processor->unplugged())
                    lost = unplugLocked();
                result = IoResult::Done;
                break;
            }
            if (now >= deadline) {
                result = IoResult::TimedOut;
                break;
            }
            // Sleeps until whichever comes first, the deadline or the front reply's due time; with
            // waitMs 5000 and a reply due in 300 ms, it wakes after 300 ms.
            Clock::time_point until = deadline;
            if (!m_input.empty() && m_input.front().due < until)
                until = m_input.front().due;
            // The count is raised while wait_until releases the lock, so waitingReads() on another
            // thread sees this read as waiting.
            ++m_waitingReads;
            m_wake.wait_until(lock, until);
            --m_waitingReads;
        }
    }
    if (lost)
        emit removed(m_path);
    return result;
}

void LoopbackTransport::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Closing keeps the plugged-in state; woken reads return LinkLost because the link is no
    // longer open.
    m_open = false;
    m_input.clear();
    m_wake.notify_all();
}

} // namespace vqd
