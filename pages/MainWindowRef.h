#pragma once

#include "PresetFileDialogs.h"
#include "PresetHost.h"

namespace vqd {

// What pages and dialogs may ask of the main window: besides the preset
// host's operations (link state, hold-off of status mirroring, page
// refresh), the preset-name refresh. The window implements it; page tests
// use a small fake.
class MainWindowRef : public PresetHost
{
public:
    // Rewrites the "当前音效：" label from the image.
    virtual void refreshPresetName() = 0;
    // The open and save dialogs (a test answers them itself).
    virtual PresetFileDialogs& fileDialogs() = 0;
};

} // namespace vqd
