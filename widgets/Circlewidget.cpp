/*
 * Draws a ring that grows one pixel per timer tick from a small scaled start radius to half the
 * widget's width, then starts over, fading as it widens, with an optional bold caption at its
 * centre. The timer runs while the widget is shown and stops when it is hidden. The caption and
 * the fixed-frequency flag together pick the cursor. A left press emits clicked but stays
 * unaccepted, so the parent also receives it.
 */
#include "Circlewidget.h"

#include "ScaleFactor.h"

#include <QMouseEvent>
#include <QPainter>

namespace vqd {

Circlewidget::Circlewidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer.setInterval(frameMs);
    connect(&m_timer, &QTimer::timeout, this, &Circlewidget::nextAnimationFrame);
    m_ring = startRadius();
    updateCursor();
}

int Circlewidget::startRadius() const
{
    return ScaleFactor::px(5);
}

void Circlewidget::setCaption(const QString& caption)
{
    m_caption = caption;
    updateCursor();
    update();
}

void Circlewidget::setFrequencyFixed(bool fixed)
{
    m_frequencyFixed = fixed;
    updateCursor();
}

void Circlewidget::updateCursor()
{
    bool isBand = false;
    const int band = m_caption.toInt(&isBand);
    // Only a caption that parses as an integer from 1 to 31 counts as a band: "12" gets the
    // vertical cursor when frequencies are fixed and the all-directions cursor otherwise, while
    // "0", "32" or an empty caption gets the horizontal cursor.
    isBand = isBand && band >= 1 && band <= 31;
    if (!isBand)
        setCursor(Qt::SizeHorCursor);
    else if (m_frequencyFixed)
        setCursor(Qt::SizeVerCursor);
    else
        setCursor(Qt::SizeAllCursor);
}

void Circlewidget::startAnimation()
{
    m_ring = startRadius();
    m_timer.start();
}

void Circlewidget::nextAnimationFrame()
{
    // With no size there is no ring to grow, so the ticking stops; only startAnimation, as on the
    // next show, restarts it.
    if (width() <= 0 || height() <= 0) {
        m_timer.stop();
        return;
    }
    ++m_ring;
    // With px(5) at 5 and a width of 40, the ring runs 5..20 and then returns to 5, which is 16
    // frames or about 0.96 s per cycle.
    if (m_ring > width() / 2)
        m_ring = startRadius();
    update();
}

void Circlewidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const qreal half = width() / 2.0;

    // The widening ring fades as it grows.
    const qreal grown = half > startRadius() ? (m_ring - startRadius()) / (half - startRadius()) : 0.0;
    QColor outline("#22e5d2");
    QColor fill("#031a17");
    // grown runs from 0 at the start radius to 1 at half the width, and is 0 when half the width
    // is not above the start radius, so there is no division by zero. Halfway, the outline alpha
    // is 0.5 and the fill alpha 0.55; at the edge they are floored at 0.15 and 0.25.
    outline.setAlphaF(std::clamp(1.0 - grown, 0.15, 1.0));
    fill.setAlphaF(std::clamp(0.85 - 0.6 * grown, 0.2, 0.85));
    painter.setPen(QPen(outline, std::max(1.0, 1.5 * ScaleFactor::value())));
    painter.setBrush(fill);
    painter.drawEllipse(centre, qreal(m_ring), qreal(m_ring));

    if (m_caption.isEmpty())
        return;
    QFont f = font();
    f.setPixelSize(std::max(1, ScaleFactor::px(11)));
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(QColor("#ffffff"));
    painter.drawText(rect(), Qt::AlignCenter, m_caption);
}

void Circlewidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    // The curve view underneath drags the handle, so it must get the press too.
    event->ignore();
}

void Circlewidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startAnimation();
}

void Circlewidget::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

} // namespace vqd
