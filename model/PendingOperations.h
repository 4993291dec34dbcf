#pragma once

#include <atomic>

namespace vqd {

// Transfers that pages and dialogs ask for; the link's relay turns each into
// one request batch. Set on the GUI thread, read and cleared on the
// communication thread, hence atomic.
struct PendingOperations
{
    std::atomic<bool> presetTransferHold{false}; // while set, no change detection
    std::atomic<bool> singlePresetDownload{false};
    std::atomic<bool> wholeMachineDownload{false};
    std::atomic<bool> slotSave{false};
    std::atomic<bool> slotLoad{false};
    std::atomic<bool> readAllSlots{false};
    std::atomic<bool> factoryReset{false};
    std::atomic<int> slotToDelete{0}; // 1..6, 0 = none
    std::atomic<bool> nameSend{false};
    std::atomic<bool> programModified{false};

    void clear()
    {
        presetTransferHold = singlePresetDownload = wholeMachineDownload = false;
        slotSave = slotLoad = readAllSlots = factoryReset = nameSend = programModified = false;
        slotToDelete = 0;
    }
};

} // namespace vqd
