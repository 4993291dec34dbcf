#include "AbComparison.h"

#include "ImageLayout.h"
#include "ImageLock.h"
#include "ParameterImage.h"

#include <cstring>

namespace vqd {

namespace {
// The system items the pages edit: bytes 0..31 (sources, master, roles) and
// 40..47 (boot settings). The current preset number and the device
// information are the processor's, not a tuning's.
constexpr int SystemTuningLength = sys::CurrentPreset;
constexpr int BootSettingsAt = sys::CurrentPreset + 8;
constexpr int BootSettingsLength = 8;
constexpr int TuningSize = SystemTuningLength + BootSettingsLength + layout::GroupSize;
} // namespace

AbComparison::AbComparison(ParameterImage& image) : m_image(image) {}

QByteArray AbComparison::capture() const
{
    QByteArray tuning;
    tuning.reserve(TuningSize);
    const ImageLock lock(m_image);
    const auto* system = reinterpret_cast<const char*>(m_image.systemBytes(lock));
    tuning.append(system, SystemTuningLength);
    tuning.append(system + BootSettingsAt, BootSettingsLength);
    tuning.append(reinterpret_cast<const char*>(m_image.groupBytes(lock, 0)), layout::GroupSize);
    return tuning;
}

void AbComparison::put(const QByteArray& tuning)
{
    const ImageLock lock(m_image);
    quint8* system = m_image.systemBytes(lock);
    std::memcpy(system, tuning.constData(), SystemTuningLength);
    std::memcpy(system + BootSettingsAt, tuning.constData() + SystemTuningLength, BootSettingsLength);
    std::memcpy(m_image.groupBytes(lock, 0), tuning.constData() + SystemTuningLength + BootSettingsLength,
                layout::GroupSize);
}

void AbComparison::copyActiveToOther()
{
    m_stored[int(other())] = capture();
}

void AbComparison::switchSides()
{
    const QByteArray now = capture();
    m_stored[int(m_active)] = now;
    if (m_stored[int(other())].isEmpty())
        m_stored[int(other())] = now;
    m_active = other();
    put(m_stored[int(m_active)]);
}

void AbComparison::reset()
{
    m_active = Side::A;
    m_stored[0].clear();
    m_stored[1].clear();
}

} // namespace vqd
