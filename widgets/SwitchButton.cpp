/*
 * Draws a two-segment switch: a rounded track whose selected half is filled, with each half
 * labelled by text picked from the style. Every user choice, whether a left click on a half, the
 * Left/Right/Space keys or the two public slots, goes through select(), which stores the value,
 * reports it to accessibility tools and emits changeType. setValue() also reports the value but
 * never emits. m_value picks which of the two segment rectangles paintEvent fills, and m_hover,
 * set by mouse moves and reset on leave, whitens the label under the pointer.
 */
#include "SwitchButton.h"

#include "AccessibleControls.h"
#include "ScaleFactor.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vqd {

// Mouse tracking delivers moves with no button held, so the hovered half updates as the pointer
// passes. StrongFocus lets both Tab and a click give the switch the keys.
SwitchButton::SwitchButton(QWidget* parent) : QWidget(parent)
{
    installAccessibleControls();
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void SwitchButton::setStyle(Style style)
{
    m_style = style;
    update();
}

QString SwitchButton::segmentText(int segment) const
{
    if (m_style == RecallStore)
        return segment == 0 ? tr("调用") : tr("保存");
    return segment == 0 ? tr("被动输入") : tr("主动输入");
}

void SwitchButton::setValue(int value)
{
    // Any non-zero value becomes 1, so m_value stays a valid index into the two segments;
    // setValue(5) selects the right half.
    m_value = value == 0 ? 0 : 1;
    announce();
    update();
}

void SwitchButton::select(int value)
{
    // No mapping is done here; every caller shown passes 0 or 1.
    m_value = value;
    announce();
    emit changeType(m_value);
    update();
}

void SwitchButton::announce()
{
    // When no assistive tool is listening, no event is built.
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent changed(this, segmentText(m_value));
    QAccessible::updateAccessibility(&changed);
}

void SwitchButton::Slot_PGCall_func()
{
    select(0);
}

void SwitchButton::Slot_PGSave_func()
{
    select(1);
}

QSize SwitchButton::sizeHint() const
{
    return m_style == RecallStore ? QSize(ScaleFactor::px(138), ScaleFactor::px(30))
                                  : QSize(ScaleFactor::px(167), ScaleFactor::px(22));
}

void SwitchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The rectangle is inset by half a pixel so the 1-pixel outline is not cut at the widget edge.
    // A radius of half the height makes both ends fully round; a 30 px tall widget gives a radius
    // of 14.5.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = outline.height() / 2;
    QPainterPath track;
    track.addRoundedRect(outline, radius, radius);
    painter.setPen(QPen(QColor("#435a6a"), 1));
    painter.setBrush(m_style == InputMode ? QColor("#25303c") : QColor("#1e262f"));
    painter.drawPath(track);

    const qreal half = outline.width() / 2;
    const QRectF segments[2] = {QRectF(outline.left(), outline.top(), half, outline.height()),
                                QRectF(outline.left() + half, outline.top(), half, outline.height())};
    // The selected half is the track clipped to that half, so its outer end stays round.
    painter.save();
    painter.setClipRect(segments[m_value]);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? QColor("#2c9afe") : QColor("#3b4651"));
    painter.drawPath(track);
    painter.restore();

    painter.setFont(font());
    for (int s = 0; s < 2; ++s) {
        // The selected half and the hovered half get white text, and the other half gets grey.
        QColor text =
            s == m_value ? QColor("#ffffff") : (s == m_hover ? QColor("#ffffff") : QColor("#c3c3c3"));
        if (!isEnabled())
            text.setAlphaF(0.5);
        painter.setPen(text);
        painter.drawText(segments[s], Qt::AlignCenter, segmentText(s));
    }
    // Only a keyboard user needs to see where the keys go.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(QColor("#9fd0ff"), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(track);
    }
}

void SwitchButton::keyPressEvent(QKeyEvent* event)
{
    // The keys choose a segment; choosing the one already selected is no choice.
    int wanted = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        wanted = 0;
        break;
    case Qt::Key_Right:
        wanted = 1;
        break;
    case Qt::Key_Space:
        // Space flips the value: 0 becomes 1 and 1 becomes 0.
        wanted = 1 - m_value;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Skipping a repeat choice keeps changeType from firing for a value that did not change.
    if (wanted != m_value)
        select(wanted);
    event->accept();
}

void SwitchButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Integer midpoint: at width 138, x below 69 selects segment 0 and x of 69 or more selects
    // segment 1.
    if (event->pos().x() < width() / 2)
        Slot_PGCall_func();
    else
        Slot_PGSave_func();
}

void SwitchButton::mouseMoveEvent(QMouseEvent* event)
{
    // Repaints only when the pointer crosses the midpoint, not on every move.
    const int hover = event->pos().x() < width() / 2 ? 0 : 1;
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
}

void SwitchButton::leaveEvent(QEvent* event)
{
    // -1 matches neither segment, so no label keeps the hover colour once the pointer is gone.
    m_hover = -1;
    update();
    QWidget::leaveEvent(event);
}

void SwitchButton::changeEvent(QEvent* event)
{
    // segmentText() calls tr() at paint time, so a repaint is enough to show the new language.
    if (event->type() == QEvent::LanguageChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace vqd
