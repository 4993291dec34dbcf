#pragma once

#include "ClockTimer.h"
#include "PictureButton.h"

namespace vqd {

// The "+" and "-" step buttons: one click 100 ms after the press, then one
// every 200 ms for as long as the button is held. A click from the keyboard
// or a screen reader is one step at once.
class CustomButton : public PictureButton
{
    Q_OBJECT
public:
    explicit CustomButton(QWidget* parent = nullptr);
    explicit CustomButton(const QString& text, QWidget* parent = nullptr);

    static constexpr int firstClickMs = 100;
    static constexpr int repeatMs = 200;

    // Tests move the step timers by hand.
    void setClock(Clock& clock);

signals:
    void mouseClicked();
    void doubleClicked();
    void rightButtonClicked(QPoint globalPos);

public slots:
    void slotTimerTimeOut();
    void SLOT_PressTimeOut();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void init();
    void startStepping();

    ClockTimer m_firstTimer;
    ClockTimer m_repeatTimer;
    bool m_mousePress = false;
};

} // namespace vqd
