#pragma once

namespace vqd {

// The link's time limits. The product runs with these values; tests shorten
// them, so that a lost link is seen without waiting for the real limits.
struct LinkTimings
{
    // The processor answers every request within 5 s; a cycle that takes longer means the link is gone.
    int cycleLimitMs = 5000;
    // How long one report read waits for the processor.
    int readWaitMs = 5000;
    // The pause at the end of every cycle, which the processor's firmware
    // relies on; the simulated processor does not, and a test that runs
    // thousands of cycles may shorten it.
    int cyclePauseMs = 5;

    // Firmware upgrade. The loader's answer limits are whole seconds per step
    // (40 for the erase); upgradeSecondMs is the length of one of them.
    int upgradeSecondMs = 1000;
    // The start pattern that wakes the loader is sent for this long.
    int upgradeStartMs = 1000;
    // The processor restarts into its loader after a restart step and is back within this time.
    int upgradeRestartMs = 6500;
};

} // namespace vqd
