#pragma once

#include <QPolygonF>

namespace vqd {

// Replaces `points` with a cardinal spline through the n points (xs[i], ys[i]),
// open at both ends, as a polyline with two segments between neighbouring
// points: the points themselves and the spline's midpoints between them.
// Tension 0.5 makes the tangent at a point half the chord of its neighbours.
void buildCardinalSpline(QPolygonF& points, const float* xs, const float* ys, int n, double tension = 0.5);

} // namespace vqd
