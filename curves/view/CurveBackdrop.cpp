/*
 * Paints what lies under the EQ curves: a faint logo rendered from SVG, the plot frame and grid,
 * and the level and frequency labels. paint() lays all of it out from the EQFilter's plot size and
 * its curveX mapping, scaled by s, with the plot's top-left at (40·s, 10·s). The logo pixmap and
 * the labels' text layouts are kept in members and rebuilt only when the fit size, pixel ratio or
 * font changes.
 */
#include "CurveBackdrop.h"

#include "CurveColours.h"
#include "EQFilter.h"
#include "PixelSnap.h"
#include "Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>
#include <iterator>

namespace vqd {

namespace {
// Vertical grid lines: 30..90 Hz, 100..900 Hz, 1..10 kHz.
constexpr int GridHz[] = {30,  40,  50,  60,   70,   80,   90,   100,  200,  300,  400,  500,  600,
                          700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};
// Each text is centred on curveX(hz); these labels fill m_labels from index 9, after the nine
// level labels.
constexpr struct
{
    int hz;
    const char* text;
} FrequencyLabels[] = {{30, "30"},   {100, "100"}, {200, "200"},   {500, "500"},  {1000, "1K"},
                       {2000, "2K"}, {5000, "5K"}, {10000, "10K"}, {20000, "20K"}};
// Top to bottom, one per horizontal line at top + h·i/8 for i = 0..8, so 3 dB steps over ±12 dB.
const char* const LevelLabels[] = {"+12", "+9", "+6", "+3", "0", "-3", "-6", "-9", "-12"};
// The logo is a watermark: it must not compete with the curves drawn over it.
constexpr qreal LogoOpacity = 0.08;
} // namespace

const QPixmap& CurveBackdrop::logo(const QSize& fit, qreal devicePixelRatio)
{
    // A changed fit or ratio clears the pixmap first, so an invalid SVG or empty fit leaves it
    // null, and paint() then skips the logo.
    if (fit == m_logoFit && qFuzzyCompare(devicePixelRatio, m_logoRatio))
        return m_logo;
    m_logoFit = fit;
    m_logoRatio = devicePixelRatio;
    m_logo = QPixmap();
    QSvgRenderer renderer(Theme::path(QStringLiteral("Public/logo")));
    if (!renderer.isValid() || fit.isEmpty())
        return m_logo;
    // Example: a 200×100 default size in a 280×140 fit becomes 280×140; in a 300×100 fit, 200×100.
    const QSizeF shown = QSizeF(renderer.defaultSize()).scaled(QSizeF(fit), Qt::KeepAspectRatio);
    m_logo = QPixmap((shown * devicePixelRatio).toSize());
    m_logo.setDevicePixelRatio(devicePixelRatio);
    m_logo.fill(Qt::transparent);
    QPainter painter(&m_logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The watermark's opacity is rendered in, so drawing it is a plain blend.
    painter.setOpacity(LogoOpacity);
    renderer.render(&painter, QRectF(QPointF(0, 0), shown));
    return m_logo;
}

void CurveBackdrop::paint(QPainter& painter, const EQFilter& plot, double s, const QFont& font)
{
    const double left = 40.0 * s;
    const double top = 10.0 * s;
    const int w = plot.plotWidth();
    const int h = plot.plotHeight();
    const qreal dpr = painter.device()->devicePixelRatioF();

    // The logo fits 70% of the plot; its centre sits at h/2 + 6·s, 4·s above the plot's middle at
    // top + h/2.
    const QPixmap& picture = logo(QSize(int(w * 0.7), int(h * 0.7)), dpr);
    if (!picture.isNull()) {
        const QSizeF shown = QSizeF(picture.size()) / dpr;
        painter.drawPixmap(QPointF(w / 2.0 - shown.width() / 2 + left, h / 2.0 - shown.height() / 2 + 6 * s),
                           picture);
    }

    // Axis-parallel lines on whole device pixels stay sharp under antialiasing.
    const PixelSnap snap(dpr);
    const int line = snap.devicePixels(s);
    QPainterPath grid;
    const double right = left + w;
    const double bottom = top + h;
    for (int hz : GridHz) {
        const qreal x = snap.centre(plot.curveX(hz), line);
        grid.moveTo(x, top);
        grid.lineTo(x, bottom);
    }
    // Seven inner lines at eighths of the height; the frame rectangle supplies the top and bottom
    // edges.
    for (int i = 1; i < 8; ++i) {
        const qreal y = snap.centre(top + h * i / 8.0, line);
        grid.moveTo(left, y);
        grid.lineTo(right, y);
    }
    const qreal frameLeft = snap.centre(left, line);
    const qreal frameTop = snap.centre(top, line);
    grid.addRect(
        QRectF(QPointF(frameLeft, frameTop), QPointF(snap.centre(right, line), snap.centre(bottom, line))));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(curvecolours::grid(), snap.width(line), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(grid);

    // Labels centred on their line, so they stay in place at every font size.
    // Their layout is kept: laying out text costs more than drawing it.
    if (m_labelFont != font) {
        m_labelFont = font;
        for (QStaticText& text : m_labels)
            text.prepare(QTransform(), font);
    }
    const QFontMetricsF metrics(font);
    const qreal halfHeight = (metrics.ascent() + metrics.descent()) / 2;
    painter.setFont(font);
    painter.setPen(curvecolours::scaleText());
    for (int i = 0; i < 9; ++i)
        painter.drawStaticText(QPointF(15.0 * s, top + h * i / 8.0 - halfHeight), m_labels[size_t(i)]);
    // One baseline 25·s below the plot; drawStaticText takes the text's top, hence baseline minus
    // ascent.
    const qreal baseline = h + 25.0 * s;
    for (size_t i = 0; i < std::size(FrequencyLabels); ++i) {
        const QStaticText& text = m_labels[9 + i];
        const qreal width = text.size().width();
        qreal x = plot.curveX(FrequencyLabels[i].hz) - width / 2;
        // Example: with s = 1 and right = 440, a 24-pixel-wide label centred past the edge is
        // pulled to x = 428.
        x = std::min(x, right + 12.0 * s - width); // "20K" stays in the view
        painter.drawStaticText(QPointF(x, baseline - metrics.ascent()), text);
    }
}

CurveBackdrop::CurveBackdrop()
{
    for (int i = 0; i < 9; ++i)
        m_labels[size_t(i)].setText(QLatin1String(LevelLabels[i]));
    for (size_t i = 0; i < std::size(FrequencyLabels); ++i)
        m_labels[9 + i].setText(QLatin1String(FrequencyLabels[i].text));
    for (QStaticText& text : m_labels)
        text.setTextFormat(Qt::PlainText);
}

} // namespace vqd
