#include "MuteButton.h"

#include <QMouseEvent>

namespace vqd {

MuteButton::MuteButton(QWidget* parent) : PictureButton(parent)
{
    m_clickTimer.setSingleShot(true);
    m_clickTimer.setInterval(clickDelayMs);
    connect(&m_clickTimer, &ClockTimer::timeout, this, &MuteButton::slotTimerTimeOut);
}

void MuteButton::slotTimerTimeOut()
{
    m_clickTimer.stop();
    emit mouseClicked();
}

void MuteButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_clickTimer.start();
    PictureButton::mousePressEvent(event);
}

void MuteButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        emit rightButtonClicked(event->globalPos());
    PictureButton::mouseReleaseEvent(event);
}

void MuteButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Not passed on: the base class would treat it as a second press and
    // start the click timer again.
    if (event->button() == Qt::LeftButton) {
        m_clickTimer.stop();
        emit doubleClicked();
    }
}

void MuteButton::enterEvent(QEvent* event)
{
    PictureButton::enterEvent(event);
    emit mouseEntered();
}

void MuteButton::leaveEvent(QEvent* event)
{
    PictureButton::leaveEvent(event);
    emit mouseLeaved();
}

} // namespace vqd
