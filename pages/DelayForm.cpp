#include "DelayForm.h"

namespace vqd {

DelayForm::DelayForm(PageContext& context, QWidget* parent) : PlaceholderPage(context, "DelayForm", parent) {}

QString DelayForm::title() const
{
    return tr("延时");
}

} // namespace vqd
