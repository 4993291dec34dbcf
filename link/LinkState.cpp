#include "LinkState.h"

#include "Transport.h"

#include <QSettings>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace vqd {

const char* const LinkState::SettingsOrganisation = "NV VQD-R260";
const char* const LinkState::SettingsApplication = "USB";
const char* const LinkState::ClaimKey = "Path";
const char* const LinkState::OwnerKey = "Pid";
const char* const LinkState::ClaimsGroup = "Claims";

QString LinkState::claimEntryKey(const QString& path)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(path));
}

namespace {
QSettings claimStore()
{
    return QSettings(QString::fromLatin1(LinkState::SettingsOrganisation),
                     QString::fromLatin1(LinkState::SettingsApplication));
}

QString entryKey(const QString& path)
{
    return QString::fromLatin1(LinkState::ClaimsGroup) + QLatin1Char('/') + LinkState::claimEntryKey(path);
}

// EPERM means the process runs under another user: it still runs.
bool processRuns(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

// Field 22 of /proc/<pid>/stat: when the process started, in clock ticks
// since boot; -1 when it cannot be read.
qint64 startTimeOf(qint64 pid)
{
    char name[48];
    std::snprintf(name, sizeof name, "/proc/%lld/stat", static_cast<long long>(pid));
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n <= 0)
        return -1;
    // The command name (field 2) may hold spaces and parentheses; the fields
    // after it start behind its last ')'.
    const QByteArray text(buffer, int(n));
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 1).simplified().split(' ');
    constexpr int StartTime = 22 - 3;
    bool ok = false;
    const qint64 start = fields.size() > StartTime ? fields.at(StartTime).toLongLong(&ok) : -1;
    return ok && start >= 0 ? start : -1;
}

// The owner of a claim entry.
struct Owner
{
    qint64 pid = 0;
    qint64 started = -1; // -1: not recorded

    static Owner parse(const QString& text)
    {
        const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        Owner owner;
        bool ok = false;
        if (!parts.isEmpty())
            owner.pid = parts.at(0).toLongLong(&ok);
        if (!ok || owner.pid <= 0)
            return Owner();
        if (parts.size() > 1)
            owner.started = parts.at(1).toLongLong(&ok);
        if (!ok || owner.started < 0)
            owner.started = -1;
        return owner;
    }
    static Owner self() { return Owner{::getpid(), startTimeOf(::getpid())}; }
    QString text() const
    {
        return started < 0 ? QString::number(pid) : QStringLiteral("%1 %2").arg(pid).arg(started);
    }
    bool operator==(const Owner& o) const { return pid == o.pid && started == o.started; }

    bool runs() const
    {
        if (pid <= 0)
            return false;
        if (started >= 0) {
            const qint64 now = startTimeOf(pid);
            // Without /proc to ask, the pid is all there is to go on.
            if (now >= 0)
                return now == started;
        }
        return processRuns(pid);
    }
};

Owner entryOwner(const QSettings& settings, const QString& path)
{
    return Owner::parse(settings.value(entryKey(path)).toString());
}

// The claim under "Path" and "Pid".
struct LegacyClaim
{
    enum State
    {
        None,      // no path stored
        Runs,      // its owner runs
        Ownerless, // stored by a version that recorded no owner
        Ended,
    };
    QString path;
    State state = None;
    // It mirrors the path's entry (same pid), whose start time decided; else
    // an earlier version wrote it, and only the pid is known.
    bool backed = false;

    explicit LegacyClaim(const QSettings& settings)
        : path(settings.value(QString::fromLatin1(LinkState::ClaimKey)).toString())
    {
        if (path.isEmpty())
            return;
        bool recorded = false;
        const qint64 pid = settings.value(QString::fromLatin1(LinkState::OwnerKey)).toLongLong(&recorded);
        if (!recorded || pid <= 0) {
            state = Ownerless;
            return;
        }
        const Owner entry = entryOwner(settings, path);
        backed = entry.pid == pid;
        state = (backed ? entry.runs() : processRuns(pid)) ? Runs : Ended;
    }
};

// After "Path" was emptied: earlier versions still see a claim that holds, if there is one.
void mirrorRunningClaim(QSettings& settings)
{
    settings.beginGroup(QString::fromLatin1(LinkState::ClaimsGroup));
    const QStringList keys = settings.childKeys();
    for (const QString& key : keys) {
        const Owner owner = Owner::parse(settings.value(key).toString());
        if (!owner.runs())
            continue;
        settings.endGroup();
        settings.setValue(QString::fromLatin1(LinkState::ClaimKey),
                          QUrl::fromPercentEncoding(key.toLatin1()));
        settings.setValue(QString::fromLatin1(LinkState::OwnerKey), owner.pid);
        return;
    }
    settings.endGroup();
}

// Removes the claims whose owners have ended: on `only`, or on every path when
// it is empty. With `legacyToo`, a claim under "Path" that no entry backs goes
// as well, whoever its owner: nothing is attached, and the earlier version that
// wrote it clears it in that case too.
void removeEndedClaims(QSettings& settings, const QString& only, bool legacyToo)
{
    const LegacyClaim legacy(settings);

    settings.beginGroup(QString::fromLatin1(LinkState::ClaimsGroup));
    const QStringList keys = settings.childKeys();
    for (const QString& key : keys) {
        if (!only.isEmpty() && QUrl::fromPercentEncoding(key.toLatin1()) != only)
            continue;
        if (!Owner::parse(settings.value(key).toString()).runs())
            settings.remove(key);
    }
    settings.endGroup();

    if (legacy.state != LegacyClaim::None && (only.isEmpty() || legacy.path == only) &&
        (legacy.state != LegacyClaim::Runs || (legacyToo && !legacy.backed))) {
        settings.remove(QString::fromLatin1(LinkState::ClaimKey));
        settings.remove(QString::fromLatin1(LinkState::OwnerKey));
        mirrorRunningClaim(settings);
    }
    settings.sync();
}
} // namespace

bool LinkState::enumerate()
{
    m_paths = m_transport.enumerate();
    if (!m_onlyPath.isEmpty())
        m_paths = m_paths.contains(m_onlyPath) ? QStringList{m_onlyPath} : QStringList();
    if (!m_paths.isEmpty())
        return true;
    // Whatever this instance claimed is gone. Other instances' claims are
    // theirs to release: one may be in the middle of an upgrade whose
    // processor is off the bus for a moment, or on a processor that a
    // --device choice of this instance does not see.
    releaseClaim();
    QSettings settings(claimStore());
    removeEndedClaims(settings, m_onlyPath, m_onlyPath.isEmpty());
    m_linkOpen = false;
    return false;
}

bool LinkState::acceptPath(const QString& path) const
{
    QSettings settings(claimStore());
    if (settings.status() != QSettings::NoError) {
        settings.setValue(QString::fromLatin1(ClaimKey), path);
        return true;
    }
    if (entryOwner(settings, path).runs())
        return false;
    // A claim without an owner counts here, so that an earlier version's claim
    // is passed over; releaseStaleClaim() is what removes it.
    const LegacyClaim legacy(settings);
    return legacy.path != path || legacy.state == LegacyClaim::Ended;
}

bool LinkState::find()
{
    if (!m_currentPath.isEmpty() && acceptPath(m_currentPath))
        return true;
    if (!enumerate())
        return false;
    for (const QString& path : qAsConst(m_paths)) {
        if (acceptPath(path)) {
            m_currentPath = path;
            return true;
        }
    }
    m_currentPath.clear();
    return false;
}

bool LinkState::openCurrentPath()
{
    if (m_currentPath.isEmpty())
        return false;
    if (!m_transport.open(m_currentPath)) {
        if (m_transport.openRefusedBusy() && m_busyPath.isEmpty())
            m_busyPath = m_currentPath;
        return false;
    }
    m_transport.purge();
    m_linkOpen = true;
    QSettings settings(claimStore());
    if (settings.status() == QSettings::NoError) {
        settings.setValue(entryKey(m_currentPath), Owner::self().text());
        settings.setValue(QString::fromLatin1(ClaimKey), m_currentPath);
        settings.setValue(QString::fromLatin1(OwnerKey), qint64(::getpid()));
        settings.sync();
        m_holdsClaim = true;
        m_claimedPath = m_currentPath;
    }
    return true;
}

bool LinkState::connect()
{
    m_failure = ConnectFailure::None;
    m_busyPath.clear();
    if (find() && openCurrentPath())
        return true;
    for (const QString& path : qAsConst(m_paths)) {
        if (!acceptPath(path)) {
            if (m_busyPath.isEmpty())
                m_busyPath = path;
            continue;
        }
        m_currentPath = path;
        if (openCurrentPath())
            return true;
    }
    m_currentPath.clear();
    // A device that another instance claims, or that the transport found held,
    // is there and busy; telling the user "no device" would send them looking for a cable.
    m_failure = m_busyPath.isEmpty() ? ConnectFailure::NoDevice : ConnectFailure::InUse;
    return false;
}

bool LinkState::close()
{
    if (m_transport.isOpen())
        m_transport.close();
    m_connected = false;
    m_linkOpen = false;
    releaseClaim();
    return true;
}

void LinkState::releaseClaim()
{
    if (!m_holdsClaim)
        return;
    m_holdsClaim = false;
    QSettings settings(claimStore());
    // The entry is another instance's once it took the path over (after this
    // one's claim was cleared by an earlier version of the tool): it stays.
    if (entryOwner(settings, m_claimedPath) == Owner::self())
        settings.remove(entryKey(m_claimedPath));
    if (settings.value(QString::fromLatin1(ClaimKey)).toString() == m_claimedPath &&
        settings.value(QString::fromLatin1(OwnerKey)).toLongLong() == qint64(::getpid())) {
        settings.remove(QString::fromLatin1(ClaimKey));
        settings.remove(QString::fromLatin1(OwnerKey));
        mirrorRunningClaim(settings);
    }
    settings.sync();
}

void LinkState::releaseStaleClaim()
{
    // A claim without an owner comes from an earlier version of the tool and
    // cannot be told apart from one left by a crash, so it counts as stale.
    // Keeping it could shut the user out of a free processor with a false
    // "in use" until it is unplugged; removing it costs no safety, since the
    // transport's exclusive open still refuses a second writer.
    QSettings settings(claimStore());
    removeEndedClaims(settings, QString(), false);
}

QString LinkState::versionText() const
{
    std::lock_guard<std::mutex> locker(m_versionLock);
    return m_version;
}

void LinkState::setVersionText(const QString& text)
{
    std::lock_guard<std::mutex> locker(m_versionLock);
    m_version = text;
}

} // namespace vqd
