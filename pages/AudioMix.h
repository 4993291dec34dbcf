#pragma once

#include "SourcePanel.h"

namespace vqd {

// The mix-source panel of the Home page: the source mixed in on top of the
// main source, or none. A source that is also the main source cannot be mixed
// onto itself: its tile and caption are drawn greyed.
class AudioMix : public SourcePanel
{
    Q_OBJECT
public:
    explicit AudioMix(PageContext& context, QWidget* parent = nullptr);

    void refresh();
    void retranslate();
    // Greys the tile and caption of the source that is both main and mix
    // source; draws the others normally.
    void restyle();

public slots:
    void On_Source_Clicked();

protected:
    QString tileName(const QString& source) const override;
};

} // namespace vqd
