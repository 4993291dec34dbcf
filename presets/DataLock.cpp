#include "DataLock.h"

#include "ParameterImage.h"

namespace vqd {

DataLock::DataLock(ParameterImage& image, QObject* parent) : QObject(parent), m_image(image) {}

bool DataLock::matches(const QByteArray& password) const
{
    return password.size() == PasswordLength && password == m_password;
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
