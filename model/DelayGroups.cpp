/*
 * Moves grouped delays together. setDelay clamps the requested delay and shifts every other member
 * of the channel's delay group by the same difference. It then reports which outputs moved.
 */
#include "DelayGroups.h"

#include "ImageLock.h"
#include "LinkTable.h"
#include "ParameterImage.h"
#include "ValueScales.h"

#include <algorithm>

namespace vqd {
namespace delaygroups {

bool grouped(const LinkTable& links, int channel, int other)
{
    const int group = links.delayGroup(channel);
    // Group 0 means no group, so two ungrouped outputs never count as grouped with each other.
    return other != channel && group != NoGroup && links.delayGroup(other) == group;
}

Move setDelay(ParameterImage& image, int channel, int samples)
{
    Move move;
    const int wanted = std::clamp(samples, 0, scales::MaxDelay);
    // One lock over the whole move: the link never sends a group half moved.
    const ImageLock lock(image);
    const int old = image.output(channel).delay();
    if (wanted == old)
        return move;
    move.difference = wanted - old;
    image.output(channel).setDelay(wanted);
    for (int c = 0; c < layout::OutputCount; ++c) {
        if (!grouped(image.links(), channel, c))
            continue;
        const OutputBlock member = image.output(c);
        // Each member is clamped on its own. For example, a member at 40 moved by -100 stops at 0.
        member.setDelay(std::clamp(member.delay() + move.difference, 0, scales::MaxDelay));
        move.members.append(c);
    }
    return move;
}

} // namespace delaygroups
} // namespace vqd
