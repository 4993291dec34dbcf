#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace vqd {

// Straight lines that cover whole device pixels, so grid lines stay sharp
// under antialiasing at any scale factor and device pixel ratio.
class PixelSnap
{
public:
    explicit PixelSnap(qreal devicePixelRatio) : m_dpr(devicePixelRatio > 0 ? devicePixelRatio : 1.0) {}

    // A line `logical` pixels wide, rounded to whole device pixels.
    int devicePixels(qreal logical) const { return std::max(1, int(std::lround(logical * m_dpr))); }
    qreal width(int devicePixels) const { return devicePixels / m_dpr; }
    // Where to centre a line of `devicePixels` whose edge is at or before v.
    qreal centre(qreal v, int devicePixels) const
    {
        return (std::floor(v * m_dpr) + devicePixels / 2.0) / m_dpr;
    }

private:
    qreal m_dpr;
};

} // namespace vqd
