/*
 * Runs one SimProcessor behind a Unix sequenced-packet socket, on a thread of its own. start
 * claims the name with an flock on a lock file, opens a non-blocking wake pipe and the listening
 * socket, then launches run. run polls the wake pipe, the listener and the single client, feeds
 * each received report to the processor and queues the reply reports with their due times. stop
 * writes one byte to the wake pipe and joins the thread, which removes the socket and lock files
 * in cleanUp on its way out. run carries out the unplug and freeze faults and the restart step
 * once the queued replies have been sent.
 */
#include "SimServer.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vqd {

namespace {
using Clock = std::chrono::steady_clock;

struct Pending
{
    // The time the report may be sent: when its request was taken, plus the delay the processor
    // reported.
    Clock::time_point due;
    frame::Report report;
};

bool fillAddress(sockaddr_un& address, const QString& file)
{
    const QByteArray encoded = QFile::encodeName(file);
    // Paths that leave no room for a terminating zero in sun_path are rejected; the memset
    // supplies that zero.
    if (encoded.size() >= int(sizeof address.sun_path))
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The lock may be held for an instant by a transport checking whether a simulator lives.
bool takeLock(int fd)
{
    // Ten tries 20 ms apart wait about 200 ms for a brief holder to let go; any error other than
    // EWOULDBLOCK fails at once.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK)
            return false;
        ::usleep(20000);
    }
    return false;
}
} // namespace

SimServer::SimServer(SimProcessor& processor, const QString& name, const QString& folder)
    : m_processor(processor), m_name(name), m_directory(folder)
{
}

SimServer::~SimServer()
{
    stop();
}

bool SimServer::start(QString* error)
{
    // A thread that ended on its own, after an unplug, is still joinable, so start refuses until
    // stop has joined it.
    if (m_running || m_thread.joinable())
        return fail(error, QStringLiteral("the server is already running"));
    if (!SimDirectory::isValidName(m_name))
        return fail(
            error, QStringLiteral("\"%1\" is not a valid name (letters, digits, '.', '_', '-')").arg(m_name));
    QString refused;
    if (!m_directory.ensureExists(&refused))
        return fail(error, refused);

    // Never through a link: whatever it points at would be created, or locked, in our name.
    const QString lockFile = m_directory.lockFile(m_name);
    m_lockFd =
        ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0) {
        const int reason = errno;
        return fail(error,
                    reason == ELOOP
                        ? QStringLiteral("refusing the lock file %1: it is a symbolic link").arg(lockFile)
                        : QStringLiteral("cannot open the lock file %1: %2")
                              .arg(lockFile, QString::fromLocal8Bit(std::strerror(reason))));
    }
    if (!takeLock(m_lockFd)) {
        closeFd(m_lockFd);
        return fail(error, QStringLiteral("a simulator named \"%1\" is already running").arg(m_name));
    }
    // The pipe exists only to wake poll for stop; on failure, the lock file is removed before its
    // descriptor is closed.
    if (::pipe2(m_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0 || !listenSocket(error)) {
        if (error && error->isEmpty())
            *error = QString::fromLocal8Bit(std::strerror(errno));
        closeFd(m_wakeFds[0]);
        closeFd(m_wakeFds[1]);
        ::unlink(QFile::encodeName(m_directory.lockFile(m_name)).constData());
        closeFd(m_lockFd);
        return false;
    }

    m_stopRequested = false;
    // m_running is set before the thread starts, so isRunning is true as soon as start returns
    // true.
    m_running = true;
    m_thread = std::thread(&SimServer::run, this);
    return true;
}

bool SimServer::listenSocket(QString* error)
{
    const QString socketPath = m_directory.socketFile(m_name);
    const QString staging = socketPath + QStringLiteral(".new");
    sockaddr_un address;
    if (!fillAddress(address, staging))
        return fail(error, QStringLiteral("the socket path %1 is too long").arg(socketPath));
    // A leftover staging socket is removed first, since bind fails on an existing path; rename
    // then puts the listening socket under the final name in one step.
    m_listenFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ::unlink(address.sun_path);
    if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, 4) != 0 ||
        ::rename(address.sun_path, QFile::encodeName(socketPath).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(address.sun_path);
        closeFd(m_listenFd);
        return fail(error, QStringLiteral("cannot serve on %1: %2").arg(socketPath, reason));
    }
    return true;
}

bool SimServer::restart(int ms)
{
    ::unlink(QFile::encodeName(m_directory.socketFile(m_name)).constData());
    // The socket file goes first, so no client can connect while the processor is away. stop can
    // cut the wait short through the wake pipe; the pipe is never drained, so after stop each poll
    // returns at once and the loop ends on m_stopRequested.
    closeFd(m_listenFd);
    pollfd wake = {m_wakeFds[0], POLLIN, 0};
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!m_stopRequested && Clock::now() < until) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        ::poll(&wake, 1, int(std::max<long long>(0, left.count())));
    }
    if (m_stopRequested || !listenSocket(nullptr))
        return false;
    // The processor is plugged in again only once the socket listens; if listening fails, run ends
    // the server.
    m_processor.replug();
    return true;
}

void SimServer::stop()
{
    if (!m_thread.joinable())
        return;
    // The flag is set before the byte is written, so the woken thread sees it as soon as poll
    // returns.
    m_stopRequested = true;
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFds[1], &wake, 1);
    m_thread.join();
    // cleanUp has already run on the thread, so only the pipe is left to close here.
    closeFd(m_wakeFds[0]);
    closeFd(m_wakeFds[1]);
}

void SimServer::cleanUp()
{
    // The socket file goes first, so a watcher never lists a simulator that no longer answers.
    ::unlink(QFile::encodeName(m_directory.socketFile(m_name)).constData());
    closeFd(m_listenFd);
    ::unlink(QFile::encodeName(m_directory.lockFile(m_name)).constData());
    closeFd(m_lockFd);
    m_running = false;
}

void SimServer::run()
{
    int client = -1;
    std::deque<Pending> pending;
    bool unplugging = false;

    auto dropClient = [&] {
        closeFd(client);
        pending.clear();
    };

    while (!m_stopRequested) {
        // With nothing queued, poll waits without limit; otherwise it waits until the first reply
        // is due, rounded up to whole milliseconds.
        int timeout = -1;
        if (!pending.empty()) {
            const auto wait =
                std::chrono::ceil<std::chrono::milliseconds>(pending.front().due - Clock::now());
            timeout = int(std::max<long long>(0, wait.count()));
        }
        // Once a reply is due, poll waits for the client to become writable instead of using a
        // timeout.
        const bool wantWrite = !pending.empty() && timeout == 0;
        pollfd fds[3] = {{m_wakeFds[0], POLLIN, 0}, {m_listenFd, POLLIN, 0}, {client, POLLIN, 0}};
        if (wantWrite)
            fds[2].events |= POLLOUT;
        // Without a client, only the wake pipe and the listener are polled.
        const int ready = ::poll(fds, client >= 0 ? 3 : 2, wantWrite ? -1 : timeout);
        if (ready < 0 && errno != EINTR)
            break;
        if (m_stopRequested)
            break;

        // The client's events first: a client that hung up just before the
        // next one knocks must not make the processor look busy.
        if (client >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) {
            frame::Report report{};
            // One recv takes one message. A message of any size other than a report is dropped,
            // and so are reports that arrive while unplugging.
            const ssize_t n = ::recv(client, report.data(), report.size(), MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                dropClient();
            } else if (n == frame::ReportSize && !unplugging) {
                int delayMs = 0;
                const QVector<frame::Report> replies = m_processor.feed(report, &delayMs);
                // All replies to one request share one due time and keep their order in the queue.
                const Clock::time_point due = Clock::now() + std::chrono::milliseconds(delayMs);
                for (const frame::Report& r : replies)
                    pending.push_back({due, r});
                // Latched here, so reports that arrive after the unplug are ignored until the
                // queued replies are out.
                unplugging = m_processor.unplugged();
            }
        }

        if (fds[1].revents & POLLIN) {
            const int incoming = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (incoming >= 0) {
                // A second client gets the busy byte and is closed at once; the current client
                // keeps its session.
                if (client >= 0) {
                    ::send(incoming, &Busy, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                    ::close(incoming);
                } else if (::send(incoming, &Accepted, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) {
                    // A newly accepted client starts with an empty queue and a reset receiver, so
                    // no half frame from an earlier client is joined to its reports.
                    client = incoming;
                    pending.clear();
                    m_processor.resetReceiver();
                } else {
                    ::close(incoming);
                }
            }
        }

        while (client >= 0 && !pending.empty() && pending.front().due <= Clock::now()) {
            const frame::Report& r = pending.front().report;
            const ssize_t n = ::send(client, r.data(), r.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            // When the socket is full, sending stops for now; the remaining replies stay queued
            // and poll waits for POLLOUT.
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                break;
            if (n < 0) {
                dropClient();
                break;
            }
            pending.pop_front();
        }
        if (client < 0)
            pending.clear();
        // The freeze fault: once the last answer is out, nothing is served any
        // more, until the simulator is stopped.
        if (pending.empty() && m_processor.frozen()) {
            pollfd wake = {m_wakeFds[0], POLLIN, 0};
            // The thread stays here, serving nothing, until stop wakes it; it then leaves through
            // cleanUp.
            while (!m_stopRequested)
                ::poll(&wake, 1, -1);
            break;
        }
        // The unplug fault, or a restart: gone once the last answer is out.
        if (unplugging && pending.empty()) {
            // A zero means the unplug fault: the loop ends and cleanUp leaves isRunning false. A
            // restart instead brings the socket back after the wait.
            const int comesBackAfter = m_processor.comesBackAfterMs();
            dropClient();
            if (comesBackAfter <= 0 || !restart(comesBackAfter))
                break;
            unplugging = false;
        }
    }
    closeFd(client);
    cleanUp();
}

} // namespace vqd
