#pragma once

#include <QStringList>

#include <functional>

namespace vqd {

struct FirmwareFile;
class UpgradeBackup;

// What the firmware upgrade dialog asks of the window: the link and the
// backup of the tuning. The window implements it; tests use a small fake.
class UpgradeHost
{
public:
    virtual ~UpgradeHost() = default;

    virtual bool isConnected() const = 0;
    // The connected processor's serial number, which the backup is named after.
    virtual QString serialNumber() const = 0;
    // Reads the whole processor (current program and six slots) into
    // `backup`; `done` is called once, with the file written, empty when none was.
    virtual void saveBackup(const UpgradeBackup& backup,
                            std::function<void(const QString& written)> done) = 0;
    // Drops the link without a message and lists the attached processors.
    virtual QStringList listUpgradeDevices() = 0;
    // The file and the processor (an index into the list) the upgrade will use.
    virtual void prepareUpgrade(const FirmwareFile& file, int device) = 0;
};

} // namespace vqd
