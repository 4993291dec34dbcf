#include "SimDirectory.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

bool SimDirectory::ensureExists() const
{
    if (!QDir().mkpath(m_folder))
        return false;
    return QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString SimDirectory::pathFor(const QString& name)
{
    return Scheme + name;
}

QString SimDirectory::nameOf(const QString& path)
{
    if (!path.startsWith(Scheme))
        return {};
    const QString name = path.mid(Scheme.size());
    return isValidName(name) ? name : QString();
}

bool SimDirectory::isValidName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]{1,64}$"));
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
    if (!QFile::exists(socketFile(name)))
        return false;
    const int fd = ::open(QFile::encodeName(lockFile(name)).constData(), O_RDONLY | O_CLOEXEC);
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
    const QStringList sockets = QDir(m_folder).entryList({QStringLiteral("*") + SocketSuffix},
                                                         QDir::System | QDir::Files, QDir::Name);
    for (const QString& file : sockets) {
        const QString name = file.left(file.size() - SocketSuffix.size());
        if (isValidName(name) && isLive(name))
            paths.append(pathFor(name));
    }
    return paths;
}

} // namespace vqd
