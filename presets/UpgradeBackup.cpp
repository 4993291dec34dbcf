/*
 * Builds the file name and folder for the backup taken before a firmware upgrade and writes it
 * through PresetDocument. An automatic backup only fixes its time and folder when made; at write
 * time it reads the serial from the document's image and tries names with counters 1 to
 * MaxCounter, never replacing a file. A named backup writes straight to the user's path. Both
 * kinds ask for a private file.
 */
#include "UpgradeBackup.h"

#include "Blocks.h"
#include "FileWrite.h"
#include "ParameterImage.h"
#include "PresetDocument.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

namespace vqd {

namespace {
bool plainCharacter(QChar c)
{
    // Only ASCII letters and digits count, so an accented letter such as "é" is replaced with "_"
    // like any other character.
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// The serial comes from the processor: a "/" in it must not make the name a
// path, and an unwritten serial (0xFF bytes) is no name at all.
QString serialForName(const QString& serial)
{
    // An empty serial also gives an empty part, because none_of is true on an empty range.
    if (std::none_of(serial.begin(), serial.end(), plainCharacter))
        return QString();
    QString part = serial;
    // For example "AB/12 3" becomes "AB_12_3", while "-", "_" and "." stay.
    for (QChar& c : part)
        if (!plainCharacter(c) && c != QLatin1Char('-') && c != QLatin1Char('_') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    return part;
}
} // namespace

QString upgradeBackupFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // mkpath also succeeds when the folder already exists, so only a missing location or a failed
    // creation falls back to the working folder.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::currentPath();
    return folder;
}

QString upgradeBackupName(const QString& serial, const QDateTime& when, int counter)
{
    const QString part = serialForName(serial);
    QString name = QStringLiteral("VQD-R260 ");
    if (!part.isEmpty())
        name += part + QLatin1Char(' ');
    // The time has only one-second resolution, so two backups in the same second get the same name
    // and need the counter.
    name += QStringLiteral("before upgrade ") + when.toString(QStringLiteral("yyyy-MM-dd HHmmss"));
    // Counter 1 adds nothing; counter 2 gives "... HHmmss (2).jsah".
    if (counter > 1)
        name += QStringLiteral(" (%1)").arg(counter);
    return name + QStringLiteral(".jsah");
}

UpgradeBackup::UpgradeBackup(const QDateTime& when, const QString& folder) : m_when(when), m_folder(folder) {}

UpgradeBackup UpgradeBackup::named(const QString& path)
{
    // A named backup never uses the time or folder: path() and problem() go by m_path alone.
    UpgradeBackup backup{QDateTime(), QString()};
    backup.m_automatic = false;
    backup.m_path = path;
    return backup;
}

QString UpgradeBackup::path(const QString& serial) const
{
    if (!m_path.isEmpty())
        return m_path;
    // Before write() this is the counter-1 name, which can differ from the file actually written
    // if that name is taken.
    return QDir(m_folder).filePath(upgradeBackupName(serial, m_when));
}

QString UpgradeBackup::problem() const
{
    // An automatic backup has no final name until write(), so only its folder can be checked in
    // advance.
    return m_automatic ? folderProblem(m_folder) : writeProblem(m_path);
}

bool UpgradeBackup::write(PresetDocument& document)
{
    FileWriteOptions options;
    options.privateFile = true;
    if (!m_automatic)
        return document.write(m_path, false, options);
    // With replace off, an existing file under the candidate name makes the write fail and sets
    // nameTaken(), which moves on to the next counter.
    options.replace = false;
    const QString serial = QString::fromLatin1(document.image().system().serialNumber());
    for (int counter = 1; counter <= MaxCounter; ++counter) {
        const QString candidate = QDir(m_folder).filePath(upgradeBackupName(serial, m_when, counter));
        if (document.write(candidate, false, options)) {
            m_path = candidate;
            return true;
        }
        // Any other failure ends the loop at once, keeping the document's reason for it.
        if (!document.nameTaken())
            return false;
    }
    return false;
}

} // namespace vqd
