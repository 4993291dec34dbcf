#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <functional>

class QPainter;

namespace vqd {

// A part of a picture that changes seldom, drawn once into an image at the
// screen's pixel ratio and blended in on every paint until what it was drawn
// from changes. The caller says what that is with a key: equal keys mean an
// equal picture.
class CachedLayer
{
public:
    using Draw = std::function<void(QPainter&)>;

    // Blends the layer over `area` of the painter's device, first redrawing
    // it with `draw` (in the device's coordinates) when the key, the area or
    // the device's pixel ratio differs from the last drawing.
    void paint(QPainter& painter, const QRect& area, const QByteArray& key, const Draw& draw);
    // Whether the last paint() redrew the layer.
    bool redrawn() const { return m_redrawn; }
    void clear();

private:
    QImage m_image;
    QRect m_area;
    QByteArray m_key;
    bool m_redrawn = false;
};

} // namespace vqd
