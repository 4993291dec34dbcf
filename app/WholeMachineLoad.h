#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace vqd {

class EditHistory;
class LinkController;
class ParameterImage;
struct PendingOperations;

// The window's side of a load that rewrites the whole machine (a factory
// system preset, a whole-machine file, a whole-machine snapshot put back):
// such a load also replaces the six slots stored on the processor, which the
// image holds only once they have been read (connecting reads their names
// alone).
//
// Before the load runs, the user is asked with what it replaces listed by
// name; the processor's slots are read when the image does not hold them, so
// that the automatic snapshot the load takes, and the step it makes in the
// edit history, hold them. A read cut off by a lost link drops the load:
// nothing is sent and the user is told.
class WholeMachineLoad : public QObject
{
    Q_OBJECT
public:
    WholeMachineLoad(ParameterImage& image, PendingOperations& pending, LinkController& link, EditHistory& history,
                     QWidget* window);

    // PresetHost::replaceWholeMachine() for the window.
    bool replace(const QString& question, std::function<bool()> load);

    // The image holds the six slots as the processor does: they have been
    // read, or written from it, since connecting.
    bool slotsHeld() const { return m_slotsHeld; }
    // A load waits for the slots to be read.
    bool waiting() const { return bool(m_waiting); }

    // What a whole-machine load replaces, in the interface language `language`:
    // the current program, and every slot that holds a name, by its number and name.
    static QString replacedText(const ParameterImage& image, int language);

private:
    void slotsRead();
    void connectedChanged(bool connected);
    bool run(const std::function<bool()>& load);

    ParameterImage& m_image;
    PendingOperations& m_pending;
    LinkController& m_link;
    EditHistory& m_history;
    QWidget* m_window;
    std::function<bool()> m_waiting;
    bool m_slotsHeld = false;
};

} // namespace vqd
