#pragma once

#include "CachedLayer.h"
#include "CurveBackdrop.h"
#include "EQFilter.h"
#include "ImageLayout.h"
#include "LineLegend.h"

#include <QLabel>
#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QStaticText>
#include <QVector>

#include <array>

namespace vqd {

class Circlewidget;
class ParameterImage;

// The EQ curve of the current output channel: the response of its 31 bands
// and its crossover, the curves of other channels the user switched on, a
// numbered handle per band and one per crossover filter. Pointing at a handle
// shows it; dragging it edits the band or filter in the working copy of the
// image through `EQFilter`. The view sends nothing: the link's change
// detection finds the edited records. With more than one line drawn, each
// line is named where it ends and in a legend, and pointing at a line names
// it in a tooltip.
class CCFStatic : public QLabel
{
    Q_OBJECT
public:
    static constexpr int NoRow = -1;
    static constexpr int NoLine = LineLegend::NoLine;

    explicit CCFStatic(ParameterImage& image, QWidget* parent = nullptr);

    // The view's rectangle (right - left and bottom - top are its size) and the
    // output channel shown. The plot keeps 40·s left, 10·s above, 15·s right
    // and 30·s below for the labels. Resizing the view calls it again.
    void setChannelGeometry(int left, int top, int right, int bottom, int channel);
    int channel() const { return m_channel; }

    // Makes `row` selected and shown. selectRow re-reads the channel through a
    // new plot area, reloadRow through EQFilter::reload; both repaint.
    void selectRow(int row);
    void reloadRow(int row);
    void clearHover() { m_hoveredRow = NoRow; }

    void setFrequencyFixed(bool fixed, bool restore);
    void restoreDefaultEq();
    void bypassAll(bool on);

    // Whether the curve of another output is drawn as well.
    void setChannelLineShown(int channel, bool shown);
    bool channelLineShown(int channel) const { return m_linesShown[size_t(channel)]; }

    // A measurement of the shown output: dB on the EQ grid's points (NaN
    // where unknown), already levelled. It is drawn `offsetDb` higher, with the
    // result the processor would give beside it: the measurement plus the
    // output's response. clearMeasurement() removes both lines.
    using GridCurve = std::array<double, EQFilter::PointCount>;
    void setMeasurement(const GridCurve& measured, double offsetDb);
    void clearMeasurement();
    bool hasMeasurement() const { return m_hasMeasurement; }
    // The predicted result as drawn: measurement + offset + response (NaN where unknown).
    GridCurve predictedResult() const;
    double measurementOffset() const { return m_measurementOffset; }
    // Whether `pos` lies on the measurement or the predicted line, where a
    // press that misses every handle drags both up or down.
    bool onMeasurement(const QPointF& pos) const;

    bool isLocked() const { return m_locked; }

    // The line drawn at the last paint that passes within a few pixels of
    // `pos` (an output's, or LineLegend::MeasurementLine or PredictedLine), the
    // nearest; NoLine when there is none.
    int lineAt(const QPointF& pos) const;
    QString lineName(int line) const { return m_legend.name(line); }
    // The lines' labels and legend as laid out at the last paint.
    const LineLegend& legend() const { return m_legend; }
    // Where the shown row's value was written at the last paint.
    QRectF valueLabelRect() const { return m_valueLabel; }

    int selectedRow() const { return m_selectedRow; }
    int hoveredRow() const { return m_hoveredRow; }
    int shownRow() const { return m_shownRow; }
    const EQFilter& filter() const { return m_filter; }
    const Circlewidget& ring() const { return *m_ring; }

public slots:
    // Follows the current output channel.
    void setChannel(int channel);
    // While the data is locked the view shows a flat line and takes no edits.
    void setLocked(bool locked);

signals:
    // A handle was pressed, or a drag step changed a value of `row`.
    void eqChanged(int row, bool);
    // A drag of the measurement ended at this offset (dB, in 0.1 dB steps).
    void measurementOffsetChanged(double offsetDb);
    // The plot took a new size or scale: what is laid out along its
    // frequency axis (the EQ page's band strips) follows.
    void plotAreaChanged();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class Part
    {
        Handle,
        LeftWidth,
        RightWidth
    };
    struct Hit
    {
        int row = NoRow;
        Part part = Part::Handle;
    };

    Hit hitTest(const QPointF& pos) const;
    bool drag(const QPointF& pos);
    void curveChanged() { m_smoothValid = false; }
    void paintOtherChannels(QPainter& painter, double s, const QRectF& plot);
    void strokeOtherChannel(QPainter& painter, int c, double s, const QRectF& plot);
    void paintHandles(QPainter& painter, double s);
    void paintMeasurement(QPainter& painter, double s);
    void paintNames(QPainter& painter, double s, const QRectF& plot);
    // Every row's handle, in row order.
    std::array<QRectF, EQFilter::BandCount + 2> handleRects() const;
    void placeRing(double s);
    void prepareCaptions();

    ParameterImage& m_image;
    EQFilter m_filter;
    EQFilter m_otherChannels; // only computes the curves of the other outputs
    CurveBackdrop m_backdrop;
    CachedLayer m_backdropLayer;
    CachedLayer m_linesLayer; // the other outputs' lines that a drag does not move
    Circlewidget* m_ring;
    QFont m_font;
    std::array<QStaticText, EQFilter::BandCount + 2> m_captions; // "1".."31", "H", "L"
    qreal m_captionHalfHeight = 0;

    int m_channel = 0;
    QRect m_view;
    int m_selectedRow = NoRow;
    int m_hoveredRow = NoRow;
    int m_shownRow = NoRow;
    Part m_dragPart = Part::Handle;
    EQFilter::BandDragStart m_bandDrag;
    bool m_locked = false;
    std::array<bool, layout::OutputCount> m_linesShown{};

    GridCurve m_measured{};
    double m_measurementOffset = 0.0;
    bool m_hasMeasurement = false;
    bool m_draggingMeasurement = false;
    double m_dragStartY = 0.0;
    double m_dragStartOffset = 0.0;

    QPolygonF m_smooth; // the main curve smoothed, rebuilt after it changes
    bool m_smoothValid = false;
    QPolygonF m_otherSmooth;
    // The lines drawn at the last paint: y at each grid point, null where not
    // drawn. The other outputs' and the measurement's are copied here when
    // drawn; the shown output's are its filter's.
    std::array<EQFilter::Coordinates, LineLegend::LineCount> m_lineYs{};
    LineLegend::LineYs m_drawnYs{};
    LineLegend m_legend;
    QRectF m_valueLabel;
    QPainterPath m_scratch;
    QVector<QLineF> m_segments;
};

} // namespace vqd
