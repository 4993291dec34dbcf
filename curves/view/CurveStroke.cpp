#include "CurveStroke.h"

#include <QPainter>

#include <cmath>

namespace vqd {

namespace {
// How far a point may lie off the straight segment that replaces it.
constexpr qreal Tolerance = 0.25; // pixels
constexpr int LongestRun = 48;    // points merged into one segment at most

// Whether every point strictly between first and last lies on the chord.
bool straight(const QPolygonF& points, int first, int last)
{
    const QPointF chord = points[last] - points[first];
    const qreal length = std::hypot(chord.x(), chord.y());
    if (length == 0)
        return false;
    for (int j = first + 1; j < last; ++j) {
        const QPointF d = points[j] - points[first];
        if (std::abs(d.x() * chord.y() - d.y() * chord.x()) > Tolerance * length)
            return false;
    }
    return true;
}

bool outside(const QLineF& line, const QRectF& visible)
{
    return (line.y1() < visible.top() && line.y2() < visible.top()) ||
           (line.y1() > visible.bottom() && line.y2() > visible.bottom());
}
} // namespace

void strokePolyline(QPainter& painter, const QPolygonF& points, const QRectF& visible,
                    QVector<QLineF>& segments)
{
    segments.resize(0);
    // Where the curve runs straight, fewer and longer segments cost less.
    int first = 0;
    for (int last = 2; last <= points.size(); ++last) {
        if (last < points.size() && last - first < LongestRun && straight(points, first, last))
            continue;
        const QLineF line(points[first], points[last - 1]);
        if (!outside(line, visible))
            segments.append(line);
        first = last - 1;
    }
    painter.drawLines(segments);
}

} // namespace vqd
