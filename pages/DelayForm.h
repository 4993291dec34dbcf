#pragma once

#include "PlaceholderPage.h"

namespace vqd {

// Stands in for the Delay page: time alignment and the car picture.
class DelayForm : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit DelayForm(PageContext& context, QWidget* parent = nullptr);

protected:
    QString title() const override;
};

} // namespace vqd
