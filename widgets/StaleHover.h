#pragma once

#include <QCursor>
#include <QWidget>

namespace vqd {

// A button whose menu or dialog took the mouse gets no Leave event, so it
// kept its hover look after they closed. Drops it unless the pointer is
// really over the button.
inline void dropStaleHover(QWidget* widget)
{
    if (widget->rect().contains(widget->mapFromGlobal(QCursor::pos())))
        return;
    widget->setAttribute(Qt::WA_UnderMouse, false);
    widget->update();
}

} // namespace vqd
