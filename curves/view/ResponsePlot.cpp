/*
 * A widget that plots a stored list of curves. The setters store values and call update().
 * paintEvent maps frequency logarithmically and level linearly into a plot rect sized around the
 * axis text, then draws the shading, the grid, the scale text, the curves clipped to the plot, and
 * a legend plate of the named curves. fitLevels derives the level range from the curves and hands
 * it to setLevelRange.
 */
#include "ResponsePlot.h"

#include "CurveColours.h"
#include "CurveStroke.h"
#include "ScaleFactor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vqd {

namespace {
// Frequencies outside this range map beyond the plot's edges; the clip hides their curve parts.
constexpr double LowHz = 20.0;
constexpr double HighHz = 20000.0;
// These frequencies give both the vertical grid lines and the axis text.
constexpr struct
{
    int hz;
    const char* text;
} FrequencyLabels[] = {{20, "20"},   {50, "50"},   {100, "100"}, {200, "200"},   {500, "500"},
                       {1000, "1K"}, {2000, "2K"}, {5000, "5K"}, {10000, "10K"}, {20000, "20K"}};
} // namespace

ResponsePlot::ResponsePlot(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(240, 120);
}

void ResponsePlot::setCurves(const QVector<Curve>& curves)
{
    m_curves = curves;
    update();
}

void ResponsePlot::setLevelRange(double lowDb, double highDb)
{
    // A range whose high is not above its low, or one holding a NaN, is ignored and the previous
    // range stays; this keeps y() from dividing by zero or a negative span.
    if (!(highDb > lowDb))
        return;
    m_lowDb = lowDb;
    m_highDb = highDb;
    update();
}

void ResponsePlot::fitLevels(double lowHz, double highHz)
{
    double low = -12, high = 12;
    // Only indices present in both vectors count.
    for (const Curve& curve : m_curves)
        for (int i = 0; i < curve.db.size() && i < curve.hz.size(); ++i)
            if (std::isfinite(curve.db[i]) && curve.hz[i] >= lowHz && curve.hz[i] <= highHz) {
                // For example, -14.5 dB lowers low to floor(-2.42) * 6 = -18, and 7 dB raises high
                // to ceil(1.17) * 6 = 12.
                low = std::min(low, std::floor(curve.db[i] / 6) * 6);
                high = std::max(high, std::ceil(curve.db[i] / 6) * 6);
            }
    setLevelRange(std::max(low, -48.0), std::min(high, 24.0));
}

void ResponsePlot::setShadedRange(double lowHz, double highHz)
{
    m_shadeLowHz = lowHz;
    m_shadeHighHz = highHz;
    update();
}

void ResponsePlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Lengths are designed at scale 1, as every size of the program is.
    const double s = ScaleFactor::value();
    const QFontMetricsF metrics(font());
    const double textHeight = metrics.height();
    const double levelWidth = metrics.horizontalAdvance(QStringLiteral("-24"));
    // Room is left on the left for level text as wide as "-24", and at the bottom for one line of
    // frequency text.
    const QRectF plot(levelWidth + 8 * s, 6 * s, width() - levelWidth - 16 * s,
                      height() - textHeight - 12 * s);
    // A plot this small draws nothing, not even the background.
    if (plot.width() < 10 || plot.height() < 10)
        return;
    const double decades = std::log10(HighHz / LowHz);
    // Each decade takes a third of the width: 200 Hz lies at log10(10) / 3 of the way across.
    const auto x = [&](double hz) { return plot.left() + plot.width() * std::log10(hz / LowHz) / decades; };
    const auto y = [&](double db) {
        return plot.top() + plot.height() * (m_highDb - db) / (m_highDb - m_lowDb);
    };

    painter.fillRect(rect(), curvecolours::labelPlate());
    if (m_shadeHighHz > m_shadeLowHz) {
        // The shading is clamped to the axis's frequency range.
        const double from = x(std::max(m_shadeLowHz, LowHz));
        const double to = x(std::min(m_shadeHighHz, HighHz));
        QColor shade = curvecolours::highlight();
        shade.setAlpha(28);
        painter.fillRect(QRectF(from, plot.top(), to - from, plot.height()), shade);
    }

    // Grid: the labelled frequencies, and a level line every 6 dB (3 dB on a narrow axis).
    painter.setPen(QPen(curvecolours::grid(), s));
    for (const auto& label : FrequencyLabels)
        painter.drawLine(QPointF(x(label.hz), plot.top()), QPointF(x(label.hz), plot.bottom()));
    // For example, ±12 dB (a 24 dB span) gives 6 dB steps, and -48..24 gives 12 dB steps.
    const double step = (m_highDb - m_lowDb) > 30 ? 12.0 : (m_highDb - m_lowDb) > 13 ? 6.0 : 3.0;
    // The lines start at the first multiple of step at or above the low end; the 1e-9 keeps a line
    // at exactly highDb despite rounding.
    for (double db = std::ceil(m_lowDb / step) * step; db <= m_highDb + 1e-9; db += step)
        painter.drawLine(QPointF(plot.left(), y(db)), QPointF(plot.right(), y(db)));

    painter.setPen(curvecolours::scaleText());
    for (const auto& label : FrequencyLabels) {
        const QString text = QLatin1String(label.text);
        const double w = metrics.horizontalAdvance(text);
        // The text is centred under its line but may reach no more than 4 pixels (times s) past
        // either side of the plot.
        const double left =
            std::min(std::max(x(label.hz) - w / 2, plot.left() - 4 * s), plot.right() - w + 4 * s);
        painter.drawText(QPointF(left, plot.bottom() + 4 * s + metrics.ascent()), text);
    }
    for (double db = std::ceil(m_lowDb / step) * step; db <= m_highDb + 1e-9; db += step) {
        // Only positive levels get a "+" sign.
        const QString text = (db > 0 ? QStringLiteral("+") : QString()) + QString::number(db, 'f', 0);
        painter.drawText(QPointF(plot.left() - 4 * s - metrics.horizontalAdvance(text),
                                 y(db) - textHeight / 2 + metrics.ascent()),
                         text);
    }

    painter.save();
    // Clipping keeps curve parts outside the level range off the axis text; restore() drops the
    // clip before the legend.
    painter.setClipRect(plot);
    for (const Curve& curve : m_curves) {
        QPen pen(curve.colour, (curve.dashed ? 1.5 : 2.0) * s);
        if (curve.dashed)
            pen.setDashPattern({4, 3});
        painter.setPen(pen);
        QPainterPath path;
        appendBrokenLine(path, std::min(curve.hz.size(), curve.db.size()), [&](int i) {
            // A point with a non-finite level or a frequency of zero or below breaks the line.
            return std::isfinite(curve.db[i]) && curve.hz[i] > 0 ? QPointF(x(curve.hz[i]), y(curve.db[i]))
                                                                 : BrokenLineGap;
        });
        painter.drawPath(path);
    }
    painter.restore();

    // The legend, one entry per named curve, on a plate so that the curves
    // passing under it do not hide it.
    double legendWidth = 0;
    int named = 0;
    for (const Curve& curve : m_curves)
        if (!curve.legend.isEmpty()) {
            legendWidth = std::max(legendWidth, metrics.horizontalAdvance(curve.legend));
            ++named;
        }
    if (named == 0)
        return;
    // Top right, or top left when the shaded range lies in the right half:
    // the legend keeps out of the part the user looks at.
    const bool shadeRight =
        m_shadeHighHz > m_shadeLowHz && x(std::sqrt(m_shadeLowHz * m_shadeHighHz)) > plot.center().x();
    const double right = shadeRight ? plot.left() + legendWidth + 38 * s : plot.right() - 6 * s;
    // The plate reaches 32 pixels (times s) left of the text column for the swatch, and 4 pixels
    // right of `right`.
    const QRectF plate(right - legendWidth - 32 * s, plot.top() + 2 * s, legendWidth + 36 * s,
                       named * (textHeight + 2 * s) + 4 * s);
    painter.setPen(Qt::NoPen);
    QColor plateColour = curvecolours::labelPlate();
    // Full alpha makes the plate opaque whatever alpha labelPlate carries.
    plateColour.setAlpha(255);
    painter.setBrush(plateColour);
    painter.drawRoundedRect(plate, 3 * s, 3 * s);
    double legendY = plot.top() + 4 * s;
    for (const Curve& curve : m_curves) {
        if (curve.legend.isEmpty())
            continue;
        QPen pen(curve.colour, 2 * s);
        if (curve.dashed)
            pen.setDashPattern({3, 2});
        painter.setPen(pen);
        const double lineY = legendY + textHeight / 2;
        // The swatch runs from 26 to 8 pixels (times s) left of the text, which starts at right -
        // legendWidth.
        painter.drawLine(QPointF(right - legendWidth - 26 * s, lineY),
                         QPointF(right - legendWidth - 8 * s, lineY));
        painter.setPen(curvecolours::label());
        painter.drawText(QPointF(right - legendWidth, legendY + metrics.ascent()), curve.legend);
        legendY += textHeight + 2 * s;
    }
}

} // namespace vqd
