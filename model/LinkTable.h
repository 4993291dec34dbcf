#pragma once

#include "ImageLayout.h"

#include <array>

namespace vqd {

// Link groups and delay groups that the pages keep beside the image. Outputs
// with equal link group numbers are linked: an edit of one is repeated on the
// others. Delay groups make delay changes move together. Neither is stored in
// the image or sent to the processor.
class LinkTable
{
public:
    LinkTable() { clear(); }

    // Every output in its own group (its channel index), the music channel in
    // group 0, no delay groups. Clearing the link bytes of the image is the
    // caller's part (see OutputConfiguration::clearLinks).
    void clear()
    {
        m_music = 0;
        for (int c = 0; c < layout::OutputCount; ++c) {
            m_outputs[c] = c;
            m_delayGroups[c] = 0;
        }
    }

    int group(int channel) const { return m_outputs[channel]; }
    void setGroup(int channel, int group) { m_outputs[channel] = group; }
    int musicGroup() const { return m_music; }
    void setMusicGroup(int group) { m_music = group; }

    bool linked(int a, int b) const { return a != b && m_outputs[a] == m_outputs[b]; }

    int delayGroup(int channel) const { return m_delayGroups[channel]; }
    void setDelayGroup(int channel, int group) { m_delayGroups[channel] = group; }

private:
    int m_music = 0;
    std::array<int, layout::OutputCount> m_outputs{};
    std::array<int, layout::OutputCount> m_delayGroups{};
};

} // namespace vqd
