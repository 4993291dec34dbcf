#pragma once

namespace vqd {

// Misbehaviour a simulated processor can be told to show. Request numbers count
// every request frame taken, from 1; 0 switches a fault off.
struct SimFaults
{
    int latencyMs = 0;    // pause before each reply
    int silentAfter = 0;  // answers the first N requests, then nothing at all
    int rejectEvery = 0;  // every N-th request is answered with kind 0x52 and has no effect
    int garbageEvery = 0; // every N-th reply is preceded by a frame with a wrong check byte
    int unplugAfter = 0;  // disappears once the N-th request has been answered
    // Freezes once the N-th request has been answered, as a stopped process
    // does: nothing is read, answered or accepted any more, but the system
    // still queues a few connections and fills the socket's buffers.
    int freezeAfter = 0;

    // The firmware loader. A restart step makes the processor disappear once
    // it has answered and come back after restartMs; the erase step is
    // answered after eraseMs; at the upgrade step loaderSilentAt (0: never)
    // the loader hangs and answers nothing more.
    int restartMs = 2000;
    int eraseMs = 1000;
    int loaderSilentAt = 0;
};

} // namespace vqd
