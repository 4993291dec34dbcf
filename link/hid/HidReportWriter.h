#pragma once

#include "Transport.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct hid_device_;

namespace vqd {

// Watchdog over report writes. hidapi has no write time-out and a hidraw
// write() may sit in the kernel for seconds, so each write runs on a thread of
// its own while the caller waits for it. The caller is let go as soon as the
// link is closed, even while the kernel still holds the write; the device is
// then closed by that thread once the kernel gives the write back, so that
// closing the link never waits for the device.
class HidReportWriter
{
public:
    HidReportWriter() = default;
    HidReportWriter(const HidReportWriter&) = delete;
    HidReportWriter& operator=(const HidReportWriter&) = delete;
    // Waits for writes abandoned by earlier closes (the kernel ends them within its own limit).
    ~HidReportWriter();

    // Takes the device over: from now on finish() closes it.
    void start(hid_device_* device);
    // Wakes a waiting caller and closes the device: at once when no write is
    // under way, otherwise as soon as the kernel has ended that write. Never
    // waits for the device.
    void finish();

    // Waits up to waitMs for the write, then on for as long as it takes,
    // unless `open` turns false first (LinkLost).
    IoResult write(const frame::Report& report, int waitMs, const std::atomic<bool>& open);

private:
    struct Worker;
    static void run(const std::shared_ptr<Worker>& worker);

    std::mutex m_lock; // guards the two members below, never held while waiting
    std::shared_ptr<Worker> m_worker;
    std::vector<std::thread> m_retired; // threads that still finish an abandoned write
};

} // namespace vqd
