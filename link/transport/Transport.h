#pragma once

#include "FrameCodec.h"

#include <QObject>
#include <QStringList>

namespace vqd {

// The processor's USB identity; all three must match.
struct DeviceIdentity
{
    static constexpr quint16 VendorId = 0x0483;
    static constexpr quint16 ProductId = 0x5750;
    static constexpr quint16 Release = 0x0200;
};

enum class IoResult
{
    Done,
    TimedOut, // nothing arrived within the wait; the link treats it as lost while open
    LinkLost,
};

// The few operations the link needs from a HID layer. Enumeration, open and
// close run on the GUI thread; report reads and writes on the communication
// thread. Closing while a read waits makes that read return LinkLost.
class Transport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Transport() override = default;

    // Paths of the attached devices whose vendor id, product id and release number match.
    virtual QStringList enumerate() = 0;
    // Exclusive: fails while another instance (or program) holds the device.
    virtual bool open(const QString& path) = 0;
    // After an open that failed: true when it failed because another instance
    // (or program) holds the device, rather than because it is gone or cannot be opened.
    virtual bool openRefusedBusy() const { return false; }
    virtual bool isOpen() const = 0;
    // Drops whatever input is pending.
    virtual void purge() = 0;
    virtual IoResult writeReport(const frame::Report& report, int waitMs = 20) = 0;
    virtual IoResult readReport(frame::Report& report, int waitMs = 5000) = 0;
    virtual void close() = 0;

signals:
    void arrived(const QString& path);
    void removed(const QString& path);
};

} // namespace vqd
