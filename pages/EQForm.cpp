#include "EQForm.h"

#include "OutputSelection.h"
#include "PageContext.h"

namespace vqd {

EQForm::EQForm(PageContext& context, QWidget* parent) : PlaceholderPage(context, PageId::Eq, "EQForm", parent)
{
    // The page shows the shared current output channel.
    connect(&context.selection, &OutputSelection::currentChannelChanged, this, &EQForm::refresh);
}

QString EQForm::title() const
{
    return tr("EQ");
}

} // namespace vqd
