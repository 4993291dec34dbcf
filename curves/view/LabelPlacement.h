#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace vqd {
namespace placement {

// Rectangles a label must keep clear of: handles, other labels, the legend.
struct Obstacles
{
    const QRectF* rects = nullptr;
    int count = 0;
};

// Whether a and b come closer than `gap` to each other (touching at exactly
// `gap` is clear).
bool tooClose(const QRectF& a, const QRectF& b, double gap);

// Where a label of `size` beside a handle goes: centred on `preferred` when
// that keeps clear of every obstacle, otherwise below, above, right or left
// of the handle, `gap` away from it, whichever of these comes first clear.
// Each place is first moved into `bounds`. When none is clear, the place
// that covers the least area of the obstacles. The obstacles should hold the
// handle itself, so that the label never hides its own handle either.
QRectF besideHandle(const QRectF& handle, const QPointF& preferred, const QSizeF& size, Obstacles avoid,
                    const QRectF& bounds, double gap);

// Labels that want to stand at `rects` (changed in place) move up or down, as
// little as they must, so that no two of them and none of `avoid` come closer
// than `gap`, all within `bounds` vertically. They are placed from the top
// wish down, each with those above it fixed. A label that finds no clear
// place stays at its wish (moved into `bounds`). At most 32 labels.
void separate(QRectF* rects, int count, Obstacles avoid, const QRectF& bounds, double gap);

} // namespace placement
} // namespace vqd
