/*
 * Lays out a row of equal-width strips with a titles column to their left, by hand rather than
 * through a QLayout. The size hints add the titles width, a gap and the strip widths, and take the
 * tallest height. place takes each strip's wanted centre from the centreOf callback, or else
 * spaces the strips evenly after the titles. lefts then keeps those positions when they do not
 * overlap and fit, and otherwise packs the strips edge to edge around the midpoint of the first
 * and last centres, clamped into range. place reruns on resize, move and layout requests, and when
 * centreOf is set.
 */
#include "BandStripRow.h"

#include "ScaleFactor.h"

#include <QMoveEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace vqd {

namespace {
// Between the titles and the first strip.
int titlesGap()
{
    return ScaleFactor::px(4);
}

// The size a layout would give the widget.
QSize laidOutSize(const QWidget* w)
{
    // The size hint is raised to the minimum and then capped at the maximum.
    return w->sizeHint().expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
}
} // namespace

BandStripRow::BandStripRow(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BandStripRow::setTitles(QWidget* titles)
{
    m_titles = titles;
    titles->setParent(this);
    updateGeometry();
}

void BandStripRow::addStrip(QWidget* strip)
{
    strip->setParent(this);
    m_strips.append(strip);
    updateGeometry();
}

void BandStripRow::setCentreOf(CentreOf centreOf)
{
    m_centreOf = std::move(centreOf);
    place();
}

int BandStripRow::stripWidth() const
{
    // The first strip's width is used for every strip.
    return m_strips.isEmpty() ? 0 : laidOutSize(m_strips.first()).width();
}

int BandStripRow::titlesWidth() const
{
    return m_titles ? laidOutSize(m_titles).width() : 0;
}

int BandStripRow::rowHeight() const
{
    int h = m_titles ? laidOutSize(m_titles).height() : 0;
    for (QWidget* strip : m_strips)
        h = std::max(h, laidOutSize(strip).height());
    return h;
}

QSize BandStripRow::minimumSizeHint() const
{
    // For example, titles 60 wide, a gap of 4 and three strips 40 wide give a width of 184.
    return {titlesWidth() + titlesGap() + stripWidth() * int(m_strips.size()), rowHeight()};
}

QSize BandStripRow::sizeHint() const
{
    return minimumSizeHint();
}

QVector<int> BandStripRow::lefts(const QVector<double>& centres, int width, int from, int to)
{
    const int n = int(centres.size());
    QVector<int> result(n);
    if (n == 0)
        return result;
    bool apart = true;
    for (int i = 0; i < n; ++i) {
        // Centres 100 and 130 with width 40 give lefts 80 and 110; 110 is less than 80 + 40, so
        // the strips are not apart.
        result[i] = int(std::lround(centres[i] - width / 2.0));
        if (i > 0 && result[i] < result[i - 1] + width)
            apart = false;
    }
    // Wanted positions are kept only if no strips overlap and all of them lie within from..to.
    if (apart && result.first() >= from && result.last() + width <= to)
        return result;
    const int total = n * width;
    const double middle = (centres.first() + centres.last()) / 2;
    int start = int(std::lround(middle - total / 2.0));
    // With two strips 40 wide, the total is 80 and a middle of 115 gives start 75. If to - total
    // is below from, the max picks from and the packed strips run past the right edge.
    start = std::max(from, std::min(start, to - total));
    for (int i = 0; i < n; ++i)
        result[i] = start + i * width;
    return result;
}

void BandStripRow::place()
{
    const int w = stripWidth();
    const int h = rowHeight();
    const int titles = titlesWidth();
    const int from = titles + titlesGap();
    QVector<double> centres(m_strips.size());
    for (int i = 0; i < centres.size(); ++i)
        centres[i] = m_centreOf ? m_centreOf(i) : from + (i + 0.5) * w;
    const QVector<int> left = lefts(centres, w, from, width());
    for (int i = 0; i < m_strips.size(); ++i)
        m_strips[i]->setGeometry(left[i], 0, w, h);
    // The titles stay just left of the first strip, right-aligned to it.
    if (m_titles) {
        const int right = left.isEmpty() ? from : left.first();
        // The titles are clamped to x = 0 when the first strip sits too close to the left edge.
        m_titles->setGeometry(std::max(0, right - titlesGap() - titles), 0, titles, h);
    }
}

bool BandStripRow::event(QEvent* event)
{
    // A title's text changed with the language: its column is wider or narrower.
    if (event->type() == QEvent::LayoutRequest) {
        // updateGeometry makes the parent re-read the size hint, which the new title width has
        // changed.
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void BandStripRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void BandStripRow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    place();
}

} // namespace vqd
