#include "UdevMonitor.h"

#include <QSocketNotifier>

#include <libudev.h>

#include <cstring>

namespace vqd {

UdevMonitor::UdevMonitor(QObject* parent) : QObject(parent)
{
    m_udev = udev_new();
    if (!m_udev)
        return;
    // The "udev" source, not "kernel": its events come after the rules, once
    // the node's permissions are in place.
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0) {
        return;
    }
    const int fd = udev_monitor_get_fd(m_monitor);
    if (fd < 0)
        return;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdevMonitor::receive);
}

UdevMonitor::~UdevMonitor()
{
    delete m_notifier;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

void UdevMonitor::receive()
{
    // One notification may stand for several queued events; the monitor
    // socket is non-blocking, so this ends when the queue is empty.
    while (udev_device* device = udev_monitor_receive_device(m_monitor)) {
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        if (action && node) {
            const QString path = QString::fromLocal8Bit(node);
            if (std::strcmp(action, "add") == 0)
                emit nodeAdded(path);
            else if (std::strcmp(action, "remove") == 0)
                emit nodeRemoved(path);
        }
        udev_device_unref(device);
    }
}

} // namespace vqd
