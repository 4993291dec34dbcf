/*
 * Draws one output's EQ response on a label and lets the user edit it by dragging handles.
 * m_filter holds the shown output's curve, handles and drag logic: mouse events hit-test its
 * handles, pass drags to it and emit eqChanged. m_otherChannels is pointed at each other output in
 * turn only to trace that output's line. The setters for row, channel and frequency lock all go
 * through setChannelGeometry, which resizeEvent also calls, to recompute the plot area and the
 * scale. Each paint rebuilds m_drawnYs, the screen heights of every drawn line, which lineAt uses
 * to name the line under the pointer.
 */
#include "CCFStatic.h"

#include "CardinalSpline.h"
#include "Circlewidget.h"
#include "CurveColours.h"
#include "CurveStroke.h"
#include "ImageLock.h"
#include "LabelPlacement.h"
#include "ParameterImage.h"
#include "PixelSnap.h"
#include "ScaleFactor.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace vqd {

namespace {
constexpr int Bands = EQFilter::BandCount;
constexpr int HighPass = EQFilter::HighPassRow;
constexpr int LowPass = EQFilter::LowPassRow;
// A measurement is levelled on its own mean; dragging moves it at most this far.
constexpr double MaxMeasurementOffsetDb = 24.0;
// How near the pointer must come to a line to name it.
constexpr double LineReach = 5.0; // times the scale factor
// A value label keeps this far from its handle, clear of the ring around it.
constexpr double ValueLabelGap = 13.0; // times the scale factor

// Appends each int's raw bytes, so equal values give equal keys; the cached layers redraw only
// when their key differs.
void appendKey(QByteArray& key, std::initializer_list<int> values)
{
    for (int v : values)
        key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

QString caption(int row)
{
    // The crossover rows are captioned 'H' and 'L', the bands by one-based number; row 0 gives
    // '1'.
    if (row == HighPass)
        return QStringLiteral("H");
    if (row == LowPass)
        return QStringLiteral("L");
    return QString::number(row + 1);
}
} // namespace

CCFStatic::CCFStatic(ParameterImage& image, QWidget* parent)
    : QLabel(parent), m_image(image), m_filter(image), m_otherChannels(image), m_ring(new Circlewidget(this))
{
    setMouseTracking(true); // hovering shows a handle
    m_font.setFamily(QStringLiteral("Arial"));
    m_ring->hide();
    // The ring starts hidden and only placeRing shows it; it takes the same fixed-frequency state
    // as the filter.
    m_ring->setFrequencyFixed(m_filter.frequencyFixed());
}

void CCFStatic::setChannelGeometry(int left, int top, int right, int bottom, int channel)
{
    // An out-of-range channel is ignored and the current view stays as it was.
    if (channel < 0 || channel >= layout::OutputCount)
        return;
    // The old view and scale are kept so that plotAreaChanged is emitted only when either one
    // differs.
    const QRect oldView = m_view;
    const double oldScale = m_filter.scaleFactor();
    m_view = QRect(left, top, right - left, bottom - top);
    m_channel = channel;
    const double s = ScaleFactor::value();
    m_filter.setScaleFactor(s);
    m_otherChannels.setScaleFactor(s);
    // The font follows the scale but is never below 1 pixel; the captions are laid out again for
    // it.
    m_font.setPixelSize(std::max(1, int(std::lround(12 * s))));
    prepareCaptions();
    m_legend.setFont(m_font);
    // Margins of 40 left, 10 top, 15 right and 30 bottom, times the scale; paintEvent, lineAt and
    // strokeOtherChannel use the same values.
    m_filter.setPlotArea(int(40 * s), int(10 * s), int(m_view.width() - 15 * s),
                         int(m_view.height() - 30 * s), channel);
    curveChanged();
    placeRing(s);
    update();
    if (m_view != oldView || s != oldScale)
        emit plotAreaChanged();
}

void CCFStatic::prepareCaptions()
{
    // Laid out once per font: 33 captions are drawn on every paint.
    for (int row = 0; row <= LowPass; ++row) {
        QStaticText& text = m_captions[size_t(row)];
        text.setTextFormat(Qt::PlainText);
        text.setText(caption(row));
        text.prepare(QTransform(), m_font);
    }
    const QFontMetricsF metrics(m_font);
    // Half the text height, used to centre each caption vertically on its handle.
    m_captionHalfHeight = (metrics.ascent() + metrics.descent()) / 2;
}

void CCFStatic::setChannel(int channel)
{
    // Recomputes everything with the current view, so changing the channel also rebuilds the plot
    // and the curve.
    setChannelGeometry(m_view.left(), m_view.top(), m_view.left() + m_view.width(),
                       m_view.top() + m_view.height(), channel);
}

void CCFStatic::selectRow(int row)
{
    // The row becomes both the selected and the shown row before the refresh through setChannel.
    m_selectedRow = row;
    m_shownRow = row;
    setChannel(m_channel);
}

void CCFStatic::reloadRow(int row)
{
    m_selectedRow = row;
    m_shownRow = row;
    // Unlike selectRow, keeps the geometry and only reloads the filter's values before rebuilding
    // the curve and the ring.
    m_filter.reload();
    curveChanged();
    placeRing(m_filter.scaleFactor());
    update();
}

void CCFStatic::setFrequencyFixed(bool fixed, bool restore)
{
    m_filter.setFrequencyFixed(fixed, restore);
    m_ring->setFrequencyFixed(fixed);
    // The refresh goes through selectRow, so the shown row's ring follows the new state.
    selectRow(m_shownRow);
}

void CCFStatic::restoreDefaultEq()
{
    m_filter.restoreDefaultEq();
    selectRow(m_shownRow);
}

void CCFStatic::bypassAll(bool on)
{
    m_filter.bypassAll(on);
    selectRow(m_shownRow);
}

void CCFStatic::setChannelLineShown(int channel, bool shown)
{
    if (channel < 0 || channel >= layout::OutputCount)
        return;
    m_linesShown[size_t(channel)] = shown;
    update();
}

void CCFStatic::setLocked(bool locked)
{
    m_locked = locked;
    if (locked)
        m_selectedRow = NoRow; // a drag under way ends with the lock
    // placeRing hides the ring while locked.
    placeRing(m_filter.scaleFactor());
    update();
}

void CCFStatic::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    setChannelGeometry(0, 0, width(), height(), m_channel);
}

CCFStatic::Hit CCFStatic::hitTest(const QPointF& pos) const
{
    // Every band's bandwidth handles are hit-tested, also where only the shown
    // band's are drawn; the crossover handles lie over the bands.
    Hit hit;
    // Bands are tested in order and the first hit ends the loop, so where bands overlap the
    // lower-numbered one wins; a crossover hit then overrides any band.
    for (int b = 0; b < Bands && hit.row == NoRow; ++b) {
        if (m_filter.bandwidthHandleRect(b, EQFilter::Side::Left).contains(pos))
            hit = {b, Part::LeftWidth};
        else if (m_filter.bandwidthHandleRect(b, EQFilter::Side::Right).contains(pos))
            hit = {b, Part::RightWidth};
        else if (m_filter.handleRect(b).contains(pos))
            hit = {b, Part::Handle};
    }
    for (int row : {HighPass, LowPass})
        if (m_filter.handleRect(row).contains(pos))
            hit = {row, Part::Handle};
    return hit;
}

void CCFStatic::mouseMoveEvent(QMouseEvent* event)
{
    if (m_locked)
        return;
    if (event->buttons() & Qt::LeftButton) {
        if (m_draggingMeasurement) {
            // Levels are shown in 0.1 dB steps and kept within the view's reach.
            const double perDb = m_filter.curveY(0.0) - m_filter.curveY(1.0);
            const double moved = perDb > 0 ? (m_dragStartY - event->localPos().y()) / perDb : 0.0;
            const double offset = std::round(std::clamp(m_dragStartOffset + moved, -MaxMeasurementOffsetDb,
                                                        MaxMeasurementOffsetDb) *
                                             10.0) /
                                  10.0;
            // Only a real change repaints; the new offset is announced on release.
            if (offset != m_measurementOffset) {
                m_measurementOffset = offset;
                update();
            }
            return;
        }
        if (m_selectedRow != NoRow && drag(event->localPos())) {
            emit eqChanged(m_selectedRow, false);
            update();
        }
        return;
    }
    // With any other button held there is no hover. With none held, the handle under the pointer
    // becomes the shown row, so its ring and label follow the pointer.
    if (event->buttons() != Qt::NoButton)
        return;
    const Hit hit = hitTest(event->localPos());
    if (hit.row != NoRow) {
        m_hoveredRow = hit.row;
        m_shownRow = hit.row;
        // Bandwidth handles get a horizontal resize cursor, the measurement lines a vertical one.
        setCursor(hit.part == Part::Handle ? Qt::ArrowCursor : Qt::SizeHorCursor);
        placeRing(m_filter.scaleFactor());
    } else {
        setCursor(onMeasurement(event->localPos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
    }
    update();
}

void CCFStatic::mousePressEvent(QMouseEvent* event)
{
    if (m_locked || event->button() != Qt::LeftButton)
        return;
    const Hit hit = hitTest(event->localPos());
    if (hit.row == NoRow) {
        // A press away from every handle can start a measurement drag, which records its starting
        // point and offset because mouseMoveEvent measures moves from them.
        if (onMeasurement(event->localPos())) {
            m_draggingMeasurement = true;
            m_dragStartY = event->localPos().y();
            m_dragStartOffset = m_measurementOffset;
        }
        return;
    }
    // Nothing is taken while m_hoveredRow is NoRow; only a hovering move over a handle sets it.
    if (m_hoveredRow == NoRow)
        return;
    m_dragPart = hit.part;
    m_hoveredRow = hit.row;
    m_shownRow = hit.row;
    m_selectedRow = hit.row;
    // Only bands record a drag start; crossover drags use the pointer's x alone.
    if (hit.row < Bands)
        m_bandDrag =
            m_filter.bandDragStart(hit.row, event->localPos().x(), std::round(event->localPos().y()));
    placeRing(m_filter.scaleFactor());
    emit eqChanged(m_selectedRow, false);
    update();
}

void CCFStatic::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_draggingMeasurement) {
        m_draggingMeasurement = false;
        // The offset is announced only when the drag ends away from its starting offset.
        if (m_measurementOffset != m_dragStartOffset)
            emit measurementOffsetChanged(m_measurementOffset);
    }
    // The shown row and its label stay after the drag.
    m_selectedRow = NoRow;
}

void CCFStatic::wheelEvent(QWheelEvent* event)
{
    event->ignore(); // the page's wheel handling is not the curve's
}

bool CCFStatic::drag(const QPointF& pos)
{
    const int row = m_selectedRow;
    bool changed = false;
    if (row == HighPass) {
        // The high-pass drag is given the low-pass frequency and the low-pass drag the high-pass
        // frequency, both read from the image.
        changed = m_filter.dragCrossover(pos.x(), m_image.output(m_channel).lowPassFrequency(), row);
    } else if (row == LowPass) {
        changed = m_filter.dragCrossover(pos.x(), m_image.output(m_channel).highPassFrequency(), row);
    } else if (m_dragPart != Part::Handle) {
        const auto side = m_dragPart == Part::LeftWidth ? EQFilter::Side::Left : EQFilter::Side::Right;
        changed = m_filter.dragBandwidth(pos.x(), row, side);
    } else {
        changed = m_filter.dragBand(m_bandDrag, pos.x(), std::round(pos.y()), row);
    }
    // Only a real change rebuilds the curve and moves the ring; the returned flag decides whether
    // mouseMoveEvent emits eqChanged.
    if (changed) {
        curveChanged();
        placeRing(m_filter.scaleFactor());
    }
    return changed;
}

void CCFStatic::placeRing(double s)
{
    if (m_locked || m_shownRow == NoRow) {
        m_ring->hide();
        return;
    }
    // The ring extends 12 units past the handle on every side. Its caption is set only when it
    // differs, and it is raised over the view's other children when first shown.
    const QRectF around = m_filter.handleRect(m_shownRow).adjusted(-12 * s, -12 * s, 12 * s, 12 * s);
    m_ring->setGeometry(around.toAlignedRect());
    if (m_ring->caption() != caption(m_shownRow))
        m_ring->setCaption(caption(m_shownRow));
    if (m_ring->isHidden()) {
        m_ring->show();
        m_ring->raise();
    }
}

void CCFStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double s = m_filter.scaleFactor();
    const double left = 40.0 * s;
    const double top = 10.0 * s;
    const int w = m_filter.plotWidth();
    const int h = m_filter.plotHeight();
    const QColor colour = curvecolours::channel(m_channel);
    const QRect plotRect = QRectF(left, top, w, h).toAlignedRect();
    {
        // The grid, the labels and the logo change only with the plot's size and the scale.
        QByteArray key;
        // The key holds the plot rectangle, the widget size, the font size and the scale in
        // thousandths, so the backdrop is redrawn only when one of these changes.
        appendKey(key, {plotRect.x(), plotRect.y(), plotRect.width(), plotRect.height(), width(), height(),
                        m_font.pixelSize(), int(std::lround(s * 1000))});
        m_backdropLayer.paint(painter, rect(), key, [&](QPainter& layer) {
            layer.setRenderHint(QPainter::Antialiasing);
            layer.setRenderHint(QPainter::TextAntialiasing);
            m_backdrop.paint(layer, m_filter, s, m_font);
        });
    }

    painter.setBrush(Qt::NoBrush);
    const QPen curvePen(colour, LineLegend::MainLineWidth * s, Qt::SolidLine, Qt::FlatCap);
    // Rebuilt on each paint: an entry left null is a line not drawn, and lineAt skips it.
    m_drawnYs.fill(nullptr);
    m_valueLabel = QRectF();
    if (m_locked) {
        m_legend.clear();
        // Locked data is not shown: one flat line, no handles.
        m_scratch.clear();
        m_scratch.moveTo(left, top + h / 2.0);
        m_scratch.lineTo(left + w, top + h / 2.0);
        painter.setPen(curvePen);
        painter.drawPath(m_scratch);
        return;
    }

    // Curves that leave the ±12 dB range end at the frame, not over the labels.
    const QRectF plot(left, top, w, h);
    painter.setClipRect(plot);

    // The area between the curve and 0 dB, on the unsmoothed points.
    const auto& xs = m_filter.curveXs();
    const auto& ys = m_filter.curveYs();
    m_scratch.clear();
    // The fill runs from the baseline at the plot's left edge through every curve point and back
    // to the baseline at the right edge.
    m_scratch.moveTo(left, m_filter.baseline());
    for (int i = 0; i < EQFilter::PointCount; ++i)
        m_scratch.lineTo(double(xs[size_t(i)]), double(ys[size_t(i)]));
    m_scratch.lineTo(left + w, m_filter.baseline());
    m_scratch.closeSubpath();
    QColor fill = colour;
    fill.setAlphaF(0.2);
    // The curve is stroked over the fill's edge, so the fill needs no
    // antialiasing, which would cost more than the rest of the picture.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(m_scratch, fill);
    painter.setRenderHint(QPainter::Antialiasing, true);

    m_drawnYs[size_t(m_channel)] = ys.data();
    paintOtherChannels(painter, s, plot);
    paintMeasurement(painter, s);

    // The spline is rebuilt only while m_smoothValid is false, so later paints of an unchanged
    // curve reuse it.
    if (!m_smoothValid) {
        buildCardinalSpline(m_smooth, xs.data(), ys.data(), EQFilter::PointCount);
        m_smoothValid = true;
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(curvePen);
    strokePolyline(painter, m_smooth, plot, m_segments);
    painter.setClipping(false); // the crossover handles may stand half outside

    // Names and handle captions are laid out in the view's font.
    painter.setFont(m_font);
    paintNames(painter, s, plot);
    paintHandles(painter, s);
}

// One rect per row, bands first, then high-pass and low-pass, for the legend and the value label
// to keep clear of.
std::array<QRectF, EQFilter::BandCount + 2> CCFStatic::handleRects() const
{
    std::array<QRectF, Bands + 2> rects;
    for (int row = 0; row <= LowPass; ++row)
        rects[size_t(row)] = m_filter.handleRect(row);
    return rects;
}

void CCFStatic::paintNames(QPainter& painter, double s, const QRectF& plot)
{
    std::array<int, layout::OutputCount> roles{};
    {
        // The roles are copied while the image is locked, and the lock ends before layout and
        // painting.
        const ImageLock lock(m_image);
        const SystemRecord system = m_image.system();
        for (int c = 0; c < layout::OutputCount; ++c)
            roles[size_t(c)] = system.role(c);
    }
    m_legend.setRoles(roles);
    const auto handles = handleRects();
    m_legend.layout(plot, s, m_channel, m_drawnYs, m_filter.curveXs().data(),
                    {handles.data(), int(handles.size())});
    m_legend.paint(painter, s);
}

int CCFStatic::lineAt(const QPointF& pos) const
{
    const auto& xs = m_filter.curveXs();
    const QRectF plot(40.0 * m_filter.scaleFactor(), 10.0 * m_filter.scaleFactor(), m_filter.plotWidth(),
                      m_filter.plotHeight());
    if (m_locked || !plot.contains(pos))
        return NoLine;
    const auto next = std::upper_bound(xs.begin(), xs.end(), float(pos.x()));
    // i is the segment whose left point is at or left of the pointer, clamped so that point i+1
    // exists.
    const int i = std::clamp(int(next - xs.begin()) - 1, 0, EQFilter::PointCount - 2);
    // The distance to the line's segments about the pointer: a crossover's
    // slope is steep, so the height at the pointer's x alone would miss it.
    const auto distance = [&](const float* ys) {
        double nearest = qInf();
        // Segments i-1 to i+1 are tested by projecting the pointer onto each one, clamped to its
        // ends; a segment with an unknown end is skipped.
        for (int k = std::max(0, i - 1); k <= std::min(EQFilter::PointCount - 2, i + 1); ++k) {
            const QPointF a{double(xs[size_t(k)]), double(ys[k])};
            const QPointF b{double(xs[size_t(k + 1)]), double(ys[k + 1])};
            if (!std::isfinite(a.y()) || !std::isfinite(b.y()))
                continue;
            const QPointF ab = b - a;
            const double length = QPointF::dotProduct(ab, ab);
            const double t =
                length > 0 ? std::clamp(QPointF::dotProduct(pos - a, ab) / length, 0.0, 1.0) : 0.0;
            const QPointF d = pos - (a + t * ab);
            nearest = std::min(nearest, std::hypot(d.x(), d.y()));
        }
        return nearest;
    };
    int found = NoLine;
    double best = LineReach * m_filter.scaleFactor();
    // The shown output first: on a tie, the line drawn on top.
    const auto consider = [&](int line) {
        const float* ys = m_drawnYs[size_t(line)];
        if (!ys)
            return;
        const double d = distance(ys);
        // A line must come within LineReach. Later lines must be strictly nearer, so the shown
        // output, considered first, keeps a tie.
        if (d <= best && (found == NoLine || d < best)) {
            found = line;
            best = d;
        }
    };
    consider(m_channel);
    for (int line = 0; line < LineLegend::LineCount; ++line)
        if (line != m_channel)
            consider(line);
    return found;
}

bool CCFStatic::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QLabel::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    // Over a handle the value label says what it is.
    const int line = hitTest(help->pos()).row == NoRow ? lineAt(help->pos()) : NoLine;
    if (line == NoLine) {
        QToolTip::hideText();
        // With no line under the pointer, the tip is hidden and the event still counts as handled.
        event->ignore();
        return true;
    }
    // Moving off the line takes the tip away.
    const int reach = int(std::ceil(LineReach * m_filter.scaleFactor()));
    QToolTip::showText(help->globalPos(), lineName(line), this,
                       QRect(help->pos() - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1)));
    return true;
}

void CCFStatic::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_legend.retranslate();
        update();
    }
    QLabel::changeEvent(event);
}

void CCFStatic::setMeasurement(const GridCurve& measured, double offsetDb)
{
    // The curve is kept as given; the offset is added only for display and in the prediction.
    m_measured = measured;
    m_measurementOffset = offsetDb;
    m_hasMeasurement = true;
    update();
}

void CCFStatic::clearMeasurement()
{
    m_hasMeasurement = false;
    // Also ends a measurement drag, which mouseMoveEvent would otherwise keep applying.
    m_draggingMeasurement = false;
    update();
}

bool CCFStatic::onMeasurement(const QPointF& pos) const
{
    if (!m_hasMeasurement)
        return false;
    const auto& xs = m_filter.curveXs();
    size_t nearest = 0;
    // A linear scan finds the grid index nearest in x; a pointer more than 8 units from it lies
    // beside the plot.
    for (size_t i = 1; i < xs.size(); ++i)
        if (std::abs(double(xs[i]) - pos.x()) < std::abs(double(xs[nearest]) - pos.x()))
            nearest = i;
    if (std::abs(double(xs[nearest]) - pos.x()) > 8.0 * m_filter.scaleFactor())
        return false; // left or right of the plot
    const double reach = 6.0 * m_filter.scaleFactor();
    const GridCurve predicted = predictedResult();
    // The pointer is on the measurement when it is within 6 units vertically of either the shifted
    // measurement or the predicted result at that index.
    for (const double db : {m_measured[nearest] + m_measurementOffset, predicted[nearest]})
        if (std::isfinite(db) && std::abs(m_filter.curveY(db) - pos.y()) <= reach)
            return true;
    return false;
}

CCFStatic::GridCurve CCFStatic::predictedResult() const
{
    GridCurve result;
    const EQFilter::Response& response = m_filter.totalResponse();
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = m_measured[i] + m_measurementOffset + response[i];
    return result;
}

namespace {
// A line through the known points of `db`; an unknown point (NaN) breaks it.
void strokeGridCurve(QPainter& painter, const EQFilter& filter, const CCFStatic::GridCurve& db,
                     QPainterPath& path)
{
    path.clear();
    const auto& xs = filter.curveXs();
    // Unknown points give BrokenLineGap, which breaks the path there instead of bridging the gap.
    appendBrokenLine(path, int(db.size()), [&](int i) {
        return std::isfinite(db[size_t(i)]) ? QPointF(double(xs[size_t(i)]), filter.curveY(db[size_t(i)]))
                                            : BrokenLineGap;
    });
    painter.drawPath(path);
}
} // namespace

void CCFStatic::paintMeasurement(QPainter& painter, double s)
{
    if (!m_hasMeasurement)
        return;
    GridCurve shown = m_measured;
    for (double& v : shown)
        v += m_measurementOffset;
    const GridCurve predicted = predictedResult();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(curvecolours::measurement(), 1.5 * s));
    strokeGridCurve(painter, m_filter, shown, m_scratch);
    painter.setPen(QPen(curvecolours::predicted(), 1.5 * s, Qt::DashLine));
    strokeGridCurve(painter, m_filter, predicted, m_scratch);
    // Both lines' screen heights, NaN where unknown, go into m_lineYs and m_drawnYs, so lineAt can
    // name them and skips their gaps.
    for (const auto& [line, db] : {std::pair<int, const GridCurve*>{LineLegend::MeasurementLine, &shown},
                                   std::pair<int, const GridCurve*>{LineLegend::PredictedLine, &predicted}}) {
        EQFilter::Coordinates& ys = m_lineYs[size_t(line)];
        for (size_t i = 0; i < ys.size(); ++i)
            ys[i] = std::isfinite((*db)[i]) ? float(m_filter.curveY((*db)[i])) : qQNaN();
        m_drawnYs[size_t(line)] = ys.data();
    }
}

void CCFStatic::paintOtherChannels(QPainter& painter, double s, const QRectF& plot)
{
    // The other outputs change through other pages and the link, which the
    // view does not follow, so their lines are drawn from what the image
    // holds at each paint. Those linked to the shown output change with every
    // drag step and are drawn afresh; the rest are kept in a layer that is
    // redrawn only when one of their blocks, or the plot, differs.
    std::array<bool, layout::OutputCount> kept{};
    std::array<bool, layout::OutputCount> live{};
    const QRect area = plot.toAlignedRect();
    QByteArray key;
    // The key starts with the plot and the scale. Each kept output adds its index and its whole
    // output block, so any change to one of them redraws the layer.
    appendKey(key, {area.x(), area.y(), area.width(), area.height(), int(std::lround(s * 1000))});
    {
        const ImageLock lock(m_image);
        for (int c = 0; c < layout::OutputCount; ++c) {
            if (c == m_channel || !m_linesShown[size_t(c)])
                continue;
            // Linked outputs are kept out of the layer and drawn directly after it, above the kept
            // lines.
            if (m_image.links().linked(m_channel, c)) {
                live[size_t(c)] = true;
                continue;
            }
            kept[size_t(c)] = true;
            appendKey(key, {c});
            key.append(reinterpret_cast<const char*>(m_image.outputBytes(lock, c)), layout::OutputBlockSize);
        }
    }
    m_linesLayer.paint(painter, area, key, [&](QPainter& layer) {
        layer.setRenderHint(QPainter::Antialiasing);
        layer.setClipRect(plot);
        for (int c = 0; c < layout::OutputCount; ++c)
            if (kept[size_t(c)])
                strokeOtherChannel(layer, c, s, plot);
    });
    for (int c = 0; c < layout::OutputCount; ++c) {
        if (live[size_t(c)])
            strokeOtherChannel(painter, c, s, plot);
        // A kept line's points were copied when its layer was drawn, from the same bytes.
        if (live[size_t(c)] || kept[size_t(c)])
            m_drawnYs[size_t(c)] = m_lineYs[size_t(c)].data();
    }
}

void CCFStatic::strokeOtherChannel(QPainter& painter, int c, double s, const QRectF& plot)
{
    const int right = int(m_view.width() - 15 * s);
    const int bottom = int(m_view.height() - 30 * s);
    // m_otherChannels is pointed at output c with the same margins as the main plot; its heights
    // are copied into m_lineYs because the next output replaces them.
    m_otherChannels.setPlotArea(int(40 * s), int(10 * s), right, bottom, c);
    buildCardinalSpline(m_otherSmooth, m_otherChannels.curveXs().data(), m_otherChannels.curveYs().data(),
                        EQFilter::PointCount);
    m_lineYs[size_t(c)] = m_otherChannels.curveYs();
    painter.setPen(
        QPen(curvecolours::channel(c), LineLegend::OtherLineWidth * s, Qt::SolidLine, Qt::FlatCap));
    strokePolyline(painter, m_otherSmooth, plot, m_segments);
}

void CCFStatic::paintHandles(QPainter& painter, double s)
{
    const auto drawHandle = [&](int row, const QColor& outline) {
        const QRectF r = m_filter.handleRect(row);
        painter.setPen(QPen(outline, std::max(1.0, s)));
        painter.setBrush(curvecolours::handle());
        // Inset by half a unit on each side, so an outline about one unit wide stays inside the
        // handle rect.
        painter.drawEllipse(r.adjusted(0.5 * s, 0.5 * s, -0.5 * s, -0.5 * s));
        painter.setPen(curvecolours::handleCaption());
        const QStaticText& text = m_captions[size_t(row)];
        painter.drawStaticText(r.center() - QPointF(text.size().width() / 2, m_captionHalfHeight), text);
    };
    // The shown row is skipped here and drawn last, in the highlight colour, above the others.
    for (int row = 0; row <= LowPass; ++row)
        if (row != m_shownRow)
            drawHandle(row, curvecolours::handle());
    if (m_shownRow == NoRow)
        return;

    const QRectF handle = m_filter.handleRect(m_shownRow);
    // The guide line through the shown handle is one scale unit wide, snapped to device pixels, so
    // it stays sharp at any pixel ratio.
    const PixelSnap snap(painter.device()->devicePixelRatioF());
    const int line = snap.devicePixels(s);
    const qreal x = snap.centre(handle.center().x(), line);
    m_scratch.clear();
    m_scratch.moveTo(x, 10.0 * s);
    m_scratch.lineTo(x, 10.0 * s + m_filter.plotHeight());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(curvecolours::highlight(), snap.width(line), Qt::SolidLine, Qt::FlatCap));
    painter.drawPath(m_scratch);
    drawHandle(m_shownRow, curvecolours::highlight());

    // The label goes where it hides no other handle; over curves, a plate keeps it legible.
    const QString text = m_filter.handleLabel(m_shownRow);
    const QFontMetricsF metrics(m_font);
    const QSizeF size(metrics.horizontalAdvance(text) + 10 * s, metrics.height() + 2 * s);
    const auto handles = handleRects();
    const QRectF plot(40.0 * s, 10.0 * s, m_filter.plotWidth(), m_filter.plotHeight());
    const QRectF plate =
        placement::besideHandle(handle, m_filter.labelRect(m_shownRow).center(), size,
                                {handles.data(), int(handles.size())}, plot, ValueLabelGap * s);
    m_valueLabel = plate;
    painter.setPen(Qt::NoPen);
    painter.setBrush(curvecolours::labelPlate());
    painter.drawRoundedRect(plate, 3 * s, 3 * s);
    painter.setPen(curvecolours::label());
    painter.drawText(plate, Qt::AlignCenter | Qt::TextDontClip, text);
    // Crossover rows have no bandwidth handles; a band's two are drawn in the highlight colour.
    if (m_shownRow >= Bands)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(curvecolours::highlight());
    for (auto side : {EQFilter::Side::Left, EQFilter::Side::Right})
        painter.drawRect(m_filter.bandwidthHandleRect(m_shownRow, side));
}

} // namespace vqd
