#pragma once

#include "PresetHost.h"

namespace vqd {

// What pages and dialogs may ask of the main window: besides the preset
// host's operations (link state, hold-off of status mirroring, page
// refresh), the preset-name refresh and the data-lock state. The window
// implements it; page tests use a small fake.
class MainWindowRef : public PresetHost
{
public:
    // Rewrites the "当前音效：" label from the image.
    virtual void refreshPresetName() = 0;
    // True while any output block carries the lock marker.
    virtual bool dataLocked() const = 0;
};

} // namespace vqd
