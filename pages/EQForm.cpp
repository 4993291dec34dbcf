#include "EQForm.h"

namespace vqd {

EQForm::EQForm(PageContext& context, QWidget* parent) : PlaceholderPage(context, "EQForm", parent) {}

QString EQForm::title() const
{
    return tr("EQ");
}

} // namespace vqd
