#include "HidTransport.h"

#include "UdevMonitor.h"

#include <QFile>
#include <QTimer>
#include <QtGlobal>

#include <hidapi.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vqd {

namespace {

// A read waits in slices this long, so that close() ends it promptly.
constexpr int ReadSliceMs = 25;
// hidraw queues at most 64 reports per open descriptor; the margin covers
// reports that arrive while draining.
constexpr int MaxDrainedReports = 256;

QStringList matchingPaths()
{
    QStringList paths;
    hid_device_info* list = hid_enumerate(DeviceIdentity::VendorId, DeviceIdentity::ProductId);
    for (const hid_device_info* info = list; info; info = info->next) {
        // One node may be listed once per top-level collection.
        const QString path = QFile::decodeName(info->path);
        if (info->release_number == DeviceIdentity::Release && !paths.contains(path))
            paths.append(path);
    }
    hid_free_enumeration(list);
    return paths;
}

// Opens the node a second time and locks that descriptor. The lock lives as
// long as the descriptor; -1 when the node is gone, not ours to open, or
// claimed by another instance (then `busy` is set).
int claimNode(const QByteArray& node, bool& busy)
{
    busy = false;
    const int fd = ::open(node.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        qWarning("Cannot open %s: %s", node.constData(), std::strerror(errno));
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        busy = errno == EWOULDBLOCK;
        ::close(fd);
        return -1;
    }
    // hidapi 0.13.1 crashes in hid_open_path when this ioctl fails, as it does
    // for a device that is going away: ask it here first and keep hidapi off a
    // node that cannot answer.
    int descriptorSize = 0;
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &descriptorSize) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

HidTransport::HidTransport(QObject* parent, Hotplug hotplug, int pollIntervalMs) : Transport(parent)
{
    if (hotplug == Hotplug::Monitor) {
        auto* monitor = new UdevMonitor(this);
        if (monitor->isValid()) {
            m_monitor = monitor;
            connect(m_monitor, &UdevMonitor::nodeAdded, this, &Transport::arrived);
            connect(m_monitor, &UdevMonitor::nodeRemoved, this, &Transport::removed);
            return;
        }
        delete monitor;
    }
    m_present = matchingPaths();
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(pollIntervalMs);
    connect(m_pollTimer, &QTimer::timeout, this, &HidTransport::pollDevices);
    m_pollTimer->start();
}

HidTransport::~HidTransport()
{
    close();
}

QStringList HidTransport::enumerate()
{
    return matchingPaths();
}

bool HidTransport::open(const QString& path)
{
    close();
    m_refusedBusy = false;
    // Only a path that is listed right now: a node that vanished since an
    // earlier enumeration is not handed to hidapi.
    if (!matchingPaths().contains(path))
        return false;
    const QByteArray node = QFile::encodeName(path);
    const int lockFd = claimNode(node, m_refusedBusy);
    if (lockFd < 0)
        return false;
    hid_device* device = hid_open_path(node.constData());
    if (!device) {
        ::close(lockFd);
        return false;
    }
    attach(device, lockFd);
    return true;
}

void HidTransport::attach(hid_device* device, int lockFd)
{
    m_device = device;
    m_lockFd = lockFd;
    m_writer.start(device);
    m_open = true;
    purge();
}

void HidTransport::purge()
{
    std::lock_guard<std::mutex> lock(m_readMutex);
    if (m_open)
        drain();
}

void HidTransport::drain()
{
    quint8 scratch[frame::ReportPayload];
    for (int i = 0; i < MaxDrainedReports; ++i) {
        if (hid_read_timeout(m_device, scratch, sizeof scratch, 0) <= 0)
            return;
    }
}

IoResult HidTransport::writeReport(const frame::Report& report, int waitMs)
{
    return m_writer.write(report, waitMs, m_open);
}

IoResult HidTransport::readReport(frame::Report& report, int waitMs)
{
    using Clock = std::chrono::steady_clock;
    report.fill(0);
    std::lock_guard<std::mutex> lock(m_readMutex);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (!m_open)
            return IoResult::LinkLost;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int slice = int(std::clamp<decltype(left)>(left, 0, ReadSliceMs));
        // hidraw hands over the 64 report bytes without the report id.
        const int count = hid_read_timeout(m_device, report.data() + 1, frame::ReportPayload, slice);
        if (count < 0 || !m_open)
            return IoResult::LinkLost;
        // An empty report is held back by the communication thread, which pauses after it.
        if (count > 0)
            return IoResult::Done;
        if (Clock::now() >= deadline) {
            drain();
            return IoResult::TimedOut;
        }
    }
}

void HidTransport::close()
{
    m_open = false;
    // A read under way sees the flag within one slice and lets go of the device.
    std::lock_guard<std::mutex> lock(m_readMutex);
    if (m_device) {
        // Closes the device, or has the writer close it once the kernel gives a stuck write back.
        m_writer.finish();
        m_device = nullptr;
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

void HidTransport::pollDevices()
{
    const QStringList now = matchingPaths();
    for (const QString& path : qAsConst(m_present)) {
        if (!now.contains(path))
            emit removed(path);
    }
    for (const QString& path : now) {
        if (!m_present.contains(path))
            emit arrived(path);
    }
    m_present = now;
}

} // namespace vqd
