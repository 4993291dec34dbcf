#include "LinkState.h"

#include "Transport.h"

#include <QSettings>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace vqd {

const char* const LinkState::SettingsOrganisation = "NV VQD-R260";
const char* const LinkState::SettingsApplication = "USB";
const char* const LinkState::ClaimKey = "Path";
const char* const LinkState::OwnerKey = "Pid";

namespace {
QSettings claimStore()
{
    return QSettings(QString::fromLatin1(LinkState::SettingsOrganisation),
                     QString::fromLatin1(LinkState::SettingsApplication));
}
// EPERM means the process runs under another user: it still runs.
bool processRuns(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}
} // namespace

bool LinkState::enumerate()
{
    m_paths = m_transport.enumerate();
    if (!m_onlyPath.isEmpty())
        m_paths = m_paths.contains(m_onlyPath) ? QStringList{m_onlyPath} : QStringList();
    if (!m_paths.isEmpty())
        return true;
    // No processor attached: whatever claim is stored was left by an instance
    // that ended without releasing it.
    QSettings settings(claimStore());
    settings.clear();
    settings.sync();
    m_holdsClaim = false;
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
    return settings.value(QString::fromLatin1(ClaimKey)).toString() != path;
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
    // Another instance may have claimed since (after an unplug cleared the store): that claim stays.
    if (settings.value(QString::fromLatin1(ClaimKey)).toString() != m_claimedPath ||
        settings.value(QString::fromLatin1(OwnerKey)).toLongLong() != qint64(::getpid()))
        return;
    settings.remove(QString::fromLatin1(ClaimKey));
    settings.remove(QString::fromLatin1(OwnerKey));
    settings.sync();
}

void LinkState::releaseStaleClaim()
{
    QSettings settings(claimStore());
    if (settings.value(QString::fromLatin1(ClaimKey)).toString().isEmpty())
        return;
    bool recorded = false;
    const qint64 owner = settings.value(QString::fromLatin1(OwnerKey)).toLongLong(&recorded);
    // A claim without an owner comes from an earlier version of the tool and
    // cannot be told apart from one left by a crash, so it counts as stale.
    // Keeping it could shut the user out of a free processor with a false
    // "in use" until it is unplugged; removing it costs no safety, since the
    // transport's exclusive open still refuses a second writer.
    if (recorded && owner > 0 && processRuns(owner))
        return;
    settings.remove(QString::fromLatin1(ClaimKey));
    settings.remove(QString::fromLatin1(OwnerKey));
    settings.sync();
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
