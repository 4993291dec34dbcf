#include "PresetFileRead.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vqd {

namespace {
FileRead failed(const QString& why)
{
    FileRead result;
    result.error = why;
    return result;
}

QString tooLarge(qint64 maxBytes, const char* kind)
{
    return QStringLiteral("larger than %1 bytes, no %2 is that large").arg(maxBytes).arg(QLatin1String(kind));
}

QString kindProblem(const struct stat& st, qint64 maxBytes, const char* kind)
{
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("is a directory");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("not a regular file");
    if (st.st_size > maxBytes)
        return tooLarge(maxBytes, kind);
    return QString();
}

// A file built into the program (the factory presets): in memory, no FIFO or
// device can stand in for it.
FileRead readResource(const QString& path, qint64 maxBytes, const char* kind)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(reasonOf(ENOENT));
    if (file.size() > maxBytes)
        return failed(tooLarge(maxBytes, kind));
    FileRead result;
    result.bytes = file.readAll();
    if (result.bytes.isEmpty())
        return failed(QStringLiteral("empty file"));
    return result;
}

struct Descriptor
{
    int fd;
    ~Descriptor() { ::close(fd); }
};
} // namespace

QString plainReason(const QString& errorString)
{
    if (errorString.isEmpty())
        return QStringLiteral("unknown error");
    return errorString.left(1).toLower() + errorString.mid(1);
}

QString reasonOf(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
        return QStringLiteral("no such file");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    case EISDIR:
        return QStringLiteral("is a directory");
    default:
        return plainReason(qt_error_string(errnoValue));
    }
}

FileRead readRegularFile(const QString& path, qint64 maxBytes, const char* kind)
{
    if (path.isEmpty())
        return failed(reasonOf(ENOENT));
    if (path.startsWith(QLatin1Char(':')))
        return readResource(path, maxBytes, kind);
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening, so that open() never meets a FIFO or a device;
    // looked at again through the descriptor, for one swapped in meanwhile (the
    // non-blocking open returns at once even then).
    struct stat st = {};
    if (::stat(name.constData(), &st) != 0)
        return failed(reasonOf(errno));
    QString why = kindProblem(st, maxBytes, kind);
    if (!why.isEmpty())
        return failed(why);
    int fd = -1;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return failed(reasonOf(errno));
    const Descriptor descriptor{fd};
    if (::fstat(fd, &st) != 0)
        return failed(reasonOf(errno));
    why = kindProblem(st, maxBytes, kind);
    if (!why.isEmpty())
        return failed(why);

    // One byte beyond the size shows a file that grew after the look; a file
    // the system reports as empty may still hold bytes.
    FileRead result;
    result.bytes.resize(int(qMin<qint64>(st.st_size + 1, maxBytes + 1)));
    qint64 filled = 0;
    for (;;) {
        if (filled == result.bytes.size()) {
            if (filled > maxBytes)
                return failed(tooLarge(maxBytes, kind));
            result.bytes.resize(int(qMin<qint64>(2 * filled, maxBytes + 1)));
        }
        const ssize_t n = ::read(fd, result.bytes.data() + filled, size_t(result.bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(reasonOf(errno));
        if (n == 0)
            break;
        filled += n;
    }
    result.bytes.resize(int(filled));
    if (filled == 0)
        return failed(QStringLiteral("empty file"));
    return result;
}

} // namespace vqd
