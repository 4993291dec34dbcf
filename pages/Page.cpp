/*
 * Supplies the base page's default focus order: every NumSpin descendant that is visible within
 * the page and enabled, in findChildren order.
 */
#include "Page.h"

#include "NumSpin.h"

namespace vqd {

Page::Page(PageContext& context, PageId id, QWidget* parent) : QWidget(parent), m_context(context), m_id(id)
{
}

QList<NumSpin*> Page::focusBoxes() const
{
    QList<NumSpin*> boxes;
    for (NumSpin* box : findChildren<NumSpin*>())
        if (box->isVisibleTo(this) && box->isEnabled())
            boxes.append(box);
    return boxes;
}

} // namespace vqd
