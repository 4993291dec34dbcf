#pragma once

#include "PlaceholderPage.h"

namespace vqd {

// Stands in for the Mixer page: the inputs mixed into each output.
class MixerForm : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit MixerForm(PageContext& context, QWidget* parent = nullptr);

protected:
    QString title() const override;
};

} // namespace vqd
