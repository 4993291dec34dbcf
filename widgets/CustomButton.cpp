#include "CustomButton.h"

#include <QMouseEvent>

namespace vqd {

CustomButton::CustomButton(QWidget* parent) : PictureButton(parent)
{
    init();
}

CustomButton::CustomButton(const QString& text, QWidget* parent) : PictureButton(text, parent)
{
    init();
}

void CustomButton::init()
{
    // Reached with the keyboard, but a click leaves the focus where the typing is.
    setFocusPolicy(Qt::TabFocus);
    // Space or a screen reader's press steps once; the mouse steps by its timers.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_mousePress)
            emit mouseClicked();
    });
    m_firstTimer.setSingleShot(true);
    m_firstTimer.setInterval(firstClickMs);
    m_repeatTimer.setInterval(repeatMs);
    connect(&m_firstTimer, &ClockTimer::timeout, this, &CustomButton::slotTimerTimeOut);
    connect(&m_repeatTimer, &ClockTimer::timeout, this, &CustomButton::SLOT_PressTimeOut);
}

void CustomButton::setClock(Clock& clock)
{
    m_firstTimer.setClock(clock);
    m_repeatTimer.setClock(clock);
}

void CustomButton::slotTimerTimeOut()
{
    emit mouseClicked();
}

void CustomButton::SLOT_PressTimeOut()
{
    emit mouseClicked();
}

void CustomButton::startStepping()
{
    m_firstTimer.start();
    m_repeatTimer.start();
}

void CustomButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_mousePress = true;
        startStepping();
    }
    PictureButton::mousePressEvent(event);
}

void CustomButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The first click stays pending, so a quick click still steps once.
    m_repeatTimer.stop();
    if (event->button() == Qt::RightButton)
        emit rightButtonClicked(event->globalPos());
    PictureButton::mouseReleaseEvent(event);
    m_mousePress = false;
}

void CustomButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a quick double-click is a step of its own: clicking
    // "+" twice must move the value twice.
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
        m_mousePress = true;
        startStepping();
    }
    PictureButton::mousePressEvent(event);
}

} // namespace vqd
