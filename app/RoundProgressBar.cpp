/*
 * Draws a ring-shaped progress widget. setMaximum and setValue store clamped numbers and schedule
 * a repaint, and paintEvent draws everything from those two fields. The maximum is at least 1, so
 * value divided by maximum never divides by zero. Each setValue keeps the value between 0 and the
 * current maximum.
 */
#include "RoundProgressBar.h"

#include "ScaleFactor.h"

#include <QPainter>

namespace vqd {

RoundProgressBar::RoundProgressBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QRoundProgressBar"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void RoundProgressBar::setMaximum(int maximum)
{
    m_maximum = std::max(1, maximum);
    update();
}

void RoundProgressBar::setValue(int value)
{
    m_value = qBound(0, value, m_maximum);
    update();
}

void RoundProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything fits the largest centred square. The ring is 7.5 % of its side, so a 200 px
    // widget gets a 15 px ring and a 170 px box along the pen's centre line, which is widened back
    // to 200 px for the background disc.
    const double side = std::min(width(), height());
    const double ring = side * 0.075;
    const QRectF box((width() - side) / 2 + ring, (height() - side) / 2 + ring, side - 2 * ring,
                     side - 2 * ring);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(23, 29, 36, 235));
    painter.drawEllipse(box.adjusted(-ring, -ring, ring, ring));

    QPen track(QColor(QStringLiteral("#2a333d")), ring, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(track);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(box);

    const double fraction = double(m_value) / m_maximum;
    if (fraction > 0) {
        QConicalGradient gradient(box.center(), 90);
        gradient.setColorAt(0.0, QColor(QStringLiteral("#41e5d4")));
        gradient.setColorAt(1.0, QColor(QStringLiteral("#2c9afe")));
        QPen arc(QBrush(gradient), ring, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(arc);
        // Angles are in sixteenths of a degree: starting at 90° (the top) with a negative span
        // runs clockwise, e.g. 25 of 100 gives -1440, a quarter turn.
        painter.drawArc(box, 90 * 16, -int(fraction * 360 * 16));
    }

    QFont big = font();
    big.setPixelSize(int(side * 0.2));
    big.setBold(true);
    painter.setFont(big);
    painter.setPen(QColor(QStringLiteral("#ffffff")));
    const QRectF upper(box.left(), box.top(), box.width(), box.height() * 0.6);
    painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("%1%").arg(int(fraction * 100 + 0.5)));

    QFont small = font();
    small.setPixelSize(int(side * 0.075));
    painter.setFont(small);
    painter.setPen(QColor(QStringLiteral("#9aa6b2")));
    const QRectF lower(box.left(), box.top() + box.height() * 0.62, box.width(), box.height() * 0.2);
    painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("%1 / %2").arg(m_value).arg(m_maximum));
}

} // namespace vqd
