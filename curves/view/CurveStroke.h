#pragma once

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QVector>
#include <QtGlobal>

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

// What a point function gives for a point that is not known.
inline const QPointF BrokenLineGap{qQNaN(), qQNaN()};

// Appends to `path` the line through point(0) .. point(count - 1), broken
// where a point is BrokenLineGap (a level not measured, say).
template <typename PointAt> void appendBrokenLine(QPainterPath& path, int count, PointAt point)
{
    bool drawing = false;
    for (int i = 0; i < count; ++i) {
        const QPointF at = point(i);
        if (qIsNaN(at.x())) {
            drawing = false;
            continue;
        }
        if (drawing)
            path.lineTo(at);
        else
            path.moveTo(at);
        drawing = true;
    }
}

} // namespace vqd
