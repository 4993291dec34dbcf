#pragma once

#include <QObject>
#include <QString>

struct udev;
struct udev_monitor;
class QSocketNotifier;

namespace vqd {

// Reports hidraw nodes that appear and disappear, as udev announces them after
// its rules ran (so an arriving node already carries its access rights).
class UdevMonitor : public QObject
{
    Q_OBJECT
public:
    explicit UdevMonitor(QObject* parent = nullptr);
    ~UdevMonitor() override;

    // False when udev could not be reached (no udev, no netlink in a sandbox).
    bool isValid() const { return m_notifier != nullptr; }

signals:
    void nodeAdded(const QString& devnode);
    void nodeRemoved(const QString& devnode);

private:
    void receive();

    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace vqd
