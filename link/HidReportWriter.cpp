#include "HidReportWriter.h"

#include <hidapi.h>

#include <chrono>

namespace vqd {

void HidReportWriter::start(hid_device* device)
{
    stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_device = device;
    m_stopping = false;
    m_posted = m_finished = 0;
    m_thread = std::thread(&HidReportWriter::run, this);
}

void HidReportWriter::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    m_device = nullptr;
}

IoResult HidReportWriter::write(const frame::Report& report, int waitMs, const std::atomic<bool>& open)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A write abandoned by an earlier close is never followed by another one.
    if (!open || m_stopping || !m_thread.joinable() || m_posted != m_finished)
        return IoResult::LinkLost;
    m_report = report;
    const quint64 ticket = ++m_posted;
    m_changed.notify_all();

    const auto finishedOrClosed = [&] { return m_finished == ticket || !open || m_stopping; };
    if (!m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), finishedOrClosed)) {
        // Still pending after the wait: a write in progress is waited for
        // without a limit; only closing the link ends the wait early.
        m_changed.wait(lock, finishedOrClosed);
    }
    if (m_finished != ticket || !open)
        return IoResult::LinkLost;
    return m_result < 0 ? IoResult::LinkLost : IoResult::Done;
}

void HidReportWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopping || m_posted != m_finished; });
        if (m_posted == m_finished)
            return; // stopping with nothing handed over
        const frame::Report report = m_report;
        lock.unlock();
        const int result = hid_write(m_device, report.data(), report.size());
        lock.lock();
        m_result = result;
        ++m_finished;
        m_changed.notify_all();
    }
}

} // namespace vqd
