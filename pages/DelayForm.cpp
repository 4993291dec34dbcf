#include "DelayForm.h"

#include "OutputSelection.h"
#include "PageContext.h"

namespace vqd {

DelayForm::DelayForm(PageContext& context, QWidget* parent) : PlaceholderPage(context, PageId::Delay, "DelayForm", parent)
{
    // The page shows the shared current output channel.
    connect(&context.selection, &OutputSelection::currentChannelChanged, this, &DelayForm::refresh);
}

QString DelayForm::title() const
{
    return tr("延时");
}

} // namespace vqd
