#pragma once

#include "Page.h"

namespace vqd {

class AudioMix;
class AudioSetDlg;
class MCUPreset_Load_Save_Dlg;

// The Home page: the main source with its attenuation, the mix source, and
// the preset panel with the processor's six slots, in three rows of equal height.
class HomeForm : public Page
{
    Q_OBJECT
public:
    explicit HomeForm(PageContext& context, QWidget* parent = nullptr);

    void refresh() override;

    AudioSetDlg* mainSourcePanel() const { return m_main; }
    AudioMix* mixSourcePanel() const { return m_mix; }
    MCUPreset_Load_Save_Dlg* presetPanel() const { return m_presets; }

public slots:
    // Marks the current preset slot on the preset panel.
    void Slot_update_focus_PG();

protected:
    void changeEvent(QEvent* event) override;

private:
    AudioSetDlg* m_main;
    AudioMix* m_mix;
    MCUPreset_Load_Save_Dlg* m_presets;
};

} // namespace vqd
