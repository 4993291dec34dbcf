/*
 * Keeps a cached lock state and password in step with the per-output lock markers and the password
 * stored in the parameter image. lock(), unlock() and clearData() first write the image under an
 * ImageLock, then update the cached state once that lock is released. refreshFromImage() rebuilds
 * the cache from the image alone. lockedChanged() is emitted only when the cached state actually
 * flips.
 */
#include "DataLock.h"

#include "ImageLock.h"
#include "OutputSelection.h"
#include "ParameterImage.h"
#include "PendingOperations.h"

namespace vqd {

DataLock::DataLock(ParameterImage& image, QObject* parent) : QObject(parent), m_image(image) {}

bool DataLock::matches(const QByteArray& password) const
{
    return password.size() == PasswordLength && password == m_password;
}

bool DataLock::isValidPassword(const QByteArray& password)
{
    if (password.size() != PasswordLength)
        return false;
    for (char ch : password)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')))
            return false;
    return true;
}

void DataLock::setLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    emit lockedChanged(locked);
}

void DataLock::lock(const QByteArray& password)
{
    if (!isValidPassword(password))
        return;
    {
        const ImageLock lock(m_image);
        for (int c = 0; c < layout::OutputCount; ++c)
            m_image.output(c).setLockMarker(true);
        // Only output 0 carries the password; refreshFromImage() and clearData() read it back from
        // there.
        m_image.output(0).setPassword(password);
    }
    // The cache and the signal come after the ImageLock scope has ended, so lockedChanged() is
    // emitted with the image released.
    m_password = password;
    setLocked(true);
}

bool DataLock::unlock(const QByteArray& password)
{
    // A wrong password, or an unlock while already unlocked, returns false before the image is
    // touched.
    if (!m_locked || !matches(password))
        return false;
    {
        const ImageLock lock(m_image);
        for (int c = 0; c < layout::OutputCount; ++c)
            m_image.output(c).setLockMarker(false);
    }
    setLocked(false);
    return true;
}

void DataLock::clearData(OutputSelection& selection, PendingOperations& pending, bool connected)
{
    if (connected)
        pending.presetTransferHold = true;
    {
        const ImageLock lock(m_image);
        for (int c = 0; c < layout::OutputCount; ++c) {
            m_image.resetOutput(c);
            selection.configuration().applyRoleGain(c);
        }
        for (int c = 0; c < layout::OutputCount; ++c)
            m_image.applyRoleDefaults(c);
        // Nothing left to find for change detection: the outputs go as one transfer.
        m_image.commitGroup0();
    }
    selection.resetEqPage();
    // The password is re-read from the reset image rather than cleared, so matches() compares
    // against whatever the reset leaves in output 0.
    m_password = m_image.output(0).password();
    setLocked(false);
    if (connected)
        pending.singlePresetDownload = true;
}

void DataLock::refreshFromImage()
{
    bool locked = false;
    for (int c = 0; c < layout::OutputCount; ++c)
        locked = locked || m_image.output(c).lockMarker();
    m_password = m_image.output(0).password();
    if (locked == m_locked)
        return;
    m_locked = locked;
    emit lockedChanged(locked);
}

} // namespace vqd
