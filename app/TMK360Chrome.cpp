// Window chrome of the main window: dragging by the title area, resizing from
// the edges and the bottom-right corner, maximising and restoring.
#include "TMK360.h"

#include "ScaleFactor.h"

#include <QMouseEvent>
#include <QPushButton>

namespace vqd {

namespace {
int px(int designed)
{
    return ScaleFactor::px(designed);
}
// A drag released within this many pixels of the top of the available area maximises the window.
constexpr int SnapToTopPx = 3;
} // namespace

// The corner is tested first, so a point in the bottom-right square counts as BottomRight rather
// than Right or Bottom; a maximised window has no resize edges at all.
TMK360::Edge TMK360::edgeAt(const QPoint& pos) const
{
    if (m_maximised)
        return Edge::None;
    const int corner = px(6);
    // The side band stays at least 2 pixels wide, however small the scale makes it.
    const int edge = std::max(2, px(2));
    if (pos.x() >= width() - corner && pos.y() >= height() - corner)
        return Edge::BottomRight;
    if (pos.x() <= edge)
        return Edge::Left;
    if (pos.x() >= width() - edge)
        return Edge::Right;
    if (pos.y() <= edge)
        return Edge::Top;
    if (pos.y() >= height() - edge)
        return Edge::Bottom;
    return Edge::None;
}

void TMK360::updateCursor(const QPoint& pos)
{
    switch (edgeAt(pos)) {
    case Edge::BottomRight:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case Edge::Left:
    case Edge::Right:
        setCursor(Qt::SizeHorCursor);
        break;
    case Edge::Top:
    case Edge::Bottom:
        setCursor(Qt::SizeVerCursor);
        break;
    case Edge::None:
        unsetCursor();
        break;
    }
}

void TMK360::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->pos();
    // The press position and geometry are kept so that each move is computed from the press, not
    // by adding up small steps.
    m_pressGlobal = event->globalPos();
    m_pressGeometry = geometry();
    m_resizeEdge = edgeAt(pos);
    // Dragging starts only in the title band, between 2 and 40 designed pixels from the top, and
    // away from the side edges and any resize edge.
    if (m_resizeEdge == Edge::None && pos.y() > px(2) && pos.y() < px(40) && pos.x() > px(2) &&
        pos.x() < width() - px(2)) {
        m_dragging = true;
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    }
    event->accept();
}

void TMK360::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        updateCursor(event->pos());
        QDialog::mouseMoveEvent(event);
        return;
    }
    const QPoint global = event->globalPos();
    if (m_dragging) {
        // A maximised window restores under the cursor: a press at x 960 of 1920 gives relX 0.5,
        // so with a normal width of 1000 the offset is 500 and the cursor stays mid-window.
        if (m_maximised) {
            // Back to the normal size under the cursor, at the same relative place.
            const double relX = double(event->pos().x()) / std::max(1, width());
            const QSize normal = m_normalGeometry.size();
            setMaximised(false);
            resize(normal);
            m_dragOffset = QPoint(int(relX * normal.width()), m_dragOffset.y());
        }
        move(global - m_dragOffset);
        return;
    }
    // A press outside both the title band and the edges moves nothing.
    if (m_resizeEdge == Edge::None)
        return;
    const QPoint delta = global - m_pressGlobal;
    QRect g = m_pressGeometry;
    const QSize minimum = minimumSize();
    switch (m_resizeEdge) {
    case Edge::BottomRight:
        g.setWidth(std::max(minimum.width(), g.width() + delta.x()));
        g.setHeight(std::max(minimum.height(), g.height() + delta.y()));
        break;
    case Edge::Right:
        g.setWidth(std::max(minimum.width(), g.width() + delta.x()));
        break;
    case Edge::Bottom:
        g.setHeight(std::max(minimum.height(), g.height() + delta.y()));
        break;
    case Edge::Left:
        // The right edge stays put and the left stops where the width would drop below the
        // minimum: with right 999 and minimum width 600, left stops at 400.
        g.setLeft(std::min(g.right() - minimum.width() + 1, g.left() + delta.x()));
        break;
    case Edge::Top:
        g.setTop(std::min(g.bottom() - minimum.height() + 1, g.top() + delta.y()));
        break;
    case Edge::None:
        break;
    }
    setGeometry(g);
}

void TMK360::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing a drag near the top maximises; the geometry from before the drag becomes the one
    // that restoring returns to.
    if (m_dragging && event->button() == Qt::LeftButton && !m_maximised &&
        event->globalPos().y() <= availableArea().top() + SnapToTopPx) {
        m_normalGeometry = m_pressGeometry;
        setMaximised(true);
    }
    m_dragging = false;
    m_resizeEdge = Edge::None;
    QDialog::mouseReleaseEvent(event);
}

void TMK360::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click in the title band toggles maximising, as the button does.
    if (event->button() == Qt::LeftButton && event->pos().y() > px(2) && event->pos().y() < px(40)) {
        on_btnMenu_Max_clicked();
        return;
    }
    QDialog::mouseDoubleClickEvent(event);
}

void TMK360::leaveEvent(QEvent* event)
{
    // During a drag or resize the cursor keeps its shape even outside the window.
    if (!m_dragging && m_resizeEdge == Edge::None)
        unsetCursor();
    QDialog::leaveEvent(event);
}

void TMK360::on_btnMenu_Max_clicked()
{
    // Normal geometry is saved only when leaving the normal state, so restoring never overwrites
    // it.
    if (!m_maximised)
        m_normalGeometry = geometry();
    setMaximised(!m_maximised);
}

void TMK360::setMaximised(bool maximised)
{
    m_maximised = maximised;
    // Maximising here only sets the geometry to the available area, and the button and tooltip
    // follow it.
    setGeometry(maximised ? availableArea() : m_normalGeometry);
    m_max->setChecked(maximised);
    m_max->setToolTip(maximised ? tr("还原") : tr("最大化"));
    unsetCursor();
}

} // namespace vqd
