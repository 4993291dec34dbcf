#pragma once

#include <QVector>

namespace vqd {

class LinkTable;
class ParameterImage;

// Delays that move together. Outputs that share a delay group (1..6, or a
// dissolved group of their own) keep their time offsets while one of them is
// moved, until a member reaches an end of the range.
namespace delaygroups {

constexpr int NoGroup = 0;
constexpr int GroupCount = 6;

// True when `other` is not `channel` and both are in the same group (never group 0).
bool grouped(const LinkTable& links, int channel, int other);

struct Move
{
    int difference = 0;   // new delay - old delay of the channel
    QVector<int> members; // the other outputs that moved with it
};

// Stores `samples` (clamped to the delay range) as the delay of output
// `channel` and moves every other member of its group by the same amount,
// each clamped on its own: a member that hits 0 or the maximum stays there
// and loses its offset. An unchanged delay moves nothing.
Move setDelay(ParameterImage& image, int channel, int samples);

} // namespace delaygroups
} // namespace vqd
