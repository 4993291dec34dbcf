#pragma once

#include "ImageLayout.h"
#include "ValueScales.h"

#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <array>

namespace vqd {

class ParameterImage;

// The magnitude response of one output channel: each of its 31 EQ bands, its
// high-pass and its low-pass, and their sum, on the 241 frequencies of the EQ
// grid, evaluated as the processor's 96 kHz biquads. Also the curve and handle
// geometry of the EQ curve view, and the edits the view makes by dragging,
// which go straight into the working copy of the image.
//
// Only the GUI thread uses it. Everything is re-read from the image by
// `reload()`, so an instance holds no state beyond a refresh except the flags.
class EQFilter : public QObject
{
    Q_OBJECT
public:
    static constexpr int PointCount = scales::FrequencyCount;
    static constexpr int BandCount = out::BandCount;
    static constexpr int HighPassRow = 31;
    static constexpr int LowPassRow = 32;
    static constexpr int AllRows = -1;

    enum class Side
    {
        Left,
        Right
    }; // the two bandwidth handles of a band

    using Response = std::array<double, PointCount>; // dB at each grid point
    using Coordinates = std::array<float, PointCount>;

    explicit EQFilter(ParameterImage& image, QObject* parent = nullptr);

    // The display scale factor s; the plot's margins are 40·s left and 10·s top.
    // Takes effect at the next setPlotArea().
    void setScaleFactor(double scale) { m_scale = scale; }
    double scaleFactor() const { return m_scale; }

    // The plot rectangle by its corner pixels (so the width is right - left + 1)
    // and the output channel shown; reloads the channel.
    void setPlotArea(int left, int top, int right, int bottom, int channel);
    // Re-reads the channel's EQ and crossover from the working copy, places
    // every handle and recomputes everything.
    void reload();
    // Recomputes one row (a band, HighPassRow or LowPassRow; AllRows for all),
    // then the total and the curve.
    void recompute(int row);

    // Where the drag of a band's handle began: the pointer at the press and
    // the band's frequency and gain then.
    struct BandDragStart
    {
        double x = 0.0;
        double y = 0.0;
        int frequency = 0;
        int gain = scales::FlatGainCode;
    };
    BandDragStart bandDragStart(int band, double x, double y) const
    {
        return {x, y, m_frequency[size_t(band)], m_gain[size_t(band)]};
    }

    // The edits of the curve view. Each returns whether a stored value changed.
    // A band's frequency is the one dragFrequency gives. Its gain is the
    // level at the pointer once the pointer has gone more than a few pixels
    // up or down from the press, and the start gain before: a hand moving a
    // band sideways wanders up and down a little too.
    bool dragBand(const BandDragStart& start, double x, double y, int band);
    // The frequency of a band dragged from `start` with the pointer now at x:
    // the start frequency itself until the pointer has gone more than a few
    // pixels sideways, then the stored frequency of the grid point (the
    // processor's) nearest to where the pointer moved the band.
    int dragFrequency(const BandDragStart& start, double x) const;
    bool dragBandwidth(double x, int band, Side side);
    // `limit` is the other crossover filter's frequency: the high-pass never
    // rises above it, the low-pass never falls below it.
    bool dragCrossover(double x, int limit, int row);

    // While set (graphic EQ), dragging a band changes its gain only.
    void setFrequencyFixed(bool fixed, bool restore);
    bool frequencyFixed() const { return m_frequencyFixed; }
    // The channel's bands and those of every output linked to it back to the
    // defaults, in the working copy and both bypass memories.
    void restoreDefaultEq();
    // On: every band of the channel and of its linked outputs goes flat, the
    // gains being kept in the bypass memories. Off: the gains come back.
    void bypassAll(bool on);

    // The text shown beside the selected handle.
    QString handleLabel(int row) const;

    int channel() const { return m_channel; }
    int plotWidth() const { return m_width; }
    int plotHeight() const { return m_height; }
    // y of 0 dB.
    double baseline() const { return m_baseline; }

    const Response& bandResponse(int band) const { return m_bands[size_t(band)]; }
    const Response& highPassResponse() const { return m_highPass; }
    const Response& lowPassResponse() const { return m_lowPass; }
    const Response& totalResponse() const { return m_total; }
    const Coordinates& curveXs() const { return m_xs; }
    const Coordinates& curveYs() const { return m_ys; }
    // Straight segments through the 241 curve points; the view smooths it.
    const QPainterPath& path() const { return m_path; }

    QRectF handleRect(int row) const { return m_handles[size_t(row)]; }
    QRectF labelRect(int row) const { return m_labels[size_t(row)]; }
    QRectF bandwidthHandleRect(int band, Side side) const;

    // The channel's values as last read or edited.
    int bandFrequency(int band) const { return m_frequency[size_t(band)]; }
    int bandGain(int band) const { return m_gain[size_t(band)]; }
    int bandWidth(int band) const { return m_bandwidth[size_t(band)]; }
    int highPassFrequency() const { return m_highPassFilter.frequency; }
    int lowPassFrequency() const { return m_lowPassFilter.frequency; }

    // Plot coordinates. x: 20 Hz to 20 kHz over three decades; y: +12 dB at the
    // top to -12 dB at the bottom.
    double curveX(double hz) const;
    double handleX(double hz) const;
    double curveY(double db) const;
    double handleY(double db) const;
    // Pixels right of the left margin -> Hz, 20..20000.
    int frequencyAtOffset(double dx) const;

private:
    struct Filter
    {
        int frequency = 0;
        int type = 0;
        int slope = 0;
    };

    void computeBand(int band);
    void computeHighPass();
    void computeLowPass();
    void rebuildTotal();
    void placeBandHandle(int band);
    void placeCrossoverHandle(int row);
    template <typename Edit> void forLinkedOutputs(Edit edit) const;

    ParameterImage& m_image;
    double m_scale = 1.0;
    int m_width = 0;
    int m_height = 0;
    double m_baseline = 0.0;
    int m_channel = 0;
    bool m_frequencyFixed = true;

    std::array<int, BandCount> m_frequency{};
    std::array<int, BandCount> m_bandwidth{};
    std::array<int, BandCount> m_gain{};
    Filter m_highPassFilter;
    Filter m_lowPassFilter;

    std::array<Response, BandCount> m_bands{};
    Response m_highPass{};
    Response m_lowPass{};
    Response m_total{};
    Coordinates m_xs{};
    Coordinates m_ys{};
    QPainterPath m_path;

    std::array<QRectF, BandCount + 2> m_handles{};
    std::array<QRectF, BandCount + 2> m_labels{};
    std::array<QRectF, BandCount> m_leftWidthHandles{};
    std::array<QRectF, BandCount> m_rightWidthHandles{};
};

} // namespace vqd
