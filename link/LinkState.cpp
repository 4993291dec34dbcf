#include "LinkState.h"

#include "Transport.h"

#include <QSettings>

namespace vqd {

const char* const LinkState::SettingsOrganisation = "NV VQD-R260";
const char* const LinkState::SettingsApplication = "USB";
const char* const LinkState::ClaimKey = "Path";

namespace {
QSettings claimStore()
{
    return QSettings(QString::fromLatin1(LinkState::SettingsOrganisation),
                     QString::fromLatin1(LinkState::SettingsApplication));
}
} // namespace

bool LinkState::enumerate()
{
    m_paths = m_transport.enumerate();
    if (!m_paths.isEmpty())
        return true;
    // No processor attached: whatever claim is stored was left by an instance
    // that ended without releasing it.
    QSettings settings(claimStore());
    settings.clear();
    settings.sync();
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
    if (m_currentPath.isEmpty() || !m_transport.open(m_currentPath))
        return false;
    m_transport.purge();
    m_linkOpen = true;
    QSettings settings(claimStore());
    if (settings.status() == QSettings::NoError) {
        settings.setValue(QString::fromLatin1(ClaimKey), m_currentPath);
        settings.sync();
    }
    return true;
}

bool LinkState::connect()
{
    if (find() && openCurrentPath())
        return true;
    for (const QString& path : qAsConst(m_paths)) {
        if (!acceptPath(path))
            continue;
        m_currentPath = path;
        if (openCurrentPath())
            return true;
    }
    m_currentPath.clear();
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
    QSettings settings(claimStore());
    if (!settings.value(QString::fromLatin1(ClaimKey)).toString().isEmpty()) {
        settings.remove(QString::fromLatin1(ClaimKey));
        settings.sync();
    }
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
