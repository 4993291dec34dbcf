#include "SnapshotStore.h"

#include "FileWrite.h"
#include "PresetDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>

namespace vqd {

namespace {
const char* const Suffix = ".jssh";
const char* const WholeSuffix = ".jsah";
const char* const InfoSuffix = ".json";
// Snapshots are named to the millisecond: more taken names than this are not
// snapshots of this tool.
constexpr int MaxTakenNames = 100;

QString infoPathOf(const QString& file)
{
    return file.left(file.lastIndexOf(QLatin1Char('.'))) + QLatin1String(InfoSuffix);
}
} // namespace

SnapshotStore::SnapshotStore(const QString& folder) : m_folder(folder) {}

QString SnapshotStore::defaultFolder()
{
    // Beside the simulated processor's demo state that ./run keeps.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vqd-r260/snapshots");
}

bool SnapshotStore::save(ParameterImage& image, const QString& name, const QString& note, bool automatic,
                         Snapshot* saved, QString* error, bool wholeMachine)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("%1: cannot create the folder").arg(m_folder));
    // A locked tuning's snapshot holds its password, as the processor keeps
    // it: the folder is the user's alone.
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Snapshot snapshot;
    snapshot.taken = m_now();
    snapshot.name = name;
    snapshot.note = note;
    snapshot.automatic = automatic;
    snapshot.wholeMachine = wholeMachine;
    const char* const suffix = wholeMachine ? WholeSuffix : Suffix;
    const QString stem =
        QDir(m_folder).filePath(snapshot.taken.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));

    // A new file of its own, whatever is in the folder: a taken name, a link
    // included, gets the next number instead of being written over or through.
    FileWriteOptions newPrivateFile;
    newPrivateFile.privateFile = true;
    newPrivateFile.replace = false;
    PresetDocument document(image);
    for (int n = 1;; ++n) {
        const QString numbered = stem + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        snapshot.file = numbered + QLatin1String(suffix);
        // The note file belongs to the name without its suffix: a name the
        // other kind holds is taken as well.
        const QFileInfo other(numbered + QLatin1String(wholeMachine ? Suffix : WholeSuffix));
        const bool otherKind = other.exists() || other.isSymLink();
        if (!otherKind && document.write(snapshot.file, !wholeMachine, newPrivateFile))
            break;
        if (n == MaxTakenNames)
            return fail(otherKind ? QStringLiteral("%1: every name is taken").arg(numbered) : document.errorString());
        if (!otherKind && !document.nameTaken())
            return fail(document.errorString());
    }
    QJsonObject info{{QStringLiteral("name"), name},
                     {QStringLiteral("note"), note},
                     {QStringLiteral("taken"), snapshot.taken.toString(Qt::ISODateWithMs)},
                     {QStringLiteral("automatic"), automatic}};
    const QString infoFile = infoPathOf(snapshot.file);
    FileWriteOptions privateFile;
    privateFile.privateFile = true;
    const FileWriteResult written = writeFileBeside(infoFile, QJsonDocument(info).toJson(), privateFile);
    if (!written.ok()) {
        QFile::remove(snapshot.file);
        return fail(QStringLiteral("%1: %2").arg(infoFile, written.error));
    }

    if (automatic) {
        int kept = 0;
        for (const Snapshot& older : list())
            if (older.automatic && ++kept > MaxAutomatic)
                remove(older);
    }
    if (saved)
        *saved = snapshot;
    return true;
}

QVector<Snapshot> SnapshotStore::list() const
{
    QVector<Snapshot> snapshots;
    const QDir dir(m_folder);
    const QStringList files =
        dir.entryList({QStringLiteral("*") + QLatin1String(Suffix), QStringLiteral("*") + QLatin1String(WholeSuffix)},
                      QDir::Files | QDir::Readable);
    for (const QString& name : files) {
        Snapshot s;
        s.file = dir.filePath(name);
        s.wholeMachine = name.endsWith(QLatin1String(WholeSuffix));
        QFile infoFile(infoPathOf(s.file));
        // A snapshot whose note was lost still holds its tuning: it is listed by its file's time.
        QJsonObject info;
        if (infoFile.size() < 64 * 1024 && infoFile.open(QIODevice::ReadOnly))
            info = QJsonDocument::fromJson(infoFile.readAll()).object();
        s.name = info.value(QStringLiteral("name")).toString(QFileInfo(s.file).completeBaseName());
        s.note = info.value(QStringLiteral("note")).toString();
        s.automatic = info.value(QStringLiteral("automatic")).toBool();
        s.taken = QDateTime::fromString(info.value(QStringLiteral("taken")).toString(), Qt::ISODateWithMs);
        if (!s.taken.isValid())
            s.taken = QFileInfo(s.file).lastModified();
        snapshots.append(s);
    }
    std::stable_sort(snapshots.begin(), snapshots.end(),
                     [](const Snapshot& a, const Snapshot& b) { return a.taken > b.taken; });
    return snapshots;
}

bool SnapshotStore::remove(const Snapshot& snapshot)
{
    // Only a file of this folder, whatever the caller was given.
    if (QFileInfo(snapshot.file).absolutePath() != QFileInfo(m_folder).absoluteFilePath())
        return false;
    QFile::remove(infoPathOf(snapshot.file));
    return QFile::remove(snapshot.file);
}

} // namespace vqd
