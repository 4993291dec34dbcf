#include "ComBoxBtn.h"

#include "AccessibleControls.h"
#include "ComboBoxDelegate.h"
#include "PopupLineEdit.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace vqd {

ComBoxBtn::ComBoxBtn(QWidget* parent) : QComboBox(parent), m_edit(new PopupLineEdit(this))
{
    installAccessibleControls();
    setEditable(true);
    m_edit->setReadOnly(true);
    m_edit->setCursor(Qt::PointingHandCursor);
    // The editor is the box's focus proxy: without Tab focus the box could
    // not be reached from the keyboard. A click still only opens the list.
    m_edit->setFocusPolicy(Qt::TabFocus);
    setLineEdit(m_edit);
    setItemDelegate(new ComboBoxDelegate(this));
    setCursor(Qt::PointingHandCursor);
    connect(m_edit, &PopupLineEdit::clicked, this, &ComBoxBtn::openFromPress);
    // The open list takes the mouse: the release of the click that opened it,
    // and a later press on the box, reach the list's window, not the box.
    // Qt's own guard for that release only covers the arrow of an editable
    // box, and only for a double-click interval.
    view()->window()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
}

void ComBoxBtn::popupTop()
{
    if (count() >= 2)
        showPopup();
}

void ComBoxBtn::openFromPress()
{
    m_eatRelease = true;
    popupTop();
    if (!view()->isVisible())
        m_eatRelease = false;
}

void ComBoxBtn::hidePopup()
{
    m_eatRelease = false;
    QComboBox::hidePopup();
}

void ComBoxBtn::mousePressEvent(QMouseEvent* event)
{
    // The arrow opens the list as the text does, however long the button is held.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        openFromPress();
        return;
    }
    QComboBox::mousePressEvent(event);
}

bool ComBoxBtn::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A new click: its release is its own.
        m_eatRelease = false;
        QWidget* list = view()->window();
        const auto* press = static_cast<QMouseEvent*>(event);
        // A press on the box closes the list; handed on to the box as Qt does
        // with a press outside a popup, it would open the list again.
        if (watched == list && rect().contains(mapFromGlobal(press->globalPos())))
            list->setAttribute(Qt::WA_NoMouseReplay);
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_eatRelease) {
            m_eatRelease = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace vqd
