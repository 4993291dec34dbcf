/*
 * Emits clicked on a left press, after QLineEdit's own press handling has run.
 */
#include "mylineedit.h"

#include <QMouseEvent>

namespace vqd {

mylineedit::mylineedit(QWidget* parent) : QLineEdit(parent) {}

void mylineedit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

} // namespace vqd
