/*
 * Moves label rectangles so they keep clear of obstacle rectangles. besideHandle tries up to five
 * fixed places around a handle: it clamps each into the bounds with within and scores it with
 * coveredArea, which rests on tooClose. separate goes through the labels from the highest wish
 * down; each label collects the obstacles and already placed labels that share its horizontal
 * extent, then takes its wish or the nearest clear top just above or below one of them. Labels
 * placed earlier stay fixed, so later labels work around them.
 */
#include "LabelPlacement.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace vqd {
namespace placement {

namespace {
// Places computed as "an edge plus the gap" must not fail the check by a rounding error.
constexpr double Slack = 1e-6;
// Sizes the stack arrays in separate; separate cuts count to this, so labels past the 32nd are
// left as they were.
constexpr int MaxLabels = 32;

// Each axis is clamped to the bounds. For example, with bounds 0..100 and a rect 30 wide at left
// 90, min(90, 70) then max(0, 70) gives left 70.
QRectF within(QRectF r, const QRectF& bounds)
{
    // Wider or taller than the bounds: aligned to their left or top edge.
    r.moveLeft(std::max(bounds.left(), std::min(r.left(), bounds.right() - r.width())));
    r.moveTop(std::max(bounds.top(), std::min(r.top(), bounds.bottom() - r.height())));
    return r;
}

// Each obstacle that is too close adds at least Slack, so the result is exactly 0 only when no
// obstacle is too close.
double coveredArea(const QRectF& r, Obstacles avoid, double gap)
{
    double area = 0.0;
    for (int i = 0; i < avoid.count; ++i) {
        const QRectF& o = avoid.rects[i];
        if (!tooClose(r, o, gap))
            continue;
        const QRectF common = r.intersected(o.adjusted(-gap, -gap, gap, gap));
        // Closer than the gap without overlapping still counts a little.
        area += std::max(common.width() * common.height(), Slack);
    }
    return area;
}

// Slack makes a distance of exactly gap count as apart. For example, a.right 10, b.left 12 and gap
// 2 give 12 < 12 - 1e-6, which is false.
bool sideBySide(const QRectF& a, const QRectF& b, double gap)
{
    return a.left() < b.right() + gap - Slack && b.left() < a.right() + gap - Slack;
}
} // namespace

bool tooClose(const QRectF& a, const QRectF& b, double gap)
{
    return sideBySide(a, b, gap) && a.top() < b.bottom() + gap - Slack && b.top() < a.bottom() + gap - Slack;
}

// Ties in covered area keep the earlier place, because the comparison is strict.
QRectF besideHandle(const QRectF& handle, const QPointF& preferred, const QSizeF& size, Obstacles avoid,
                    const QRectF& bounds, double gap)
{
    const QPointF centre = handle.center();
    const double w = size.width();
    const double h = size.height();
    const QRectF places[] = {
        QRectF(preferred.x() - w / 2, preferred.y() - h / 2, w, h),
        QRectF(centre.x() - w / 2, handle.bottom() + gap, w, h),   // below
        QRectF(centre.x() - w / 2, handle.top() - gap - h, w, h),  // above
        QRectF(handle.right() + gap, centre.y() - h / 2, w, h),    // right
        QRectF(handle.left() - gap - w, centre.y() - h / 2, w, h), // left
    };
    QRectF best;
    double bestArea = 0.0;
    for (const QRectF& place : places) {
        const QRectF r = within(place, bounds);
        // With gap 0 an obstacle counts only where it overlaps; the gap shows only in how far the
        // four places sit from the handle.
        const double area = coveredArea(r, avoid, 0.0);
        if (area == 0.0)
            return r;
        if (best.isNull() || area < bestArea) {
            best = r;
            bestArea = area;
        }
    }
    return best;
}

void separate(QRectF* rects, int count, Obstacles avoid, const QRectF& bounds, double gap)
{
    count = std::min(count, MaxLabels);
    // From the top wish down, by insertion: a library sort could allocate.
    QVarLengthArray<int, MaxLabels> order;
    for (int i = 0; i < count; ++i) {
        int at = order.size();
        order.append(i);
        while (at > 0 && rects[order[at - 1]].top() > rects[i].top()) {
            order[at] = order[at - 1];
            --at;
        }
        order[at] = i;
    }

    // Holds the matching obstacles and earlier labels; up to this many entries stay on the stack.
    QVarLengthArray<QRectF, 2 * MaxLabels + 64> near;
    for (int k = 0; k < count; ++k) {
        QRectF& label = rects[order[k]];
        label = within(label, bounds);
        // The wish is taken after clamping, so the search centres on a top that lies inside the
        // bounds.
        const double wish = label.top();
        const double h = label.height();

        // Only what stands beside the label, left to right, can be in its way.
        near.clear();
        for (int i = 0; i < avoid.count; ++i)
            if (sideBySide(label, avoid.rects[i], gap))
                near.append(avoid.rects[i]);
        for (int j = 0; j < k; ++j)
            if (sideBySide(label, rects[order[j]], gap))
                near.append(rects[order[j]]);

        // A top is clear when the label stays within the bounds vertically and keeps gap from
        // every nearby rect.
        const auto clearAt = [&](double top) {
            if (top < bounds.top() - Slack || top + h > bounds.bottom() + Slack)
                return false;
            const QRectF r(label.left(), top, label.width(), h);
            for (const QRectF& other : near)
                if (tooClose(r, other, gap))
                    return false;
            return true;
        };
        if (clearAt(wish))
            continue;
        double bestTop = wish;
        double bestDistance = -1.0;
        for (const QRectF& other : near) {
            // For example, with wish 50, h 10, gap 2 and a near rect spanning 45..58, the
            // candidates are 33 (distance 17) and 60 (distance 10), so 60 wins if it is clear. If
            // no candidate is clear, bestTop stays at the wish.
            for (const double top : {other.top() - gap - h, other.bottom() + gap}) {
                const double distance = std::abs(top - wish);
                if ((bestDistance < 0 || distance < bestDistance) && clearAt(top)) {
                    bestTop = top;
                    bestDistance = distance;
                }
            }
        }
        label.moveTop(bestTop);
    }
}

} // namespace placement
} // namespace vqd
