#pragma once

#include "PlaceholderPage.h"

namespace vqd {

// Stands in for the Home page: sources, mixer input mode and the output map.
class HomeForm : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit HomeForm(PageContext& context, QWidget* parent = nullptr);

protected:
    QString title() const override;
};

} // namespace vqd
