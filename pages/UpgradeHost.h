#pragma once

#include <QStringList>

#include <functional>

namespace vqd {

struct FirmwareFile;

// What the firmware upgrade dialog asks of the window: the link and the
// backup of the tuning. The window implements it; tests use a small fake.
class UpgradeHost
{
public:
    virtual ~UpgradeHost() = default;

    virtual bool isConnected() const = 0;
    // Reads the whole processor (current program and six slots) into the
    // whole-machine preset file `path`; `done` is called once, with whether
    // the file was written.
    virtual void saveBackup(const QString& path, std::function<void(bool written)> done) = 0;
    // Drops the link without a message and lists the attached processors.
    virtual QStringList listUpgradeDevices() = 0;
    // The file and the processor (an index into the list) the upgrade will use.
    virtual void prepareUpgrade(const FirmwareFile& file, int device) = 0;
};

} // namespace vqd
