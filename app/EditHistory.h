#pragma once

#include "TuningHistory.h"

#include <QObject>

#include <functional>

class QAction;
class QWidget;

namespace vqd {

class DataLock;
class LinkController;
class MainWindowRef;
class ParameterImage;
struct PendingOperations;

// Undo and redo for the tuner: the window's "Undo" (Ctrl+Z) and "Redo"
// (Ctrl+Shift+Z, Ctrl+Y) over a TuningHistory of the working copy.
//
// Steps are recorded at the boundaries of user input: before each mouse
// press or release, key press or wheel notch is delivered, whatever the
// working copy gained since the last boundary becomes one step. A drag ends
// with its release, a typed value with the key or click that takes it, and a
// dialog's edit (a file load, an import, a fit) with the next input; every
// page, panel and dialog is covered without recording anything itself.
//
// Not steps: the values the processor reports by itself (sources, master
// volume and mute, mirrored from its status), and the reads of connecting or
// of a factory reset, which replace the image; the first undo that would go
// back past them says so and forgets the older steps. A locked tuning takes
// neither undo nor redo.
//
// A load that rewrites the whole machine (a factory system preset, a
// whole-machine file) replaces the processor's six slots too: it is a step of
// its own that holds the whole machine, and its undo and redo send the whole
// machine as one batch, as the load did.
class EditHistory : public QObject
{
    Q_OBJECT
public:
    EditHistory(ParameterImage& image, PendingOperations& pending, LinkController& link, DataLock& dataLock,
                MainWindowRef& window, QWidget* windowWidget);

    TuningHistory& history() { return m_history; }

    // What replaced the working copy at the last boundary, for the message of
    // the first undo that would go back past it.
    enum class Boundary
    {
        ReadFromProcessor, // the reads of connecting, or of a factory reset
        SwitchedSides      // the A/B switch put the other tuning in
    };
    // Sets a boundary at the working copy as it is now; what differs from the
    // last recorded state is taken in without a step (the caller records the
    // user's pending edit before it replaces the working copy).
    void markBoundary(Boundary boundary);
    // Runs `load`, which rewrites the whole machine in the working copy and
    // asks for the whole-machine batch, as one whole-machine step. The image
    // must hold the processor's six slots. Returns what `load` returned.
    bool recordWholeMachineLoad(const std::function<bool()>& load);
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }
    // What the next undo or redo would take back or do again: the first
    // setting the step changes, "(+N)" for the others, or the whole-machine load.
    QString undoText() const;
    QString redoText() const;

public slots:
    // Closes the edit in progress as a step (an input event does it too).
    void record();
    void undo();
    void redo();
    void retranslate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool refuseWhileLocked();
    // A whole-machine step needs the processor, which gets it whole.
    bool refuseWholeMachineOffline(bool whole);
    void sendWholeMachine();
    void changed(int holdOffMs);
    void updateActions();

    TuningHistory m_history;
    ParameterImage& m_image;
    PendingOperations& m_pending;
    LinkController& m_link;
    DataLock& m_dataLock;
    MainWindowRef& m_window;
    QWidget* m_windowWidget;
    QAction* m_undo;
    QAction* m_redo;
    Boundary m_boundary = Boundary::ReadFromProcessor;
};

} // namespace vqd
