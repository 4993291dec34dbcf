/*
 * Paints a push button with no frame: a scaled dot and the text, in one of four colours chosen by
 * checked and hover state, faded when disabled. The size hint measures the text at the designed
 * pixel size, so setTextSize updates the geometry. Enter and leave track hover and also emit
 * signals of their own.
 */
#include "LineButton.h"

#include "AccessibleControls.h"
#include "ScaleFactor.h"

#include <QPainter>

namespace vqd {

LineButton::LineButton(QWidget* parent) : QPushButton(parent)
{
    installAccessibleControls();
    setCursor(Qt::PointingHandCursor);
}

LineButton::LineButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    installAccessibleControls();
    setCursor(Qt::PointingHandCursor);
}

void LineButton::setTextSize(int designedPixels)
{
    m_textSize = designedPixels;
    updateGeometry();
    update();
}

void LineButton::setColors(const QColor& normal, const QColor& hover, const QColor& checked,
                           const QColor& checkedHover)
{
    m_colors[0] = normal;
    m_colors[1] = hover;
    m_colors[2] = checked;
    m_colors[3] = checkedHover;
    update();
}

QColor LineButton::currentColor() const
{
    // Checked adds 2 and hover adds 1: checked and hovered gives 3, the checkedHover colour, and
    // neither gives 0, the normal colour.
    return m_colors[(isChecked() ? 2 : 0) + (m_hover ? 1 : 0)];
}

QFont LineButton::textFont() const
{
    QFont f = font();
    // Kept at 1 or more, so a small scale never yields a pixel size of 0.
    f.setPixelSize(std::max(1, ScaleFactor::px(m_textSize)));
    return f;
}

QSize LineButton::sizeHint() const
{
    const QFontMetrics metrics(textFont());
    const int dot = ScaleFactor::px(8);
    // The width is dot, gap, text and a margin; the height is the taller of text and dot, plus a
    // margin.
    return QSize(dot + ScaleFactor::px(8) + metrics.horizontalAdvance(text()) + ScaleFactor::px(4),
                 std::max(metrics.height(), dot) + ScaleFactor::px(4));
}

void LineButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color = currentColor();
    if (!isEnabled())
        color.setAlphaF(0.4);
    const qreal dot = 8 * ScaleFactor::value();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The dot sits 1 pixel from the left edge, centred vertically; the text starts after the same
    // px(8) gap the size hint counts.
    painter.drawEllipse(QRectF(1, (height() - dot) / 2.0, dot, dot));
    painter.setPen(color);
    painter.setFont(textFont());
    const int textLeft = int(dot) + ScaleFactor::px(8);
    painter.drawText(rect().adjusted(textLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void LineButton::enterEvent(QEvent* event)
{
    // A disabled button takes no hover look, but leaving always clears it.
    if (isEnabled()) {
        m_hover = true;
        update();
    }
    QPushButton::enterEvent(event);
    emit mouseEntered();
}

void LineButton::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QPushButton::leaveEvent(event);
    emit mouseLeaved();
}

} // namespace vqd
