#pragma once

#include "SimProcessor.h"
#include "Transport.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace vqd {

// A transport whose other end is a SimProcessor in the same process: no
// sockets, no latency beyond the processor's own latency fault. For tests and
// benchmarks of the link. Reads and writes may run on one thread while open,
// close and enumerate run on another.
class LoopbackTransport : public Transport
{
    Q_OBJECT
public:
    // With no processor given the transport makes and owns one.
    explicit LoopbackTransport(QObject* parent = nullptr);
    explicit LoopbackTransport(SimProcessor* processor, QObject* parent = nullptr);
    ~LoopbackTransport() override;

    SimProcessor& processor() { return *m_processor; }
    // "loopback:" followed by the processor's name.
    QString path() const { return m_path; }

    // As if the cable were pulled: a waiting read and every later read or
    // write give LinkLost; removed(path) is emitted.
    void unplug();
    // Connected again (also after the unplug fault); arrived(path) is emitted.
    void plugIn();
    bool isPluggedIn() const;
    // Reads waiting for input now: a test closes or unplugs once a read waits.
    int waitingReads() const;

    QStringList enumerate() override;
    bool open(const QString& path) override;
    bool isOpen() const override;
    void purge() override;
    IoResult writeReport(const frame::Report& report, int waitMs = 20) override;
    IoResult readReport(frame::Report& report, int waitMs = 5000) override;
    void close() override;

private:
    using Clock = std::chrono::steady_clock;
    struct Pending
    {
        Clock::time_point due;
        frame::Report report;
    };

    // Marks the processor gone; the caller emits removed() once the lock is released.
    bool unplugLocked();
    void comeBackAfterRestart();

    SimProcessor* m_processor;
    bool m_ownsProcessor;
    const QString m_path;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Pending> m_input;
    bool m_open = false;
    bool m_pluggedIn = true;
    int m_waitingReads = 0;
};

} // namespace vqd
