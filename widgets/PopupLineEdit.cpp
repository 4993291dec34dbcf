/*
 * Emits clicked for left-button presses, after the line edit has handled the press itself.
 */
#include "PopupLineEdit.h"

#include <QMouseEvent>

namespace vqd {

PopupLineEdit::PopupLineEdit(QWidget* parent) : QLineEdit(parent) {}

void PopupLineEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

} // namespace vqd
