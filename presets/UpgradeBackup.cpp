#include "UpgradeBackup.h"

#include <QDir>
#include <QStandardPaths>

namespace vqd {

QString upgradeBackupFile(const QDateTime& when)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::currentPath();
    const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd HHmmss"));
    return QDir(folder).filePath(QStringLiteral("VQD-R260 before upgrade %1.jsah").arg(stamp));
}

} // namespace vqd
