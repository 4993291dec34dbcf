#include "HidReportWriter.h"

#include <hidapi.h>

#include <chrono>

namespace vqd {

struct HidReportWriter::Worker
{
    hid_device* device = nullptr;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    frame::Report report{};
    quint64 posted = 0;   // writes handed over
    quint64 finished = 0; // writes that returned
    int result = 0;       // what the last finished hid_write returned
    bool stopping = false;
    bool closesDevice = false; // the device is closed on the worker's thread
};

HidReportWriter::~HidReportWriter()
{
    finish();
    for (std::thread& thread : m_retired)
        thread.join();
}

void HidReportWriter::start(hid_device* device)
{
    finish();
    auto worker = std::make_shared<Worker>();
    worker->device = device;
    worker->thread = std::thread(&HidReportWriter::run, worker);
    std::lock_guard<std::mutex> lock(m_lock);
    m_worker = std::move(worker);
}

void HidReportWriter::finish()
{
    std::shared_ptr<Worker> worker;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        worker.swap(m_worker);
    }
    if (!worker)
        return;
    bool busy;
    {
        std::lock_guard<std::mutex> lock(worker->mutex);
        worker->stopping = true;
        busy = worker->posted != worker->finished;
        worker->closesDevice = busy;
    }
    worker->changed.notify_all();
    if (busy) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_retired.push_back(std::move(worker->thread));
        return;
    }
    worker->thread.join();
    hid_close(worker->device);
}

IoResult HidReportWriter::write(const frame::Report& report, int waitMs, const std::atomic<bool>& open)
{
    std::shared_ptr<Worker> worker;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        worker = m_worker;
    }
    if (!worker)
        return IoResult::LinkLost;
    std::unique_lock<std::mutex> lock(worker->mutex);
    // A write abandoned by an earlier close is never followed by another one.
    if (!open || worker->stopping || worker->posted != worker->finished)
        return IoResult::LinkLost;
    worker->report = report;
    const quint64 ticket = ++worker->posted;
    worker->changed.notify_all();

    const auto finishedOrClosed = [&] { return worker->finished == ticket || !open || worker->stopping; };
    if (!worker->changed.wait_for(lock, std::chrono::milliseconds(waitMs), finishedOrClosed)) {
        // Still pending after the wait: a write in progress is waited for
        // without a limit; only closing the link ends the wait early.
        worker->changed.wait(lock, finishedOrClosed);
    }
    if (worker->finished != ticket || !open)
        return IoResult::LinkLost;
    return worker->result < 0 ? IoResult::LinkLost : IoResult::Done;
}

void HidReportWriter::run(const std::shared_ptr<Worker>& worker)
{
    std::unique_lock<std::mutex> lock(worker->mutex);
    for (;;) {
        worker->changed.wait(lock, [&] { return worker->stopping || worker->posted != worker->finished; });
        if (worker->stopping)
            break; // a report handed over but not yet started is dropped with the link
        const frame::Report report = worker->report;
        lock.unlock();
        const int result = hid_write(worker->device, report.data(), report.size());
        lock.lock();
        worker->result = result;
        ++worker->finished;
        worker->changed.notify_all();
    }
    if (worker->closesDevice) {
        lock.unlock();
        hid_close(worker->device);
    }
}

} // namespace vqd
