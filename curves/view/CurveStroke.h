#pragma once

#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

class QPainter;

namespace vqd {

// Strokes a dense polyline with the painter's pen (flat caps) as separate
// segments, leaving out those wholly outside `visible`.
//
// Why not drawPath: Qt takes a wide antialiased path through its general
// stroker and the coverage rasteriser, about three times the cost of the same
// segments through its line rasteriser, and twelve curves must repaint within
// a frame. The curve's points lie a few pixels apart and turn little between
// segments, so the joins need no filling. `segments` is reused storage.
void strokePolyline(QPainter& painter, const QPolygonF& points, const QRectF& visible,
                    QVector<QLineF>& segments);

} // namespace vqd
