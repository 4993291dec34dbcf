#pragma once

#include <QString>

#include <functional>
#include <optional>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fixtures {

// The user id nobody runs as.
constexpr uid_t NobodyId = 65534;

// Runs `body` in a forked child and hands back what it returned, or nothing
// when the child did not get that far. Tests run as root, and root reads and
// writes past every file and folder permission; so when the test runs as root
// the child first drops to the unprivileged user `NobodyId`, for whom a
// permission means what it means for a user.
inline std::optional<QString> asUnprivileged(const std::function<QString()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        ::close(fds[0]);
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0))
            ::_exit(2);
        const QByteArray text = body().toUtf8();
        const bool sent = ::write(fds[1], text.constData(), size_t(text.size())) == text.size();
        // Straight out: the parent's Qt objects are the parent's to clean up.
        ::_exit(sent ? 0 : 3);
    }
    ::close(fds[1]);
    QByteArray text;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, int(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(text);
}

// Hands `path` to the user the child of `asUnprivileged` runs as.
inline bool giveToChild(const QString& path)
{
    return ::geteuid() != 0 || ::chown(path.toLocal8Bit().constData(), NobodyId, NobodyId) == 0;
}

} // namespace fixtures
