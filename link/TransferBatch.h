#pragma once

namespace vqd {

// A batch that writes a tuning to the processor. Most turn the sound off
// first and on again with their last write: cut off in between, they leave
// the processor muted and holding part of what was being written. A slot
// store leaves the sound on but the slot half-written.
struct TransferBatch
{
    enum class Kind
    {
        None,
        PresetFile,   // a single preset file into the current program
        WholeMachine, // a whole-machine file: system items, current program and six slots
        SlotStore,    // the current program into slot `slot`
        SlotRecall    // slot `slot` into the current program
    };
    Kind kind = Kind::None;
    int slot = 0;
    bool muted = false;
    int written = 0; // the batch's requests that went out
    int total = 0;

    // The batch had begun writing when the link was lost.
    bool cutOff() const { return kind != Kind::None && written > 0; }
};

} // namespace vqd
