/*
 * Keeps a value clamped to 0..maximum and paints it as a left-aligned fill whose width is
 * value/maximum of the widget. It repaints only when the clamped value actually changes.
 */
#include "TempLightPack.h"

#include <QLinearGradient>
#include <QPainter>

namespace vqd {

TempLightPack::TempLightPack(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("widget_temp_lamp"));
}

void TempLightPack::setMaximum(int maximum)
{
    // A maximum below 1 becomes 1, so paintEvent never divides by zero; setting the value again
    // clamps it into the new range.
    m_maximum = std::max(1, maximum);
    setValue(m_value);
}

void TempLightPack::setValue(int value)
{
    const int v = qBound(0, value, m_maximum);
    if (v == m_value)
        return;
    m_value = v;
    update();
}

void TempLightPack::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#2c333b")));

    // For example, width 150, maximum 100 and value 40 give a fill 60 px wide.
    const double filled = double(width()) / m_maximum * m_value;
    if (filled > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        // The gradient spans the whole widget, not only the fill, so a low value shows only green
        // and red appears only near the maximum.
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0.0, QColor(QStringLiteral("#01ff00")));
        gradient.setColorAt(0.5, QColor(QStringLiteral("#f6ff07")));
        gradient.setColorAt(1.0, QColor(QStringLiteral("#f80000")));
        painter.fillRect(QRectF(0, 0, filled, height()), gradient);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    painter.setPen(QColor(QStringLiteral("#171d24")));
    // The dark colour overdraws every odd column, which cuts the bar into 1 px segments.
    for (int x = 1; x < width(); x += 2)
        painter.drawLine(x, 0, x, height() - 1);
}

} // namespace vqd
