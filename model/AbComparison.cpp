/*
 * Keeps the two tunings of an A/B comparison as packed byte arrays. capture() appends the image's
 * tuning system ranges and then group 0, under the image lock, and put() copies such an array back
 * in that same order. switchSides() stores the working copy under the active side before loading
 * the other, so edits made since the last switch are kept.
 */
#include "AbComparison.h"

#include "ImageLayout.h"
#include "ImageLock.h"
#include "ParameterImage.h"

#include <cstring>

namespace vqd {

AbComparison::AbComparison(ParameterImage& image) : m_image(image) {}

QByteArray AbComparison::capture() const
{
    QByteArray tuning;
    const ImageLock lock(m_image);
    const auto* system = reinterpret_cast<const char*>(m_image.systemBytes(lock));
    for (const sys::ByteRange& range : sys::TuningBytes)
        tuning.append(system + range.from, range.length);
    tuning.append(reinterpret_cast<const char*>(m_image.groupBytes(lock, 0)), layout::GroupSize);
    return tuning;
}

void AbComparison::put(const QByteArray& tuning)
{
    const ImageLock lock(m_image);
    quint8* system = m_image.systemBytes(lock);
    const char* from = tuning.constData();
    // The array must come from capture(): the bytes are taken back in its order and with its
    // lengths.
    for (const sys::ByteRange& range : sys::TuningBytes) {
        std::memcpy(system + range.from, from, size_t(range.length));
        from += range.length;
    }
    std::memcpy(m_image.groupBytes(lock, 0), from, layout::GroupSize);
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
