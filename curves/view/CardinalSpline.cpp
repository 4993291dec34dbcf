#include "CardinalSpline.h"

namespace vqd {

void buildCardinalSpline(QPolygonF& points, const float* xs, const float* ys, int n, double tension)
{
    points.resize(0); // keeps its storage, so a redraw allocates nothing
    if (n <= 0)
        return;
    points.reserve(2 * n - 1);
    points.append(QPointF(double(xs[0]), double(ys[0])));
    // The ends take the one-sided chord, so the curve is not pulled past them.
    const auto tangent = [&](const float* v, int i) {
        const int before = i > 0 ? i - 1 : i;
        const int after = i < n - 1 ? i + 1 : i;
        return tension * (double(v[after]) - double(v[before]));
    };
    for (int i = 0; i + 1 < n; ++i) {
        // The Hermite segment between points i and i+1, at its middle.
        const double mx =
            0.5 * (double(xs[i]) + double(xs[i + 1])) + 0.125 * (tangent(xs, i) - tangent(xs, i + 1));
        const double my =
            0.5 * (double(ys[i]) + double(ys[i + 1])) + 0.125 * (tangent(ys, i) - tangent(ys, i + 1));
        points.append(QPointF(mx, my));
        points.append(QPointF(double(xs[i + 1]), double(ys[i + 1])));
    }
}

} // namespace vqd
