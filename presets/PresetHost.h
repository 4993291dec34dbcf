#pragma once

#include <QString>

#include <functional>

namespace vqd {

// What the preset file code needs from the main window. The window implements
// it; tests use a recording fake.
class PresetHost
{
public:
    // What is about to replace the tuning in the working copy.
    enum class Replacing
    {
        PresetFile,
        WholeMachineFile,
        FactoryPreset,
        Fit,
        DataClear,
        FirmwareUpgrade
    };

    virtual ~PresetHost() = default;

    // Set while the communication thread runs.
    virtual bool isConnected() const = 0;
    virtual bool englishInterface() const = 0;
    // For ms milliseconds no status reply of the processor is mirrored into the
    // system record, so a stale reply cannot undo what was just loaded.
    virtual void holdOffMirroring(int ms) = 0;
    // The EQ page reset after a load: links and delay groups cleared, output
    // map lock off, the pages' link highlighting removed.
    virtual void resetEqPage() = 0;
    virtual void refreshPages(bool afterFileLoad) = 0;
    // Keeps the tuning as it is now as an automatic snapshot, so that what
    // `what` replaces can be had back; a whole-machine file and a factory
    // preset replace the whole machine, which the snapshot then holds.
    // Nothing by default (tests, the tool).
    virtual void snapshotBefore(Replacing what) { (void)what; }
    // Runs `load`, which rewrites the whole machine, the processor's six slots
    // included, once what it replaces is kept: after `question` (when not
    // empty) has been answered yes, with what will be replaced listed under
    // it, and after the processor's slots have been read when the image does
    // not hold them. `load` may so run later, or never: not after a "no", nor
    // when the slots cannot be read. False when it will not run or ran and
    // failed. At once by default (tests, the tool).
    virtual bool replaceWholeMachine(const QString& question, std::function<bool()> load)
    {
        (void)question;
        return load();
    }
};

} // namespace vqd
