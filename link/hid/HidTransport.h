#pragma once

#include "HidReportWriter.h"
#include "Transport.h"

#include <atomic>
#include <mutex>

class QTimer;

namespace vqd {

class UdevMonitor;

// The processor's HID interface through hidapi's hidraw backend.
//
// Paths are hidraw nodes ("/dev/hidraw3"). hidraw has no exclusive open, so
// an open also takes an advisory lock on a second descriptor of the node,
// held while the device is open: a second instance of the tool cannot open
// the device while one holds it, whichever user runs it (the claim in the
// settings store is per user and cannot keep two users' instances apart).
// Arrival and removal come from udev; where udev cannot be reached, a poll of
// the matching devices stands in.
class HidTransport : public Transport
{
    Q_OBJECT
public:
    enum class Hotplug
    {
        Monitor, // udev's monitor, or the poll when udev is not available
        Poll,
    };

    explicit HidTransport(QObject* parent = nullptr, Hotplug hotplug = Hotplug::Monitor,
                          int pollIntervalMs = 1000);
    ~HidTransport() override;

    QStringList enumerate() override;
    bool open(const QString& path) override;
    bool isOpen() const override { return m_open; }
    bool openRefusedBusy() const override { return m_refusedBusy; }
    void purge() override;
    IoResult writeReport(const frame::Report& report, int waitMs = 20) override;
    IoResult readReport(frame::Report& report, int waitMs = 5000) override;
    void close() override;

    bool monitorsUdev() const { return m_monitor != nullptr; }

protected:
    // The last step of open(), on a closed transport: takes the device over,
    // with the descriptor that holds the node's lock (-1: none). A test's
    // stand-in for hidapi comes in here, where there is no hidraw node to claim.
    void attach(hid_device_* device, int lockFd);

private:
    void pollDevices();
    void drain();

    std::atomic<bool> m_open{false};
    hid_device_* m_device = nullptr;
    int m_lockFd = -1;
    bool m_refusedBusy = false; // set by open, on the thread that owns the transport
    std::mutex m_readMutex;     // keeps close from freeing the device under a read
    HidReportWriter m_writer;

    UdevMonitor* m_monitor = nullptr;
    QTimer* m_pollTimer = nullptr;
    QStringList m_present; // matching paths at the last poll
};

} // namespace vqd
