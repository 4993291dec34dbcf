#pragma once

#include "ImageLayout.h"

#include <QByteArray>

#include <deque>
#include <vector>

namespace vqd {

class ParameterImage;

// The undo and redo history of the working copy's tuning: the system items
// the pages edit (sources, master, roles, boot settings) and the twelve output
// blocks of the current program. Left out: the current preset number (writing
// it makes the processor load a slot), the read-only device information, and
// each output's lock record (undoing a lock must not unlock without the password).
//
// A step is what changed between two calls of record(): the caller records at
// the boundaries of user input, so that a whole drag, a typed value or a file
// load is one step. Undo and redo write the other side of a step into the
// working copy; the link's change detection sends it as any edit.
//
// Where the processor replaced the image (the reads of connecting),
// markReplaced() sets a boundary: the steps before it belong to a tuning
// the image no longer holds, and the first undo that would cross it is the
// caller's to announce before dropping them.
//
// A load that rewrote the whole machine (a factory system preset, a
// whole-machine file) also replaced the six slots, which the steps above do
// not hold: recordWholeMachine() keeps it as a step of the whole machine,
// before and after, whose undo and redo the caller sends as a whole-machine
// batch. A slot stored or deleted since that load is the user's later word
// and stays as it is.
class TuningHistory
{
public:
    static constexpr int DefaultLimit = 500;

    explicit TuningHistory(ParameterImage& image, int limit = DefaultLimit);

    // A step from the last recorded state to the working copy, when they
    // differ; clears what could be redone. False when nothing changed.
    bool record();
    // Takes the working copy as the recorded state without a step.
    void rebase();
    // The same for the system bytes at `offsets` only (values the processor
    // reported by itself); other changes stay pending for the next step.
    void rebaseSystemBytes(const std::vector<int>& offsets);
    // The image was replaced from the processor: rebases, and the steps so far
    // lie before the boundary.
    void markReplaced();

    // The whole machine as a whole-machine batch writes it: the system record
    // and the seven groups of the working copy.
    QByteArray captureMachine() const;
    // A step from `before` (captureMachine() before the load) to the working
    // copy now. The caller records the user's pending edit before it captures
    // `before`, so that the edit stays a step of its own.
    void recordWholeMachine(const QByteArray& before);
    // The step the next undo or redo would apply holds the whole machine.
    bool undoIsWholeMachine() const;
    bool redoIsWholeMachine() const;
    // Where the step the next undo or redo would apply changed the tuning, in
    // order: offsets into the system record, then OutputsAt plus
    // OutputBlockSize for each output before. Empty for a whole-machine step.
    static constexpr int OutputsAt = layout::SystemSize;
    std::vector<int> undoChangedBytes() const;
    std::vector<int> redoChangedBytes() const;

    int undoCount() const { return int(m_undo.size()); }
    int redoCount() const { return int(m_redo.size()); }
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // The next undo would take back a step made before the image was replaced.
    bool undoCrossesReplacement() const { return canUndo() && m_replacedAt >= undoCount(); }
    // Forgets the steps before the boundary (the redo steps stay).
    void dropBeforeReplacement();
    void clear();

    // Both record first, so that an edit not yet recorded is the step undone.
    // False when there was nothing to undo or redo.
    bool undo();
    bool redo();

private:
    struct Change
    {
        int offset;
        QByteArray before;
        QByteArray after;
    };
    struct Step
    {
        std::vector<Change> changes;
        // Both empty, or the whole machine (captureMachine()) around a load.
        QByteArray machineBefore;
        QByteArray machineAfter;
    };

    static std::vector<int> changedBytes(const std::deque<Step>& steps);
    QByteArray capture() const;
    void apply(const Step& step, bool forward);
    void applyMachine(const QByteArray& target, const QByteArray& left);
    void push(Step step);

    ParameterImage& m_image;
    int m_limit;
    QByteArray m_recorded;
    std::deque<Step> m_undo;
    std::deque<Step> m_redo;
    int m_replacedAt = 0; // steps [0, m_replacedAt) of m_undo lie before the boundary
};

} // namespace vqd
