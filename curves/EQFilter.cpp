/*
 * Mirrors one output channel's EQ from the parameter image for the EQ curve. The band, high-pass
 * and low-pass settings are copied under the image lock, and each row's response is computed in dB
 * on the frequency grid and kept apart. The rows are then summed into one curve, mapped to pixels
 * and built into a path. Handle and label rectangles are placed from the same settings. Drags turn
 * pointer positions into stored codes, write them to the channel and to linked outputs, then
 * re-place the handle and recompute only the changed row.
 */
#include "EQFilter.h"

#include "FilterDesign.h"
#include "FrequencyGrid.h"
#include "ParameterImage.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace vqd {

namespace {
using Copy = ParameterImage::Copy;

constexpr double HandleSize = 16.0;       // times the scale factor
constexpr double WidthHandleSize = 6.0;   // times the scale factor
constexpr double HighPassHandleDb = -6.0; // the crossover handles sit at fixed levels
constexpr double LowPassHandleDb = -9.0;
// log10 2, which turns a decimal logarithm into octaves in dragBandwidth.
constexpr double Log10Of2 = 0.30102999566398119523;
// A hand pulling a band up or down wanders sideways by a pixel or two, and
// one moving it sideways up and down: that must not move the other value.
constexpr double DragThreshold = 4.0; // times the scale factor
} // namespace

// Only stores the image; the geometry, handles and curves come from setPlotArea.
EQFilter::EQFilter(ParameterImage& image, QObject* parent) : QObject(parent), m_image(image) {}

void EQFilter::setPlotArea(int left, int top, int right, int bottom, int channel)
{
    // Both bounds are inclusive: left 40 and right 1224 give a width of 1185.
    m_height = bottom - top + 1;
    m_width = right - left + 1;
    m_channel = channel;
    // The 0 dB row, used in place of a y that is not finite; it depends on m_height, so it is
    // computed after the height is set.
    m_baseline = handleY(0.0);
    const double* decades = FrequencyGrid::instance().decades();
    // Three decades span the width. With width 1185, third is 395 (integer division), so at scale
    // 1 a grid point with decade value 1.5 lands at 40 + 592.5 = 632.5.
    const int third = m_width / 3;
    for (int i = 0; i < PointCount; ++i)
        m_xs[size_t(i)] = float(40.0 * m_scale + decades[i] * third);
    // The geometry changed, so handles, labels and curves are rebuilt from the image.
    reload();
}

void EQFilter::reload()
{
    {
        // The lock covers only the copy out of the image; placing handles and computing curves
        // afterwards use the copied members alone.
        const ImageLock lock(m_image);
        const OutputBlock block = m_image.output(m_channel);
        for (int b = 0; b < BandCount; ++b) {
            m_frequency[size_t(b)] = block.bandFrequency(b);
            m_gain[size_t(b)] = block.bandGain(b);
            m_bandwidth[size_t(b)] = block.bandWidth(b);
        }
        m_highPassFilter = {block.highPassFrequency(), block.highPassType(), block.highPassSlope()};
        m_lowPassFilter = {block.lowPassFrequency(), block.lowPassType(), block.lowPassSlope()};
    }
    for (int b = 0; b < BandCount; ++b)
        placeBandHandle(b);
    placeCrossoverHandle(HighPassRow);
    placeCrossoverHandle(LowPassRow);
    recompute(AllRows);
}

void EQFilter::recompute(int row)
{
    // Only the named row is recomputed, and the other rows keep their last values. The total is
    // rebuilt from all stored rows in every case, even for a row number that matches no case.
    if (row == AllRows) {
        for (int b = 0; b < BandCount; ++b)
            computeBand(b);
        computeHighPass();
        computeLowPass();
    } else if (row == HighPassRow) {
        computeHighPass();
    } else if (row == LowPassRow) {
        computeLowPass();
    } else if (row >= 0 && row < BandCount) {
        computeBand(row);
    }
    rebuildTotal();
}

void EQFilter::computeBand(int band)
{
    Response& response = m_bands[size_t(band)];
    // With A = 1 numerator and denominator are the same polynomial: exactly 0 dB.
    if (m_gain[size_t(band)] == scales::FlatGainCode) {
        response.fill(0.0);
        return;
    }
    // The processor evaluates a band at the grid frequency nearest to the stored one.
    const double centre = scales::frequencyAt(scales::nearestFrequencyIndex(m_frequency[size_t(band)]));
    // The stored gain and width codes go to the design unchanged; only the centre is snapped.
    const Biquad section = filters::peakingBand(centre, m_gain[size_t(band)], m_bandwidth[size_t(band)]);
    cascadeResponseDb(&section, 1, response.data());
}

void EQFilter::computeHighPass()
{
    const filters::Sections s =
        filters::highPass(m_highPassFilter.frequency, m_highPassFilter.type, m_highPassFilter.slope);
    // A count of 0 gives a flat 0 dB row.
    cascadeResponseDb(s.list.data(), s.count, m_highPass.data());
}

void EQFilter::computeLowPass()
{
    const filters::Sections s =
        filters::lowPass(m_lowPassFilter.frequency, m_lowPassFilter.type, m_lowPassFilter.slope);
    cascadeResponseDb(s.list.data(), s.count, m_lowPass.data());
}

void EQFilter::rebuildTotal()
{
    // Decibels add, so the cascade's response is the sum of the rows: the bands first, then both
    // crossovers.
    m_total.fill(0.0);
    for (const Response& band : m_bands)
        for (int i = 0; i < PointCount; ++i)
            m_total[size_t(i)] += band[size_t(i)];
    for (int i = 0; i < PointCount; ++i)
        m_total[size_t(i)] += m_highPass[size_t(i)] + m_lowPass[size_t(i)];

    const double top = 10.0 * m_scale;
    // The plot height spans 24 dB, with +12 dB at its top. With height 420 and scale 1, a total of
    // -3 dB lands at 10 + 17.5 × 15 = 272.5.
    const double pixelsPerDb = m_height / 24.0;
    for (int i = 0; i < PointCount; ++i) {
        const double y = top + pixelsPerDb * (12.0 - m_total[size_t(i)]);
        // A total that is not finite (the log of a zero magnitude is minus infinity) is drawn on
        // the 0 dB row, so the path stays drawable.
        m_ys[size_t(i)] = std::isfinite(y) ? float(y) : float(m_baseline);
    }

    m_path.clear(); // keeps its storage: no allocation once the first curve is built
    m_path.moveTo(double(m_xs[0]), double(m_ys[0]));
    for (int i = 1; i < PointCount; ++i)
        m_path.lineTo(double(m_xs[size_t(i)]), double(m_ys[size_t(i)]));
}

double EQFilter::curveX(double hz) const
{
    // Maps hertz to x on the three-decade scale from 20 Hz. At scale 1 with width 1185, 2000 Hz is
    // two decades up: 40 + 2 × 395 = 830.
    return 40.0 * m_scale + std::log10(hz / 20.0) * (m_width / 3);
}

double EQFilter::handleX(double hz) const
{
    // The same mapping as curveX, but the offset is truncated to a whole pixel, for placing handle
    // rectangles.
    return std::trunc(std::log10(hz / 20.0) * (m_width / 3)) + 40.0 * m_scale;
}

double EQFilter::curveY(double db) const
{
    return 10.0 * m_scale + m_height / 24.0 * (12.0 - db);
}

double EQFilter::handleY(double db) const
{
    // Rounded to the nearest pixel by adding 0.5 and truncating. At 0 dB with height 420 and scale
    // 1: 210 + 10 = 220.
    return std::trunc(m_height / 24.0 * (12.0 - db) + 0.5) + 10.0 * m_scale;
}

int EQFilter::frequencyAtOffset(double dx) const
{
    // The inverse of the x mapping, clamped to 20..20000 and truncated to whole hertz. With third
    // 395, an offset of 395 gives 200 Hz.
    const double hz = 20.0 * std::pow(10.0, dx / (m_width / 3));
    if (hz > 20000.0)
        return 20000;
    if (!(hz >= 20.0)) // also a plot too narrow to divide by
        return 20;
    return int(hz);
}

QRectF EQFilter::bandwidthHandleRect(int band, Side side) const
{
    return side == Side::Left ? m_leftWidthHandles[size_t(band)] : m_rightWidthHandles[size_t(band)];
}

void EQFilter::placeBandHandle(int band)
{
    const double s = m_scale;
    const double a = HandleSize * s;
    const double plotLeft = 40.0 * s;
    const double plotTop = 10.0 * s;
    const double plotRight = plotLeft + m_width;
    const double hz = m_frequency[size_t(band)];
    const int gain = m_gain[size_t(band)];

    QRectF handle(0, 0, a, a);
    handle.moveCenter(QPointF(handleX(hz), handleY(scales::gainCodeToDb(gain))));
    // Clamped inside the plot vertically. On the left the handle may overhang by half its size, so
    // a band at 20 Hz stays centred on the plot edge; the right side is not clamped.
    if (handle.top() < plotTop)
        handle.moveTop(plotTop);
    if (handle.bottom() > plotTop + m_height)
        handle.moveBottom(plotTop + m_height);
    if (handle.left() < plotLeft - a / 2)
        handle.moveLeft(plotLeft - a / 2);
    m_handles[size_t(band)] = handle;

    // The caption box goes above the handle near the bottom of the plot, and
    // stays inside the plot horizontally.
    QRectF label = handle.translated(0, handle.bottom() >= m_height - 15 ? -30 : 30);
    label.setLeft(handle.center().x() - 80);
    label.setWidth(160);
    // The caption is 160 wide and centred on the handle. Past the right edge it is pulled back in;
    // with the handle within 60 of the plot's left, it starts at the plot's left instead.
    if (label.right() > plotRight) {
        label.moveRight(plotRight);
    } else if (handle.left() < plotLeft + 60) {
        label.setLeft(plotLeft);
        label.setRight(handle.width() + 161);
    }
    m_labels[size_t(band)] = label;

    // The bandwidth code gives octaves, and each width handle sits half that span from the centre.
    // For 2 octaves, halfWidth is 2 and the handles stand at hz / 2 and hz × 2, pushed a further
    // 10 scaled pixels outward.
    const double halfWidth = std::pow(2.0, scales::bandwidthCodeToOctaves(m_bandwidth[size_t(band)]) / 2);
    // Width handles go 18 pixels below the handle's centre for gain codes at or above
    // FlatGainCode, and 18 above it for lower codes.
    const double y = handle.center().y() + (gain >= scales::FlatGainCode ? 18 : -18);
    const double b = WidthHandleSize * s;
    QRectF widthHandle(0, 0, b, b);
    widthHandle.moveCenter(QPointF(handleX(hz / halfWidth) - 10 * s, y));
    m_leftWidthHandles[size_t(band)] = widthHandle;
    widthHandle.moveCenter(QPointF(handleX(hz * halfWidth) + 10 * s, y));
    m_rightWidthHandles[size_t(band)] = widthHandle;
}

void EQFilter::placeCrossoverHandle(int row)
{
    const double s = m_scale;
    const double a = HandleSize * s;
    const double plotLeft = 40.0 * s;
    const double plotRight = plotLeft + m_width;
    const bool highPass = row == HighPassRow;
    const Filter& filter = highPass ? m_highPassFilter : m_lowPassFilter;

    QRectF handle(0, 0, a, a);
    handle.moveCenter(
        QPointF(handleX(filter.frequency), handleY(highPass ? HighPassHandleDb : LowPassHandleDb)));
    // Horizontally clamped: half a handle may overhang the left edge, and the handle may reach 8
    // scaled pixels past the right edge.
    if (handle.left() < plotLeft - a / 2)
        handle.moveLeft(plotLeft - a / 2);
    if (handle.right() > plotRight + 8 * s)
        handle.moveRight(plotRight + 8 * s);
    m_handles[size_t(row)] = handle;

    QRectF label;
    label.setTop(handle.top() - 55 * s);
    label.setBottom(handle.bottom() + (highPass ? 25 : 20) * s);
    label.setLeft(handle.left());
    label.setRight(handle.right() + 50 * s);
    // A label that would pass the plot's right edge is replaced by one 66 scaled pixels wide that
    // ends at that edge.
    if (label.right() > plotRight) {
        label.setLeft(plotRight - 66 * s);
        label.setRight(plotRight);
    }
    m_labels[size_t(row)] = label;
}

template <typename Edit> void EQFilter::forLinkedOutputs(Edit edit) const
{
    // Visits the outputs in index order and calls edit on each one the link table reports as
    // linked to this channel.
    const LinkTable& links = m_image.links();
    for (int c = 0; c < layout::OutputCount; ++c)
        if (links.linked(m_channel, c))
            edit(c);
}

int EQFilter::dragFrequency(const BandDragStart& start, double x) const
{
    const double moved = x - start.x;
    const int third = m_width / 3;
    // Within the threshold, or on a plot too narrow to have a third, the band keeps its frequency
    // exactly.
    if (!(std::abs(moved) > DragThreshold * m_scale) || third <= 0)
        return start.frequency;
    // Moved from where the band stood, not to where the pointer is: the press
    // may have landed anywhere on the handle.
    const double from = std::clamp(double(start.frequency), 20.0, 20000.0);
    // Pointer movement scales the start frequency by a power of ten. With third 395, moving 395
    // pixels right takes 1000 Hz to 10000 Hz, and 395 pixels left takes it to 100 Hz.
    double hz = from * std::pow(10.0, moved / third);
    hz = std::isfinite(hz) ? std::clamp(hz, 20.0, 20000.0) : from;
    // Snapped to a grid point; storableFrequency gives the whole-hertz value stored for a point,
    // and a negative value when none exists.
    int index = scales::nearestFrequencyIndex(hz);
    if (index == scales::nearestFrequencyIndex(start.frequency))
        return start.frequency; // back on its own grid point: exactly as it was
    if (scales::storableFrequency(index) < 0) {
        // A point below 50 Hz that no whole number reaches: the nearer neighbour that one does.
        const int below = index - 1;
        const int above = index + 1;
        const bool belowOk = scales::storableFrequency(below) >= 0;
        const bool aboveOk = scales::storableFrequency(above) >= 0;
        if (belowOk && aboveOk)
            index = hz / scales::frequencyAt(below) < scales::frequencyAt(above) / hz ? below : above;
        else
            index = belowOk ? below : above;
    }
    return scales::storableFrequency(index);
}

bool EQFilter::dragBand(const BandDragStart& start, double x, double y, int band)
{
    if (band < 0 || band >= BandCount)
        return false;
    const double s = m_scale;
    // The pointer's height within the plot, clamped, maps linearly onto +12..-12 dB. With height
    // 420 and scale 1, y = 115 gives dy 105 and 12 - 105 × 24 / 420 = 6 dB.
    const double dy = std::clamp(y - 10.0 * s, 0.0, double(m_height));
    int hz = m_frequency[size_t(band)];
    // With the frequency fixed, the band moves only up and down.
    if (!m_frequencyFixed)
        hz = dragFrequency(start, x);
    // The gain follows the pointer without an offset, so the 0 dB line gives 0 dB.
    const double db = std::clamp(12.0 - dy * 24.0 / m_height, -12.0, 12.0);

    const int oldGain = m_gain[size_t(band)];
    const bool sameFrequency = hz == m_frequency[size_t(band)];
    const bool levelKept = !(std::abs(y - start.y) > DragThreshold * s);
    if (sameFrequency && !levelKept && dy > 0 && std::trunc(scales::gainCodeToDb(oldGain)) == db)
        return false;

    // Within the vertical threshold, the gain stays at its value at the press. Otherwise dB become
    // a code as dB × 10 + 600, quantised to the page's gain step: 6 dB gives 660 before
    // quantising.
    const int gain =
        levelKept ? start.gain : scales::quantiseGain(int(db * 10 + 600), m_image.pageState().eqGainStep);
    // Nothing changed, so there is no image write and no recompute, and false is returned.
    if (sameFrequency && gain == oldGain)
        return false;
    m_frequency[size_t(band)] = hz;
    m_gain[size_t(band)] = gain;
    {
        const ImageLock lock(m_image);
        const OutputBlock block = m_image.output(m_channel);
        block.setBandFrequency(band, hz);
        block.setBandGain(band, gain);
        // Linked outputs follow the gain as a relative change; the EQ page
        // copies the frequency to them when it hears of the change.
        const int difference = gain - oldGain;
        // Each linked band gets the same code difference, clamped to the EQ gain range, so it
        // keeps its own level plus the change.
        if (difference != 0) {
            forLinkedOutputs([&](int c) {
                const OutputBlock block = m_image.output(c);
                block.setBandGain(band, std::clamp(block.bandGain(band) + difference, scales::MinEqGainCode,
                                                   scales::MaxEqGainCode));
            });
        }
    }
    placeBandHandle(band);
    recompute(band);
    return true;
}

bool EQFilter::dragBandwidth(double x, int band, Side side)
{
    if (band < 0 || band >= BandCount)
        return false;
    // The pointer's frequency in whole hertz, within 20..20000.
    const double pointer = frequencyAtOffset(x - 40.0 * m_scale);
    const double centre = m_frequency[size_t(band)];
    // The ratio from centre to pointer, taken outward on either side, is half the bandwidth. A
    // pointer at 2000 Hz to the right of a 1000 Hz band is 1 octave away, so 2 octaves are asked
    // for.
    const double ratio = side == Side::Left ? centre / pointer : pointer / centre;
    // The handles sit half the bandwidth either side of the centre.
    const int code = scales::octavesToBandwidthCode(2 * std::log10(ratio) / Log10Of2);
    if (code == m_bandwidth[size_t(band)])
        return false;
    m_bandwidth[size_t(band)] = code;
    m_image.output(m_channel).setBandWidth(band, code);
    placeBandHandle(band);
    recompute(band);
    return true;
}

bool EQFilter::dragCrossover(double x, int limit, int row)
{
    if (row != HighPassRow && row != LowPassRow)
        return false;
    const bool highPass = row == HighPassRow;
    Filter& filter = highPass ? m_highPassFilter : m_lowPassFilter;
    // The offset is held at the plot's right edge at most, where three thirds of the width map to
    // 20000 Hz.
    const int pointer = frequencyAtOffset(std::min(x - 40.0 * m_scale, double(m_width)));
    if (pointer == filter.frequency)
        return false;
    const int hz = highPass ? std::min(limit, pointer) : std::max(limit, pointer);
    // limit keeps a high-pass at or below it and a low-pass at or above it. With limit 8000, a
    // high-pass dragged to 9000 stops at 8000; if it already stands there, nothing changes.
    if (hz == filter.frequency)
        return false;
    const int difference = hz - filter.frequency;
    filter.frequency = hz;
    placeCrossoverHandle(row);
    recompute(row);

    // The lock lasts until the return, so it also covers the writes to linked outputs.
    const ImageLock lock(m_image);
    const OutputBlock block = m_image.output(m_channel);
    if (highPass)
        block.setHighPassFrequency(hz);
    else
        block.setLowPassFrequency(hz);
    // A linked output moves by the same difference but its own high-pass never
    // passes its own low-pass.
    forLinkedOutputs([&](int c) {
        const OutputBlock linked = m_image.output(c);
        if (highPass) {
            // Example: a drag from 100 to 300 Hz (+200) takes a linked high-pass at 150 Hz to 350
            // Hz, or to that output's low-pass if the low-pass is lower.
            const int moved = std::clamp(linked.highPassFrequency() + difference, 20, 20000);
            linked.setHighPassFrequency(std::min(moved, linked.lowPassFrequency()));
        } else {
            const int moved = std::clamp(linked.lowPassFrequency() + difference, 20, 20000);
            linked.setLowPassFrequency(std::max(moved, linked.highPassFrequency()));
        }
    });
    return true;
}

void EQFilter::setFrequencyFixed(bool fixed, bool restore)
{
    m_frequencyFixed = fixed;
    // Restoring resets every band on this and the linked outputs to the defaults, then reloads.
    if (restore)
        restoreDefaultEq();
}

void EQFilter::restoreDefaultEq()
{
    {
        const ImageLock lock(m_image);
        const auto restore = [this](int c) {
            const OutputBlock defaults = m_image.output(c, Copy::Default);
            for (int b = 0; b < BandCount; ++b) {
                const int hz = defaults.bandFrequency(b);
                const int gain = defaults.bandGain(b);
                const int width = defaults.bandWidth(b);
                // The defaults go into the working copy and both bypass copies, so a later bypass
                // toggle brings back the defaults rather than older gains.
                for (Copy copy : {Copy::Working, Copy::BandBypass, Copy::ChannelBypass})
                    m_image.output(c, copy).setBand(b, hz, gain, width);
            }
        };
        restore(m_channel);
        forLinkedOutputs(restore);
    }
    // The lock's scope ends before reload, which takes the lock itself.
    reload();
}

void EQFilter::bypassAll(bool on)
{
    {
        const ImageLock lock(m_image);
        const auto bypass = [this, on](int c) {
            const OutputBlock working = m_image.output(c);
            const OutputBlock channelBypass = m_image.output(c, Copy::ChannelBypass);
            // Off: the working gains come back from the channel-bypass copy saved when bypass went
            // on.
            if (!on) {
                for (int b = 0; b < BandCount; ++b)
                    working.setBandGain(b, channelBypass.bandGain(b));
                return;
            }
            const OutputBlock bandBypass = m_image.output(c, Copy::BandBypass);
            const OutputBlock defaults = m_image.output(c, Copy::Default);
            // On: each current gain is saved in both bypass copies, then the working gain is set
            // to the default one; frequencies and widths stay as they are.
            for (int b = 0; b < BandCount; ++b) {
                const int gain = working.bandGain(b);
                bandBypass.setBandGain(b, gain);
                channelBypass.setBandGain(b, gain);
                working.setBandGain(b, defaults.bandGain(b));
            }
        };
        bypass(m_channel);
        forLinkedOutputs(bypass);
    }
    reload();
}

QString EQFilter::handleLabel(int row) const
{
    if (row == HighPassRow || row == LowPassRow) {
        const Filter& filter = row == HighPassRow ? m_highPassFilter : m_lowPassFilter;
        // Translated on every call: the language may change while the curve is shown.
        if (filter.slope == filters::SlopeOff)
            return QCoreApplication::translate("EQFilter", "关闭");
        return QString::number(filter.frequency) + QLatin1String("Hz");
    }
    // A row that is neither a crossover nor a band gives an empty string.
    if (row < 0 || row >= BandCount)
        return QString();
    // A band reads as frequency, Q to three decimals and gain to one decimal, such as "1000Hz
    // 1.414Q  -3.0dB".
    return QStringLiteral("%1Hz  %2Q  %3dB")
        .arg(m_frequency[size_t(row)])
        .arg(scales::bandwidthCodeToQ(m_bandwidth[size_t(row)]), 0, 'f', 3)
        .arg(scales::gainCodeToDb(m_gain[size_t(row)]), 0, 'f', 1);
}

} // namespace vqd
