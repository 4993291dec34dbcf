#include "MixerForm.h"

namespace vqd {

MixerForm::MixerForm(PageContext& context, QWidget* parent) : PlaceholderPage(context, PageId::Mixer, "MixerForm", parent) {}

QString MixerForm::title() const
{
    return tr("合频");
}

} // namespace vqd
