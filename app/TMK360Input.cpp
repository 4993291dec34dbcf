// Keyboard and wheel handling of the main window: it filters the
// application's key and wheel events so that number boxes and sliders can be
// worked without the mouse on the box.
#include "TMK360.h"

#include "AdvDlg.h"
#include "DataLock.h"
#include "DelayOFFDlg.h"
#include "NumSpin.h"
#include "OutputSelection.h"
#include "Page.h"
#include "ParameterImage.h"
#include "PixmapSlider.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

namespace vqd {

bool TMK360::eventFilter(QObject* watched, QEvent* event)
{
    bool handled = false;
    if (event->type() == QEvent::KeyPress && watched->isWidgetType())
        handled = handleKey(static_cast<QKeyEvent*>(event));
    else if (event->type() == QEvent::Wheel && watched->isWidgetType())
        handled = handleWheel(static_cast<QWheelEvent*>(event));
    if (handled) {
        // The application passes an ignored wheel event on to the parent of
        // its receiver, which would come through here again and step once
        // more for every level of widgets under the mouse.
        event->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QList<QWidget*> TMK360::pageBoxes() const
{
    QList<QWidget*> boxes;
    for (NumSpin* box : page(m_currentPage)->focusBoxes())
        boxes.append(box);
    return boxes;
}

void TMK360::selectNextChannel()
{
    m_selection->selectNextChannel();
}

bool TMK360::handleKey(QKeyEvent* event)
{
    // Only while the main window itself has the keyboard, not a dialog or an
    // open menu over it (the box keeps the focus while a menu is open).
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        QApplication::activeWindow() != this)
        return false;
    QWidget* focus = QApplication::focusWidget();
    switch (event->key()) {
    case Qt::Key_Tab:
        if (!m_dataLock->isLocked())
            selectNextChannel();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const QList<QWidget*> boxes = pageBoxes();
        const int at = boxes.indexOf(focus);
        if (at < 0)
            return false;
        const int step = event->key() == Qt::Key_Left
                             ? -1
                             : (event->key() == Qt::Key_Right ? page(m_currentPage)->rightStep(at) : 1);
        const int next = (at + step + boxes.size()) % boxes.size();
        if (auto* spin = qobject_cast<NumSpin*>(focus))
            spin->interpretText();
        boxes[next]->setFocus(Qt::TabFocusReason);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool up = event->key() == Qt::Key_Up;
        if (auto* spin = qobject_cast<NumSpin*>(focus)) {
            spin->stepBy(up ? 1 : -1);
            return true;
        }
        if (auto* slider = qobject_cast<PixmapSlider*>(focus)) {
            up ? slider->stepUp() : slider->stepDown();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool TMK360::handleWheel(QWheelEvent* event)
{
    const int steps = event->angleDelta().y();
    if (steps == 0)
        return false;
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* adv = qobject_cast<AdvDlg*>(modal)) {
        adv->wheelStep(steps);
        return true;
    }
    if (auto* delayOff = qobject_cast<DelayOFFDlg*>(modal)) {
        if (delayOff->spin()->hasFocus())
            delayOff->wheelStep(steps);
        return true;
    }
    if (modal || QApplication::activePopupWidget() || QApplication::activeWindow() != this)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != this)
        return false;
    if (auto* spin = qobject_cast<NumSpin*>(focus)) {
        spin->stepBy(steps > 0 ? 1 : -1);
        return true;
    }
    if (auto* slider = qobject_cast<PixmapSlider*>(focus)) {
        steps > 0 ? slider->stepUp() : slider->stepDown();
        return true;
    }
    return false;
}

} // namespace vqd
