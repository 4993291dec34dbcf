/*
 * Each override adds a signal and still passes the event on to PictureButton, so the base handling
 * runs. Right releases and left double-clicks emit before the base handler; entering and leaving
 * emit after it.
 */
#include "myPushButton.h"

#include <QMouseEvent>

namespace vqd {

myPushButton::myPushButton(QWidget* parent) : PictureButton(parent) {}

myPushButton::myPushButton(const QString& text, QWidget* parent) : PictureButton(text, parent) {}

void myPushButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        emit rightButtonClicked(event->globalPos());
    PictureButton::mouseReleaseEvent(event);
}

void myPushButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    PictureButton::mouseDoubleClickEvent(event);
}

void myPushButton::enterEvent(QEvent* event)
{
    // The base handler runs first, so listeners react after the button has processed the entry.
    PictureButton::enterEvent(event);
    emit mouseEntered();
}

void myPushButton::leaveEvent(QEvent* event)
{
    PictureButton::leaveEvent(event);
    emit mouseLeaved();
}

} // namespace vqd
