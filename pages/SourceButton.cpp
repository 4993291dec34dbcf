/*
 * Draws one checkable source tile as a rounded frame with the tile's picture set on top. The fill,
 * border colour and border width follow the hover, checked and greyed states. The picture is drawn
 * at pictureOpacity() and shown as active only while the tile is checked and not greyed.
 */
#include "SourceButton.h"

#include "ScaleFactor.h"

#include <QPainter>

namespace vqd {

SourceButton::SourceButton(int code, const QString& pictureBase, QWidget* parent)
    : PictureButton(parent), m_code(code)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setPictureSet(pictureBase);
}

void SourceButton::setGreyed(bool greyed)
{
    // An unchanged state returns early, so repeated calls cause no repaint.
    if (m_greyed == greyed)
        return;
    m_greyed = greyed;
    update();
}

void SourceButton::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    QColor fill("#1e262f");
    QColor border(m_hover ? "#4f6a85" : "#2f3a46");
    qreal borderWidth = 1;
    if (isChecked()) {
        fill = QColor(m_greyed ? "#171d24" : "#1a2d3f");
        border = QColor(m_greyed ? "#3b444f" : "#2c9afe");
        borderWidth = 2;
    }
    const qreal pen = borderWidth * ScaleFactor::value();
    // The stroke is centred on the path, so the rectangle is inset by half the pen to keep the
    // whole border inside the widget. For example, a 2 px border at scale 1.5 gives a 3 px pen and
    // a 1.5 px inset on each side.
    const QRectF tile = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    const qreal radius = 8 * ScaleFactor::value();
    painter.setPen(QPen(border, pen));
    painter.setBrush(fill);
    painter.drawRoundedRect(tile, radius, radius);

    painter.setOpacity(pictureOpacity());
    // A checked but greyed tile keeps the plain picture, so it does not look like an active
    // choice.
    m_pictures.paint(painter, rect(), isChecked() && !m_greyed, m_hover, false);
}

} // namespace vqd
