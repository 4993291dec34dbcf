#pragma once

#include "Transport.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct hid_device_;

namespace vqd {

// Watchdog over report writes. hidapi has no write time-out and a hidraw
// write() may sit in the kernel for seconds, so each write runs on this
// object's own thread while the caller waits for it. The caller is let go
// as soon as the link is closed, even while the kernel still holds the write.
class HidReportWriter
{
public:
    HidReportWriter() = default;
    HidReportWriter(const HidReportWriter&) = delete;
    HidReportWriter& operator=(const HidReportWriter&) = delete;
    ~HidReportWriter() { stop(); }

    void start(hid_device_* device);
    // Wakes a waiting caller, lets a write under way finish (the kernel ends
    // it, at once when the device is gone) and ends the thread.
    void stop();

    // Waits up to waitMs for the write, then on for as long as it takes,
    // unless `open` turns false first (LinkLost).
    IoResult write(const frame::Report& report, int waitMs, const std::atomic<bool>& open);

private:
    void run();

    hid_device_* m_device = nullptr;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    frame::Report m_report{};
    quint64 m_posted = 0;   // writes handed over
    quint64 m_finished = 0; // writes that returned
    int m_result = 0;       // what the last finished hid_write returned
    bool m_stopping = false;
};

} // namespace vqd
