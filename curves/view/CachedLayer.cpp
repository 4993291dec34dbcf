/*
 * Keeps one rendered image per layer and redraws it only when the area, the caller's key or the
 * device pixel ratio changes; clear() makes the next paint redraw.
 */
#include "CachedLayer.h"

#include <QPaintDevice>
#include <QPainter>

namespace vqd {

void CachedLayer::paint(QPainter& painter, const QRect& area, const QByteArray& key, const Draw& draw)
{
    // Reset first, so redrawn() is false after a paint with an empty area as well.
    m_redrawn = false;
    if (area.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A null image, as on the first paint or after clear(), also forces a redraw.
    if (m_image.isNull() || area != m_area || key != m_key ||
        !qFuzzyCompare(m_image.devicePixelRatioF(), ratio)) {
        m_image = QImage((QSizeF(area.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(ratio);
        m_image.fill(Qt::transparent);
        QPainter layer(&m_image);
        layer.translate(-area.topLeft());
        draw(layer);
        m_area = area;
        m_key = key;
        m_redrawn = true;
    }
    painter.drawImage(area.topLeft(), m_image);
}

void CachedLayer::clear()
{
    m_image = QImage();
    m_key.clear();
}

} // namespace vqd
