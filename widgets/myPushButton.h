/*
 * Declares a PictureButton subclass whose signals let other widgets react to hover, a right
 * release and a left double-click without subclassing it.
 */
#pragma once

#include "PictureButton.h"

namespace vqd {

// A picture button that reports hover, right-clicks and double-clicks.
class myPushButton : public PictureButton
{
    Q_OBJECT
public:
    explicit myPushButton(QWidget* parent = nullptr);
    explicit myPushButton(const QString& text, QWidget* parent = nullptr);

signals:
    void mouseEntered();
    void mouseLeaved();
    // This is the release point in screen coordinates, not widget coordinates.
    void rightButtonClicked(QPoint globalPos);
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

} // namespace vqd
