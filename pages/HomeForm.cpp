#include "HomeForm.h"

namespace vqd {

HomeForm::HomeForm(PageContext& context, QWidget* parent) : PlaceholderPage(context, PageId::Home, "HomeForm", parent) {}

QString HomeForm::title() const
{
    return tr("主页");
}

} // namespace vqd
