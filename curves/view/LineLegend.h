#pragma once

#include "ImageLayout.h"
#include "LabelPlacement.h"

#include <QFont>
#include <QPen>
#include <QRectF>
#include <QStaticText>
#include <QString>

#include <array>

class QPainter;

namespace vqd {

// The names of the lines the curve view draws, so that lines of one shape can
// be told apart: a label where each output's line ends ("CH-3 前左中频", its
// channel and speaker role) and a small legend of every line drawn. Labels
// are nudged up or down until none hides a handle, the legend or another
// label; the legend takes the corner of the plot where it hides the fewest
// handles and line points.
//
// Laid out at every paint, since a drag moves lines and handles, without
// allocating; a name is laid out as text only when it changes (a role, the
// language or the font).
class LineLegend
{
public:
    // Lines 0..11 are the outputs'.
    static constexpr int MeasurementLine = layout::OutputCount;
    static constexpr int PredictedLine = layout::OutputCount + 1;
    static constexpr int LineCount = layout::OutputCount + 2;
    static constexpr int NoLine = -1;
    // The lines' widths, times the scale factor: the shown output's stands out.
    static constexpr double MainLineWidth = 2.5;
    static constexpr double OtherLineWidth = 1.5;

    // y of each line at the grid points (NaN where unknown), or null where
    // the line is not drawn.
    using LineYs = std::array<const float*, LineCount>;

    LineLegend();

    void setFont(const QFont& font);
    // The names in the current language, from the next layout on.
    void retranslate();
    // The speaker role of each output; a name changes only with its role.
    void setRoles(const std::array<int, layout::OutputCount>& roles);
    // "CH-3 前左中频", "CH-9" for an output without a role, or the
    // measurement lines' names.
    QString name(int line) const;

    // Lays out the names of the lines of `ys` over the plot for the output
    // `main` (whose line stands out). Labels mark the output lines when there
    // is more than one; the legend shows when more than one line is drawn.
    // `xs` are the grid points' x; `handles` are kept clear.
    void layout(const QRectF& plot, double s, int main, const LineYs& ys, const float* xs,
                placement::Obstacles handles);
    // The painter's font must be the one given to setFont: in another the
    // painter would lay every name out again.
    void paint(QPainter& painter, double s) const;
    // Nothing named, as while the data is locked.
    void clear();

    // As laid out by the last layout(); empty when not shown.
    QRectF labelRect(int line) const { return m_labels[size_t(line)]; }
    QRectF legendRect() const { return m_legend; }
    // The legend's lines, top to bottom and column by column.
    int legendCount() const { return m_entryCount; }
    int legendLine(int entry) const { return m_entries[size_t(entry)]; }

private:
    void prepare(int line);
    void preparePens(double s);

    QFont m_font;
    std::array<QStaticText, LineCount> m_names;
    std::array<int, layout::OutputCount> m_roles;
    bool m_prepared = false;

    int m_main = 0;
    // Made once per scale: a pen made at every paint would allocate.
    double m_penScale = 0.0;
    std::array<QPen, LineCount> m_textPens;
    std::array<QPen, LineCount> m_swatchPens;
    std::array<QPen, LineCount> m_leaderPens;
    std::array<QRectF, LineCount> m_labels{};
    // Where each label's line ends, for its leader.
    std::array<QPointF, LineCount> m_ends{};
    QRectF m_legend;
    std::array<int, LineCount> m_entries{};
    std::array<QPointF, LineCount> m_entryAt{}; // the swatch's left end, at the text's middle
    int m_entryCount = 0;
    double m_rowHeight = 0.0;
};

} // namespace vqd
