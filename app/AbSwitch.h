#pragma once

#include "AbComparison.h"

#include <QWidget>

class QAction;
class QPushButton;

namespace vqd {

class DataLock;
class EditHistory;
class LinkController;
class MainWindowRef;
class ParameterImage;
struct PendingOperations;

// The A/B control of the title area: "A" and "B" show which tuning the
// processor plays, and a click on the other one (or F5) switches to it,
// sending it as one download of the program with progress; "A→B" copies the
// active tuning to the other side to start a comparison from it. Switching
// is no undo step: the edits before it belong to the other side.
class AbSwitch : public QWidget
{
    Q_OBJECT
public:
    AbSwitch(ParameterImage& image, LinkController& link, PendingOperations& pending, DataLock& dataLock,
             EditHistory& history, MainWindowRef& window, QWidget* parent = nullptr);

    const AbComparison& comparison() const { return m_comparison; }
    QPushButton* sideButton(AbComparison::Side side) const
    {
        return side == AbComparison::Side::A ? m_a : m_b;
    }
    QPushButton* copyButton() const { return m_copy; }
    QAction* switchAction() const { return m_switch; }
    // " · A" or " · B" while a comparison runs, for the program name.
    QString activeSuffix() const;

public slots:
    void switchSides();
    void copyToOther();
    void retranslate();

signals:
    // The active side or the comparison changed; the name display follows.
    void changed();

private:
    void showSides();

    ParameterImage& m_image;
    LinkController& m_link;
    PendingOperations& m_pending;
    DataLock& m_dataLock;
    EditHistory& m_history;
    MainWindowRef& m_window;
    AbComparison m_comparison;
    QPushButton* m_a;
    QPushButton* m_b;
    QPushButton* m_copy;
    QAction* m_switch;
};

} // namespace vqd
