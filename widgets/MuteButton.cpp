#include "MuteButton.h"

#include <QMouseEvent>

namespace vqd {

MuteButton::MuteButton(QWidget* parent) : PictureButton(parent)
{
    m_clickTimer.setSingleShot(true);
    m_clickTimer.setInterval(clickDelayMs);
    connect(&m_clickTimer, &ClockTimer::timeout, this, &MuteButton::slotTimerTimeOut);
    // Space or a screen reader's press cannot be the start of a double-click.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_mousePress)
            emit mouseClicked();
    });
}

void MuteButton::slotTimerTimeOut()
{
    m_clickTimer.stop();
    emit mouseClicked();
}

void MuteButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_mousePress = true;
        m_clickTimer.start();
    }
    PictureButton::mousePressEvent(event);
}

void MuteButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        emit rightButtonClicked(event->globalPos());
    PictureButton::mouseReleaseEvent(event);
    m_mousePress = false;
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
