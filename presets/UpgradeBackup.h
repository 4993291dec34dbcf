#pragma once

#include <QDateTime>
#include <QString>

namespace vqd {

class PresetDocument;

// The folder automatic backups go to: the user's documents folder (made when
// missing), else the working folder.
QString upgradeBackupFolder();

// "VQD-R260 <serial> before upgrade <yyyy-MM-dd HHmmss>.jsah", with " (2)",
// " (3)" ... before the extension from `counter` 2 on. The serial is the
// processor's own text: characters a file name should not hold become "_",
// and a serial with no letter or digit in it is left out.
QString upgradeBackupName(const QString& serial, const QDateTime& when, int counter = 1);

// Where the processor's tuning is saved before a firmware upgrade. It holds
// the data lock's password as the processor keeps it, so only its owner may
// read it.
class UpgradeBackup
{
public:
    // A taken automatic name is skipped: two upgrades in the same second of
    // the same processor make two files. Beyond this many, something other
    // than upgrades is filling the folder.
    static constexpr int MaxCounter = 100;

    // The automatic backup: a new whole-machine file in `folder`, named after
    // the processor and `when`. It never replaces anything there, a link
    // included: a taken name gets the next counter.
    explicit UpgradeBackup(const QDateTime& when = QDateTime::currentDateTime(),
                           const QString& folder = upgradeBackupFolder());
    // A file the user named: saved like any file they name (a file or a link
    // there is replaced, a folder refused), but private all the same.
    static UpgradeBackup named(const QString& path);

    bool automatic() const { return m_automatic; }
    // The file written; before that, the name the backup of the processor
    // with `serial` takes when it is free.
    QString path(const QString& serial = QString()) const;
    // Why no backup can be written, found before the processor is read.
    QString problem() const;
    // Writes the whole machine of the document's image, an automatic backup
    // named after the serial number in that image; path() is then the file
    // written. False with the reason in document.errorString().
    bool write(PresetDocument& document);

private:
    bool m_automatic = true;
    QDateTime m_when;
    QString m_folder;
    // The file the user named, or the one written.
    QString m_path;
};

} // namespace vqd
