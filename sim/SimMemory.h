#pragma once

#include "ImageLayout.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace vqd {

// The simulated processor's parameter memory: the system record, group 0 (the
// current program) and the six preset slots, in the same byte layout as the
// tool's parameter image. Not thread-safe; SimProcessor guards it.
class SimMemory
{
public:
    static constexpr int Size = layout::SystemSize + layout::GroupCount * layout::GroupSize;

    // The factory image, with `serial` as the serial-number text (system bytes 56..95).
    explicit SimMemory(const QString& serial = QString());

    // Everything back to the factory image; the device information (serial number) stays.
    void factoryReset();

    quint8* system() { return m_bytes.data(); }
    const quint8* system() const { return m_bytes.data(); }
    quint8* group(int group) { return m_bytes.data() + groupOffset(group); }
    const quint8* group(int group) const { return m_bytes.data() + groupOffset(group); }
    quint8* output(int group, int channel) { return this->group(group) + layout::outputBlockOffset(channel); }
    const quint8* output(int group, int channel) const
    {
        return this->group(group) + layout::outputBlockOffset(channel);
    }
    quint8* music(int group) { return this->group(group) + layout::MusicBlockOffset; }
    const quint8* music(int group) const { return this->group(group) + layout::MusicBlockOffset; }

    // The whole memory: system record, then groups 0..6.
    QByteArray bytes() const;
    // Takes a whole memory; false (and no change) when the size is wrong.
    bool setBytes(const QByteArray& bytes);

    // A state file is a short tag followed by the whole memory.
    bool save(const QString& fileName) const;
    bool load(const QString& fileName);

    static constexpr int groupOffset(int group) { return layout::SystemSize + group * layout::GroupSize; }

private:
    void buildFactoryImage();

    std::array<quint8, Size> m_bytes{};
};

} // namespace vqd
