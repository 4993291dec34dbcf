/*
 * Scales a widget tree built at scale 1 by the factor s. The root is resized, and then every
 * descendant that is not a separate window gets scaled minimum and maximum sizes, pixel fonts it
 * set itself, and its layout margins and spacings, down through nested layouts. A child gets its
 * own geometry scaled only when no parent layout places it. Each call multiplies again, so calling
 * it twice on one tree scales by s twice.
 */
#include "WidgetScaler.h"

#include "ScaleFactor.h"

#include <QLayout>
#include <QWidget>

namespace vqd {

namespace {

int scaled(int v, double s)
{
    // Unbounded maximum sizes stay unbounded.
    return v >= QWIDGETSIZE_MAX ? v : ScaleFactor::scaled(v, s);
}

QSize scaled(const QSize& size, double s)
{
    return QSize(scaled(size.width(), s), scaled(size.height(), s));
}

void scaleLayout(QLayout* layout, double s)
{
    if (!layout)
        return;
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(scaled(m.left(), s), scaled(m.top(), s), scaled(m.right(), s),
                               scaled(m.bottom(), s));
    // Zero or negative spacing is left unchanged.
    if (layout->spacing() > 0)
        layout->setSpacing(scaled(layout->spacing(), s));
    for (int i = 0; i < layout->count(); ++i)
        scaleLayout(layout->itemAt(i)->layout(), s);
}

void scaleWidget(QWidget* w, double s, bool isRoot)
{
    const QSize minimum = w->minimumSize();
    const QSize maximum = w->maximumSize();
    w->setMinimumSize(scaled(minimum, s));
    w->setMaximumSize(scaled(maximum, s));
    const bool managed =
        w->parentWidget() && w->parentWidget()->layout() && w->parentWidget()->layout()->indexOf(w) >= 0;
    if (isRoot) {
        w->resize(scaled(w->size(), s));
    } else if (!managed) {
        const QRect g = w->geometry();
        w->setGeometry(scaled(g.x(), s), scaled(g.y(), s), scaled(g.width(), s), scaled(g.height(), s));
    }
    QFont f = w->font();
    if (w->testAttribute(Qt::WA_SetFont) && f.pixelSize() > 0) {
        f.setPixelSize(scaled(f.pixelSize(), s));
        w->setFont(f);
    }
    scaleLayout(w->layout(), s);
}

} // namespace

void scaleWidgetTree(QWidget* root, double s)
{
    if (!root || s == 1.0)
        return;
    scaleWidget(root, s, true);
    // findChildren is recursive, so grandchildren are reached by this loop, not by scaleWidget.
    for (QWidget* child : root->findChildren<QWidget*>())
        if (!child->isWindow())
            scaleWidget(child, s, false);
}

} // namespace vqd
