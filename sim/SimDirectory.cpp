/*
 * Finds the per-user runtime folder where simulators keep their sockets and lock files, and checks
 * that the folder may be used before anything in it is trusted. It also maps "sim:<name>" paths to
 * names and to files in that folder. It lists as live only simulators whose socket exists and
 * whose lock file is held locked by another process.
 */
#include "SimDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vqd {

namespace {
const QString Scheme = QStringLiteral("sim:");
const QString SocketSuffix = QStringLiteral(".sock");
} // namespace

QString SimDirectory::defaultFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/vqd-sim");
    return QStringLiteral("/tmp/vqd-sim-%1").arg(getuid());
}

SimDirectory::SimDirectory(const QString& folder) : m_folder(folder) {}

bool SimDirectory::ensureExists(QString* reason) const
{
    const QByteArray folder = QFile::encodeName(m_folder);
    const QString parent = QFileInfo(m_folder).absolutePath();
    // Made with its final mode at once, so that it is never open to others in between.
    if ((!QDir(parent).exists() && !QDir().mkpath(parent)) ||
        (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)) {
        if (reason)
            *reason = QStringLiteral("cannot create the folder %1: %2")
                          .arg(m_folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        if (reason)
            *reason = refused;
        return false;
    }
    // Ours and writable by nobody else, so nothing in it is another user's;
    // private from here on, so that no one else reaches its sockets.
    ::chmod(folder.constData(), 0700);
    return true;
}

QString SimDirectory::refusal() const
{
    struct stat info;
    // lstat examines a symbolic link itself instead of following it, which lets the next check see
    // it.
    if (::lstat(QFile::encodeName(m_folder).constData(), &info) != 0)
        return QStringLiteral("cannot use the folder %1: %2")
            .arg(m_folder, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("refusing the folder %1: it is a symbolic link").arg(m_folder);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("refusing %1: it is not a folder").arg(m_folder);
    // The owner is compared with the effective user id.
    if (info.st_uid != ::geteuid())
        return QStringLiteral("refusing the folder %1: it belongs to another user (uid %2)")
            .arg(m_folder)
            .arg(info.st_uid);
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("refusing the folder %1: other users can write to it (mode %2)")
            .arg(m_folder)
            .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return QString();
}

QString SimDirectory::pathFor(const QString& name)
{
    return Scheme + name;
}

QString SimDirectory::nameOf(const QString& path)
{
    // "sim:bench-1" gives "bench-1"; "sim:../x" gives an empty text because "/" is not allowed in
    // a name.
    if (!path.startsWith(Scheme))
        return {};
    const QString name = path.mid(Scheme.size());
    return isValidName(name) ? name : QString();
}

bool SimDirectory::isValidName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]{1,64}$"));
    // Names of 1 to 64 characters; a leading dot is refused, so "." and ".." cannot name a
    // simulator.
    return plain.match(name).hasMatch() && !name.startsWith(QLatin1Char('.'));
}

QString SimDirectory::socketFile(const QString& name) const
{
    return m_folder + QLatin1Char('/') + name + SocketSuffix;
}

QString SimDirectory::lockFile(const QString& name) const
{
    return m_folder + QStringLiteral("/") + name + QStringLiteral(".lock");
}

bool SimDirectory::isLive(const QString& name) const
{
    // Without a socket the name is not live, even if its lock is held.
    if (!QFile::exists(socketFile(name)))
        return false;
    const int fd =
        ::open(QFile::encodeName(lockFile(name)).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    // The running simulator holds the lock; if we can take it, nobody does.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

QStringList SimDirectory::livePaths() const
{
    QStringList paths;
    if (!refusal().isEmpty())
        return paths;
    // QDir::System is needed because Unix sockets are not listed as plain files; QDir::Name gives
    // the sorted order.
    const QStringList sockets = QDir(m_folder).entryList({QStringLiteral("*") + SocketSuffix},
                                                         QDir::System | QDir::Files, QDir::Name);
    for (const QString& file : sockets) {
        // Strips the suffix: "amp.sock" gives "amp".
        const QString name = file.left(file.size() - SocketSuffix.size());
        if (isValidName(name) && isLive(name))
            paths.append(pathFor(name));
    }
    return paths;
}

} // namespace vqd
