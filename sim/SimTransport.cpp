#include "SimTransport.h"

#include "SimServer.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vqd {

namespace {
constexpr int GreetingWaitMs = 2000;

// A simulator greets at once unless it hangs; vqd-tool's shortened request
// limit (VQD_REQUEST_LIMIT_MS, for tests) bounds the wait too.
int greetingWaitMs()
{
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("VQD_REQUEST_LIMIT_MS", &ok);
    return ok && limit > 0 ? std::min(limit, GreetingWaitMs) : GreetingWaitMs;
}
constexpr int PollIntervalMs = 1000;

// poll() on one descriptor, resumed after signals until `waitMs` has passed in all.
int pollFor(int fd, short events, int waitMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        pollfd p = {fd, events, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int ready = ::poll(&p, 1, int(std::max<long long>(0, left)));
        if (ready >= 0 || errno != EINTR)
            return ready;
    }
}
} // namespace

bool SimTransport::isSelected()
{
    return qEnvironmentVariable("VQD_TRANSPORT") == QLatin1String("sim");
}

SimTransport::SimTransport(QObject* parent) : SimTransport(SimDirectory::defaultFolder(), parent) {}

SimTransport::SimTransport(const QString& folder, QObject* parent) : Transport(parent), m_directory(folder)
{
    // Watching needs the folder to exist before the first simulator starts.
    m_directory.ensureExists();
    m_watcher.addPath(m_directory.folder());
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &SimTransport::rescan);
    connect(&m_poll, &QTimer::timeout, this, &SimTransport::rescan);
    m_poll.start(PollIntervalMs);
    m_known = m_directory.livePaths();
}

SimTransport::~SimTransport()
{
    close();
}

void SimTransport::rescan()
{
    const QStringList now = m_directory.livePaths();
    const QStringList before = m_known;
    m_known = now;
    for (const QString& path : before)
        if (!now.contains(path))
            emit removed(path);
    for (const QString& path : now)
        if (!before.contains(path))
            emit arrived(path);
}

QStringList SimTransport::enumerate()
{
    return m_directory.livePaths();
}

bool SimTransport::open(const QString& path)
{
    m_refusedBusy = false;
    const QString name = SimDirectory::nameOf(path);
    // A folder that is not ours alone may hold another user's socket under the name.
    if (name.isEmpty() || !m_directory.refusal().isEmpty())
        return false;
    const QByteArray file = QFile::encodeName(m_directory.socketFile(name));
    sockaddr_un address;
    if (file.size() >= int(sizeof address.sun_path))
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, file.constData(), size_t(file.size()));

    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd >= 0)
        return false;
    // Non-blocking throughout: a simulator that is stopped (or hung) accepts
    // nothing, and once its listen queue is full a blocking connect, like a
    // blocking send into its full buffer, would never return.
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // The simulator greets every client with one byte: accepted, or busy with another client.
    char greeting = 0;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        pollFor(fd, POLLIN, greetingWaitMs()) != 1 || ::recv(fd, &greeting, 1, MSG_DONTWAIT) != 1 ||
        greeting != SimServer::Accepted) {
        m_refusedBusy = greeting == SimServer::Busy;
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool SimTransport::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fd >= 0 && !m_closing;
}

int SimTransport::acquire()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0 || m_closing)
        return -1;
    ++m_users;
    return m_fd;
}

bool SimTransport::release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (--m_users == 0)
        m_idle.notify_all();
    return m_closing;
}

void SimTransport::purge()
{
    const int fd = acquire();
    if (fd < 0)
        return;
    frame::Report discard;
    while (::recv(fd, discard.data(), discard.size(), MSG_DONTWAIT) > 0) {
    }
    release();
}

IoResult SimTransport::writeReport(const frame::Report& report, int waitMs)
{
    const int fd = acquire();
    if (fd < 0)
        return IoResult::LinkLost;
    IoResult result = IoResult::LinkLost;
    for (;;) {
        const ssize_t sent = ::send(fd, report.data(), report.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent == ssize_t(report.size())) {
            result = IoResult::Done;
            break;
        }
        if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            break;
        if (errno == EINTR)
            continue;
        // A full buffer: the simulator has stopped reading. Wait as a device write would, no longer.
        const int ready = pollFor(fd, POLLOUT, waitMs);
        if (ready == 0) {
            result = IoResult::TimedOut;
            break;
        }
        if (ready < 0)
            break;
    }
    // A close that overtook the write wins, as for a read.
    return release() ? IoResult::LinkLost : result;
}

int SimTransport::callsInProgress() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_users;
}

IoResult SimTransport::readReport(frame::Report& report, int waitMs)
{
    const int fd = acquire();
    if (fd < 0)
        return IoResult::LinkLost;
    IoResult result = IoResult::LinkLost;
    const int ready = pollFor(fd, POLLIN, waitMs);
    if (ready == 0) {
        result = IoResult::TimedOut;
    } else if (ready == 1) {
        report.fill(0);
        // A hang-up, or our own close, reads as the end of the stream.
        const ssize_t n = ::recv(fd, report.data(), report.size(), MSG_DONTWAIT);
        if (n > 0)
            result = IoResult::Done;
    }
    // Whatever the read found, a close that overtook it wins.
    return release() ? IoResult::LinkLost : result;
}

void SimTransport::close()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_fd < 0 || m_closing)
        return;
    m_closing = true;
    ::shutdown(m_fd, SHUT_RDWR);
    m_idle.wait(lock, [this] { return m_users == 0; });
    ::close(m_fd);
    m_fd = -1;
    m_closing = false;
}

} // namespace vqd
