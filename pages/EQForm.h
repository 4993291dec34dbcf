#pragma once

#include "PlaceholderPage.h"

namespace vqd {

// Stands in for the output EQ page: bands, curve and crossover panels.
class EQForm : public PlaceholderPage
{
    Q_OBJECT
public:
    explicit EQForm(PageContext& context, QWidget* parent = nullptr);

protected:
    QString title() const override;
};

} // namespace vqd
