/*
 * Holds the simulated processor's whole parameter memory as one byte array with the tool's layout.
 * Construction and factoryReset() build the factory image from simfactory; the serial is written
 * into the device information, which a reset keeps. bytes() and setBytes() copy the memory as a
 * whole, and save() and load() wrap it in a tagged state file.
 */
#include "SimMemory.h"

#include "SimFactoryMemory.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>

namespace vqd {

namespace {
const QByteArray StateTag = QByteArrayLiteral("VQD-SIM-STATE-1\n");
}

SimMemory::SimMemory(const QString& serial)
{
    buildFactoryImage();
    // At most SerialNumberLength - 1 bytes are copied, so the field's last byte keeps its zero
    // from the zero-initialised array and ends the text; characters outside Latin-1 become "?".
    const QByteArray text = serial.toLatin1().left(sys::SerialNumberLength - 1);
    std::memcpy(system() + sys::SerialNumber, text.constData(), size_t(text.size()));
}

void SimMemory::buildFactoryImage()
{
    simfactory::writeSystemItems(system());
    simfactory::writeGroup(group(0));
    // The slots hold the factory program under an empty name: an empty name marks an empty slot.
    for (int g = 1; g < layout::GroupCount; ++g) {
        std::memcpy(group(g), group(0), layout::GroupSize);
        std::memset(group(g), 0, layout::NameFieldSize);
    }
}

void SimMemory::factoryReset()
{
    quint8 info[layout::SystemSize - sys::DeviceInfo];
    std::memcpy(info, system() + sys::DeviceInfo, sizeof info);
    // Zeroing first means buildFactoryImage() starts from the same all-zero memory as in
    // construction.
    m_bytes.fill(0);
    buildFactoryImage();
    std::memcpy(system() + sys::DeviceInfo, info, sizeof info);
}

QByteArray SimMemory::bytes() const
{
    return QByteArray(reinterpret_cast<const char*>(m_bytes.data()), Size);
}

bool SimMemory::setBytes(const QByteArray& bytes)
{
    if (bytes.size() != Size)
        return false;
    std::memcpy(m_bytes.data(), bytes.constData(), Size);
    return true;
}

bool SimMemory::save(const QString& fileName) const
{
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old state file whole.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(StateTag);
    file.write(bytes());
    return file.commit();
}

bool SimMemory::load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    // A file without the tag, or with the tag but the wrong length, leaves the memory unchanged.
    if (!content.startsWith(StateTag))
        return false;
    return setBytes(content.mid(StateTag.size()));
}

} // namespace vqd
