#pragma once

#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QStaticText>

#include <array>

class QPainter;

namespace vqd {

class EQFilter;

// What lies under the curves: the theme's logo as a watermark, the plot frame,
// the grid every 3 dB and at the decade steps, and the level and frequency
// labels. The plot is the one `EQFilter` was given.
class CurveBackdrop
{
public:
    CurveBackdrop();
    void paint(QPainter& painter, const EQFilter& plot, double scale, const QFont& font);

private:
    // The logo rendered from its SVG at the size it is shown, kept until the
    // plot or the screen changes.
    const QPixmap& logo(const QSize& fit, qreal devicePixelRatio);

    std::array<QStaticText, 18> m_labels; // nine levels, nine frequencies
    QFont m_labelFont;
    QPixmap m_logo;
    QSize m_logoFit;
    qreal m_logoRatio = 0.0;
};

} // namespace vqd
