#include "FileWrite.h"

#include "PresetFileRead.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vqd {

namespace {
// A file being written is named after its target, so that one left by a
// killed process shows what it was for; a longer name would pass NAME_MAX
// with the suffix.
constexpr int LongestStem = 200;

QString reasonFor(int errnoValue)
{
    // The words the save used to give: "no such file or directory" says a
    // folder is missing, where a read's "no such file" says the file is.
    if (errnoValue == ENOENT)
        return plainReason(qt_error_string(errnoValue));
    return reasonOf(errnoValue);
}

FileWriteResult failed(int errnoValue)
{
    return {reasonFor(errnoValue), errnoValue};
}

enum class Target
{
    None,
    Replaceable,
    Regular
};

// What is at `name`, judged as the entry itself: a link is replaced, not
// followed, except that a link to a folder is taken for the folder the user
// meant. `st` is the entry's own status when there is one.
Target judge(const QByteArray& name, struct stat* st, QString* problem)
{
    if (::lstat(name.constData(), st) != 0) {
        if (errno != ENOENT)
            *problem = reasonFor(errno);
        return Target::None;
    }
    if (S_ISLNK(st->st_mode)) {
        struct stat target = {};
        if (::stat(name.constData(), &target) == 0 && S_ISDIR(target.st_mode))
            *problem = reasonOf(EISDIR);
        return Target::Replaceable;
    }
    if (S_ISDIR(st->st_mode)) {
        *problem = reasonOf(EISDIR);
        return Target::None;
    }
    if (!S_ISREG(st->st_mode)) {
        *problem = QStringLiteral("not a regular file");
        return Target::None;
    }
    if (::access(name.constData(), W_OK) != 0)
        *problem = reasonOf(errno);
    return Target::Regular;
}

// A new file in `folder` that nobody else can have made or be holding open:
// created exclusively, never through a link, closed on exec.
int createBeside(const QByteArray& folder, const QByteArray& fileName, mode_t mode, QByteArray* made)
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QByteArray stem =
        fileName.size() <= LongestStem ? QByteArray(".") + fileName : QByteArrayLiteral(".vqd-save");
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = folder + '/' + stem + '.';
        for (int i = 0; i < 6; ++i)
            name += Letters[QRandomGenerator::system()->bounded(int(sizeof Letters) - 1)];
        int fd = -1;
        do
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                        mode);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            *made = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // Never seen on a file, but a loop on it would never end.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// Puts the finished file at `target` without replacing anything there.
// link() decides that in one step; a file system without hard links (FAT)
// refuses it, and there rename without replacing does the same.
bool linkInPlace(const QByteArray& temp, const QByteArray& target)
{
    if (::link(temp.constData(), target.constData()) == 0) {
        ::unlink(temp.constData());
        return true;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    const int linkError = errno;
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS)
        errno = linkError;
    return false;
}

// The rename is the folder's change: without this, a power cut can still
// bring back the old name after the call returned.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

bool FileWriteResult::nameTaken() const
{
    return errorNumber == EEXIST;
}

QString targetProblem(const QString& path)
{
    if (path.isEmpty())
        return reasonFor(ENOENT);
    struct stat st = {};
    QString problem;
    judge(QFile::encodeName(path), &st, &problem);
    return problem;
}

QString folderProblem(const QString& folder)
{
    QByteArray made;
    const int fd = createBeside(QFile::encodeName(folder), "vqd-check", 0600, &made);
    if (fd < 0)
        return reasonFor(errno);
    ::close(fd);
    ::unlink(made.constData());
    return QString();
}

QString writeProblem(const QString& path)
{
    const QString problem = targetProblem(path);
    if (!problem.isEmpty())
        return problem;
    return folderProblem(QFileInfo(path).path());
}

FileWriteResult writeFileBeside(const QString& path, const QByteArray& bytes, const FileWriteOptions& options)
{
    if (path.isEmpty())
        return failed(ENOENT);
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(info.path());

    // 0600 until its mode is set, so that nobody opens it meanwhile and
    // reads what it is given later; a new shared file is made with the
    // umask (and any default ACL of the folder) applied by the system.
    bool sharedNewFile = !options.privateFile;
    mode_t mode = 0600;
    if (options.replace) {
        struct stat st = {};
        QString problem;
        const Target what = judge(target, &st, &problem);
        if (!problem.isEmpty())
            return {problem, 0};
        // As if it had been rewritten in place.
        if (what == Target::Regular && !options.privateFile) {
            sharedNewFile = false;
            mode = st.st_mode & 0777;
        }
    }

    QByteArray temp;
    const int fd =
        createBeside(folder, QFile::encodeName(info.fileName()), sharedNewFile ? 0666 : 0600, &temp);
    if (fd < 0)
        return failed(errno);
    bool done = (sharedNewFile || ::fchmod(fd, mode) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = done ? 0 : errno;
    if (::close(fd) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done) {
        if (options.replace ? ::rename(temp.constData(), target.constData()) == 0
                            : linkInPlace(temp, target)) {
            syncFolder(folder);
            return {};
        }
        error = errno;
    }
    ::unlink(temp.constData());
    return failed(error);
}

} // namespace vqd
