#pragma once

#include <QColor>

namespace vqd {
namespace channelcolours {

constexpr int Count = 12;

// The colour of output c's line, wherever the outputs' lines are drawn
// together (the EQ curve, its line buttons). Twelve hues far apart on the
// dark plot, and apart from the light measurement and amber prediction
// lines, so that no two lines read as one; outside 0..11, output 0's.
QColor line(int c);

} // namespace channelcolours
} // namespace vqd
