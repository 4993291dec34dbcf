/*
 * Draws a slider from a groove pixmap, a lit fill line and a thumb pixmap, and converts between
 * values and positions along one axis. setPixmaps fixes the widget's size and orientation from the
 * groove. thumbCentre and valueAt use the same margin and span in opposite directions, so
 * painting, hit-testing and dragging agree. Presses page or start a drag, keys step, and each
 * change goes through setValue, which clamps, repaints, notifies accessibility and emits
 * valueChanged.
 */
#include "PixmapSlider.h"

#include "AccessibleControls.h"
#include "ScaleFactor.h"
#include "Theme.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vqd {

namespace {
// Size in widget units: a 200×32 pixmap with device pixel ratio 2 gives 100×16, and a null pixmap
// gives an invalid size that callers test.
QSize logicalSize(const QPixmap& p)
{
    return p.isNull() ? QSize() : p.size() / p.devicePixelRatio();
}
} // namespace

PixmapSlider::PixmapSlider(QWidget* parent) : QWidget(parent)
{
    installAccessibleControls();
    // Strong focus lets both Tab and a click give focus, which the keys and the focus groove
    // depend on.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void PixmapSlider::setPictures(const QString& grooveNormal, const QString& grooveFocus, const QString& thumb)
{
    setPixmaps(Theme::pixmap(grooveNormal), Theme::pixmap(grooveFocus), Theme::pixmap(thumb));
}

void PixmapSlider::setPixmaps(const QPixmap& grooveNormal, const QPixmap& grooveFocus, const QPixmap& thumb)
{
    m_groove = grooveNormal;
    // A missing focus groove reuses the normal one, so gaining focus does not drop the groove.
    m_grooveFocus = grooveFocus.isNull() ? grooveNormal : grooveFocus;
    m_thumb = thumb;
    const QSize size = logicalSize(m_groove);
    // A null groove leaves orientation and size as they were; a square groove counts as vertical.
    if (size.isValid()) {
        m_vertical = size.height() >= size.width();
        setFixedSize(size);
    }
    update();
}

QSize PixmapSlider::sizeHint() const
{
    const QSize size = logicalSize(m_groove);
    return size.isValid() ? size : QSize(100, 16);
}

void PixmapSlider::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    // The current value is clamped through setValue, so a range change that moves it still emits
    // valueChanged.
    setValue(std::clamp(m_value, m_minimum, m_maximum));
    update();
}

void PixmapSlider::setValue(int value)
{
    value = std::clamp(value, m_minimum, m_maximum);
    // Setting the same value again is silent: no repaint, accessibility event or signal.
    if (value == m_value)
        return;
    m_value = value;
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(this, m_value);
        QAccessible::updateAccessibility(&changed);
    }
    emit valueChanged(m_value);
}

void PixmapSlider::stepUp()
{
    setValue(m_value + m_step);
}

void PixmapSlider::stepDown()
{
    setValue(m_value - m_step);
}

int PixmapSlider::axisLength() const
{
    return m_vertical ? height() : width();
}

int PixmapSlider::margin() const
{
    const QSize thumb = logicalSize(m_thumb);
    if (!thumb.isValid())
        return 0;
    return (m_vertical ? thumb.height() : thumb.width()) / 2;
}

int PixmapSlider::thumbCentre(int value) const
{
    // The margin is half the thumb's length, so the centre runs from margin to axisLength − margin
    // and the thumb stays inside the groove. Example: width 200, thumb 20 wide, range 0..100,
    // value 50 gives span 180, fraction 0.5 and centre 10 + 90 = 100.
    const int span = axisLength() - 2 * margin();
    const int range = m_maximum - m_minimum;
    const double fraction = range > 0 ? double(value - m_minimum) / range : 0.0;
    const int along = margin() + int(std::lround(fraction * span));
    // Vertical sliders count from the bottom: on a 200-high groove with a 20-high thumb the
    // maximum sits at y 10.
    return m_vertical ? axisLength() - along : along;
}

int PixmapSlider::valueAt(int pos) const
{
    const int span = axisLength() - 2 * margin();
    // A slider no longer than its thumb has no travel and reads as the minimum.
    if (span <= 0)
        return m_minimum;
    int along = m_vertical ? axisLength() - pos : pos;
    // Positions past either end clamp, so a drag beyond the groove holds the minimum or maximum.
    along = std::clamp(along, margin(), margin() + span);
    const double fraction = double(along - margin()) / span;
    return m_minimum + int(std::lround(fraction * (m_maximum - m_minimum)));
}

QRect PixmapSlider::thumbRect() const
{
    QSize thumb = logicalSize(m_thumb);
    if (!thumb.isValid())
        thumb = QSize(0, 0);
    const int centre = thumbCentre(m_value);
    if (m_vertical)
        return QRect((width() - thumb.width()) / 2, centre - thumb.height() / 2, thumb.width(),
                     thumb.height());
    return QRect(centre - thumb.width() / 2, (height() - thumb.height()) / 2, thumb.width(), thumb.height());
}

void PixmapSlider::paintFill(QPainter& painter, const QPoint& at) const
{
    if (m_value <= m_minimum)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The line is at least 2 pixels wide and grows with the scale factor. It runs from the
    // minimum's centre to the thumb's, and `at` shifts it for painters outside the widget's own
    // coordinates.
    painter.setPen(QPen(QColor(0x2c, 0x9a, 0xfe), std::max(2.0, 3.0 * ScaleFactor::value()), Qt::SolidLine,
                        Qt::RoundCap));
    const int from = thumbCentre(m_minimum);
    const int to = thumbCentre(m_value);
    if (m_vertical)
        painter.drawLine(QPointF(at.x() + width() / 2.0, at.y() + from),
                         QPointF(at.x() + width() / 2.0, at.y() + to));
    else
        painter.drawLine(QPointF(at.x() + from, at.y() + height() / 2.0),
                         QPointF(at.x() + to, at.y() + height() / 2.0));
    painter.restore();
}

void PixmapSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap& groove = m_focusLook ? m_grooveFocus : m_groove;
    if (!groove.isNull())
        painter.drawPixmap(0, 0, groove);
    paintFill(painter, QPoint(0, 0));
    if (!m_thumb.isNull())
        painter.drawPixmap(thumbRect().topLeft(), m_thumb);
    if (!isEnabled()) {
        // Dim rather than hide, so a disabled slider still shows its value.
        painter.fillRect(rect(), QColor(16, 21, 27, 140));
    }
}

void PixmapSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // A press on the thumb only starts a drag and leaves the value alone; mouseMoveEvent then
    // follows the pointer.
    if (thumbRect().contains(event->pos())) {
        m_dragging = true;
        emit sliderClicked();
        return;
    }
    // A press beside the thumb pages towards the press.
    const int target = valueAt(axisPos(event->pos()));
    // Paging moves at most one page step: from 50 with page step 10, a press at 80 gives 60 and a
    // press at 55 gives 55.
    if (target > m_value)
        setValue(std::min(target, m_value + m_pageStep));
    else if (target < m_value)
        setValue(std::max(target, m_value - m_pageStep));
}

void PixmapSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    setValue(valueAt(axisPos(event->pos())));
}

void PixmapSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void PixmapSlider::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        stepUp();
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        stepDown();
        break;
    case Qt::Key_PageUp:
        setValue(m_value + m_pageStep);
        break;
    case Qt::Key_PageDown:
        setValue(m_value - m_pageStep);
        break;
    case Qt::Key_Home:
        setValue(m_minimum);
        break;
    case Qt::Key_End:
        setValue(m_maximum);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PixmapSlider::focusInEvent(QFocusEvent* event)
{
    m_focusLook = true;
    update();
    QWidget::focusInEvent(event);
}

void PixmapSlider::focusOutEvent(QFocusEvent* event)
{
    m_focusLook = false;
    // Losing focus also ends a drag, so later moves no longer change the value.
    m_dragging = false;
    update();
    QWidget::focusOutEvent(event);
}

} // namespace vqd
