/*
 * Lays out and paints the curve view's line names: a label at the end of each output's line, and a
 * corner legend listing every drawn line. Names are turned into QStaticText only when the font,
 * the language or a role changes; pens are rebuilt only when the scale changes. layout() must run
 * before paint(): it fills the label rects, leader end points, legend rect and entry positions
 * that paint() reads. Label rects are passed to placement::separate with the handles and the
 * legend as obstacles.
 */
#include "LineLegend.h"

#include "CurveColours.h"
#include "SpeakerRoles.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace vqd {

namespace {
// Every non-null line in ys and xs is read at this many points.
constexpr int Points = 241; // the EQ grid
// Designed sizes, times the scale factor.
constexpr double Pad = 4.0;
constexpr double SwatchLength = 14.0;
constexpr double SwatchGap = 4.0;
constexpr double ColumnGap = 10.0;
constexpr double LegendMargin = 6.0;
constexpr double LabelPadX = 4.0;
constexpr double LabelPadY = 1.0;
constexpr double LabelGap = 2.0;
constexpr double EndGap = 4.0;
// More rows than this and the legend grows a column instead: it stays small.
constexpr int MaxRows = 4;

QColor lineColour(int line)
{
    if (line == LineLegend::MeasurementLine)
        return curvecolours::measurement();
    if (line == LineLegend::PredictedLine)
        return curvecolours::predicted();
    return curvecolours::channel(line);
}

// A handle is worth far more than a stretch of line: a covered handle cannot be grabbed.
constexpr int HandleCost = 10000;
// The inline capacity of the obstacle array in layout; the legend takes one more slot.
constexpr int HandleRows = 33; // 31 bands, high-pass and low-pass
} // namespace

LineLegend::LineLegend()
{
    // Until setRoles runs, every role is -1, which name() passes through roles::validCode like any
    // stored code.
    m_roles.fill(-1);
}

void LineLegend::setFont(const QFont& font)
{
    // An equal font is skipped only once the names are prepared; otherwise the names are prepared
    // again at the next layout.
    if (font == m_font && m_prepared)
        return;
    m_font = font;
    m_prepared = false;
}

void LineLegend::retranslate()
{
    m_prepared = false;
}

void LineLegend::setRoles(const std::array<int, layout::OutputCount>& roles)
{
    // Only the names of outputs whose role changed are prepared again, and only when the names are
    // already prepared; otherwise the next layout prepares all of them.
    for (int c = 0; c < layout::OutputCount; ++c) {
        const int role = roles::validCode(roles[size_t(c)]);
        if (role == m_roles[size_t(c)])
            continue;
        m_roles[size_t(c)] = role;
        if (m_prepared)
            prepare(c);
    }
}

QString LineLegend::name(int line) const
{
    if (line == MeasurementLine)
        return QCoreApplication::translate("LineLegend", "测量");
    if (line == PredictedLine)
        return QCoreApplication::translate("LineLegend", "预计结果");
    // Any line outside the outputs and the two measurement lines has an empty name.
    if (line < 0 || line >= layout::OutputCount)
        return QString();
    const QString channel = QStringLiteral("CH-%1").arg(line + 1);
    const int role = roles::validCode(m_roles[size_t(line)]);
    if (role == roles::Null)
        return channel;
    // As the channel buttons name the role; the role menu's doubled "&" is not a shortcut here.
    return channel + QLatin1Char(' ') +
           QCoreApplication::translate("SpeakerRole", roles::role(role).chineseName)
               .replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void LineLegend::prepare(int line)
{
    QStaticText& text = m_names[size_t(line)];
    text.setTextFormat(Qt::PlainText);
    text.setText(name(line));
    // The names are prepared with an identity transform and m_font, so paint reuses the prepared
    // layout only in that font.
    text.prepare(QTransform(), m_font);
}

void LineLegend::layout(const QRectF& plot, double s, int main, const LineYs& ys, const float* xs,
                        placement::Obstacles handles)
{
    // The first layout after a font or language change prepares every name and reads the row
    // height from the font.
    if (!m_prepared) {
        for (int line = 0; line < LineCount; ++line)
            prepare(line);
        m_rowHeight = QFontMetricsF(m_font).height();
        m_prepared = true;
    }
    m_main = main;
    // Clearing first means that the early return below leaves no stale labels or legend.
    clear();
    if (s != m_penScale)
        preparePens(s);

    int channels = 0;
    int lines = 0;
    for (int line = 0; line < LineCount; ++line) {
        if (!ys[size_t(line)])
            continue;
        ++lines;
        // The bool adds 1 only for output lines, so channels counts drawn outputs and lines counts
        // all drawn lines.
        channels += line < layout::OutputCount;
    }

    if (lines > 1) {
        // The shown output first, then the others in order, then the measurement's lines.
        const auto add = [this, &ys](int line) {
            if (ys[size_t(line)])
                m_entries[size_t(m_entryCount++)] = line;
        };
        // A main outside the outputs, such as NoLine, puts no entry first.
        if (main >= 0 && main < layout::OutputCount)
            add(main);
        for (int line = 0; line < LineCount; ++line)
            if (line != main)
                add(line);

        // The entries fill the legend column by column. For 5 entries, columns = 8/4 = 2 and rows
        // = 6/2 = 3, giving 3 + 2; for 14 entries, columns = 4 and rows = 4, giving 4, 4, 4, 2.
        const int columns = (m_entryCount + MaxRows - 1) / MaxRows;
        const int rows = (m_entryCount + columns - 1) / columns;
        const double rowHeight = m_rowHeight + 2 * s;
        std::array<double, LineCount> columnLeft{};
        // The width is the padding, plus per column a swatch, its gap and the widest name, plus a
        // column gap between columns.
        double width = Pad * s;
        for (int column = 0; column < columns; ++column) {
            double textWidth = 0.0;
            for (int e = column * rows; e < std::min(m_entryCount, (column + 1) * rows); ++e)
                textWidth = std::max(textWidth, m_names[size_t(m_entries[size_t(e)])].size().width());
            columnLeft[size_t(column)] = width;
            width +=
                (SwatchLength + SwatchGap) * s + textWidth + (column + 1 < columns ? ColumnGap * s : 0.0);
        }
        width += Pad * s;
        const double height = 2 * Pad * s + rows * rowHeight;

        const double margin = LegendMargin * s;
        // The corners are tried as top right, top left, bottom left, bottom right; the strict <
        // keeps the earlier corner on a tie.
        const QRectF corners[] = {
            QRectF(plot.right() - margin - width, plot.top() + margin, width, height),
            QRectF(plot.left() + margin, plot.top() + margin, width, height),
            QRectF(plot.left() + margin, plot.bottom() - margin - height, width, height),
            QRectF(plot.right() - margin - width, plot.bottom() - margin - height, width, height),
        };
        int bestCost = -1;
        for (const QRectF& corner : corners) {
            int cost = 0;
            for (int i = 0; i < handles.count; ++i)
                cost += placement::tooClose(corner, handles.rects[i], 0.0) ? HandleCost : 0;
            for (int line = 0; line < LineCount; ++line) {
                const float* y = ys[size_t(line)];
                if (!y)
                    continue;
                for (int i = 0; i < Points; ++i)
                    cost += corner.contains(double(xs[i]), double(y[i])) ? 1 : 0;
            }
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                m_legend = corner;
            }
        }
        for (int e = 0; e < m_entryCount; ++e)
            m_entryAt[size_t(e)] = QPointF(m_legend.left() + columnLeft[size_t(e / rows)],
                                           m_legend.top() + Pad * s + (e % rows + 0.5) * rowHeight);
    }

    // Labels are only laid out when two or more output lines are drawn.
    if (channels < 2)
        return;
    std::array<QRectF, layout::OutputCount> wanted{};
    std::array<int, layout::OutputCount> wantedLine{};
    int count = 0;
    for (int line = 0; line < layout::OutputCount; ++line) {
        const float* y = ys[size_t(line)];
        if (!y)
            continue;
        // Where the line leaves the plot for the last time: at its right edge,
        // or at the top or bottom where a crossover takes it out.
        int end = Points - 1;
        // NaN fails both comparisons, so unknown points are skipped like points outside the plot.
        while (end >= 0 && !(double(y[end]) >= plot.top() && double(y[end]) <= plot.bottom()))
            --end;
        const bool rightEdge = end == Points - 1 || end < 0;
        if (end < 0) // nowhere inside: at the right edge, at the level it lies beyond
            end = Points - 1;
        // A line wholly above or below the plot ends at the plot edge on its side; a non-finite
        // last level puts it at mid-height.
        const double endY =
            std::isfinite(y[end]) ? std::clamp(double(y[end]), plot.top(), plot.bottom()) : plot.center().y();
        const QPointF at{double(xs[end]), endY};
        m_ends[size_t(line)] = at;
        const QSizeF text = m_names[size_t(line)].size();
        QRectF r(0, 0, text.width() + 2 * LabelPadX * s, text.height() + 2 * LabelPadY * s);
        r.moveCenter(at);
        // The label sits EndGap left of the end when the line ends at the right edge or the label
        // would pass the plot's right side, and otherwise EndGap to the right of it.
        if (rightEdge || at.x() + EndGap * s + r.width() > plot.right())
            r.moveRight(std::min(at.x(), plot.right()) - EndGap * s);
        else
            r.moveLeft(at.x() + EndGap * s);
        wanted[size_t(count)] = r;
        wantedLine[size_t(count)] = line;
        ++count;
    }

    QVarLengthArray<QRectF, HandleRows + 1> avoid;
    for (int i = 0; i < handles.count; ++i)
        avoid.append(handles.rects[i]);
    if (!m_legend.isNull())
        avoid.append(m_legend);
    // separate moves the rects in place but keeps their indices, so wantedLine maps each one back
    // to its line.
    placement::separate(wanted.data(), count, {avoid.constData(), avoid.size()}, plot, LabelGap * s);
    for (int i = 0; i < count; ++i)
        m_labels[size_t(wantedLine[size_t(i)])] = wanted[size_t(i)];
}

void LineLegend::preparePens(double s)
{
    m_penScale = s;
    for (int line = 0; line < LineCount; ++line) {
        const QColor colour = lineColour(line);
        m_textPens[size_t(line)] = QPen(colour);
        // The leader is at least one pixel wide at small scales.
        m_leaderPens[size_t(line)] = QPen(colour, std::max(1.0, s));
        m_swatchPens[size_t(line)] = QPen(colour, OtherLineWidth * s,
                                          line == PredictedLine ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap);
    }
}

void LineLegend::clear()
{
    m_labels.fill(QRectF());
    m_legend = QRectF();
    m_entryCount = 0;
}

void LineLegend::paint(QPainter& painter, double s) const
{
    const QColor plate = curvecolours::labelPlate();
    for (int line = 0; line < layout::OutputCount; ++line) {
        const QRectF& r = m_labels[size_t(line)];
        if (r.isNull())
            continue;
        const QPointF end = m_ends[size_t(line)];
        // A label that still touches its line's end, within EndGap plus one pixel, needs no
        // leader. Otherwise the leader runs to the label's nearest edge point, and the plate drawn
        // next covers the end of it.
        if (!r.adjusted(-EndGap * s - 1, -1, EndGap * s + 1, 1).contains(end)) {
            // Nudged away from its line: a leader takes the eye back to where the line ends.
            const QPointF on(std::clamp(end.x(), r.left(), r.right()),
                             std::clamp(end.y(), r.top(), r.bottom()));
            painter.setPen(m_leaderPens[size_t(line)]);
            painter.drawLine(end, on);
        }
        painter.fillRect(r, plate);
        painter.setPen(m_textPens[size_t(line)]);
        painter.drawStaticText(r.topLeft() + QPointF(LabelPadX * s, LabelPadY * s), m_names[size_t(line)]);
    }
    // The legend is painted after the labels, so it lies over them.
    if (m_legend.isNull())
        return;
    painter.fillRect(m_legend, plate);
    for (int e = 0; e < m_entryCount; ++e) {
        const int line = m_entries[size_t(e)];
        const QPointF at = m_entryAt[size_t(e)];
        const QPointF to = at + QPointF(SwatchLength * s, 0);
        if (line == m_main) {
            // As the shown output is drawn: filled below, a wider line.
            QColor fill = lineColour(line);
            fill.setAlphaF(0.2);
            // The fill is half a row high below the swatch's centre line, under a bar
            // MainLineWidth thick centred on it.
            painter.fillRect(QRectF(at, QSizeF(SwatchLength * s, m_rowHeight / 2)), fill);
            painter.fillRect(
                QRectF(at - QPointF(0, MainLineWidth / 2 * s), QSizeF(SwatchLength * s, MainLineWidth * s)),
                lineColour(line));
        } else {
            painter.setPen(m_swatchPens[size_t(line)]);
            painter.drawLine(at, to);
        }
        const QStaticText& text = m_names[size_t(line)];
        painter.setPen(m_textPens[size_t(line)]);
        // The text is centred vertically on the swatch's line.
        painter.drawStaticText(to + QPointF(SwatchGap * s, -text.size().height() / 2), text);
    }
}

} // namespace vqd
