#pragma once

#include "ClockTimer.h"
#include "PictureButton.h"

namespace vqd {

// A channel button: a single click is reported 200 ms late so that a
// double-click can cancel it; a double-click never also counts as a click.
// A click from the keyboard or a screen reader is reported at once.
class MuteButton : public PictureButton
{
    Q_OBJECT
public:
    explicit MuteButton(QWidget* parent = nullptr);

    static constexpr int clickDelayMs = 200;

    // Tests move the click delay by hand.
    void setClock(Clock& clock) { m_clickTimer.setClock(clock); }

signals:
    void mouseEntered();
    void mouseLeaved();
    void rightButtonClicked(QPoint globalPos);
    void doubleClicked();
    void mouseClicked();

public slots:
    void slotTimerTimeOut();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ClockTimer m_clickTimer;
    bool m_mousePress = false;
};

} // namespace vqd
