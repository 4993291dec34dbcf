/*
 * Turns a label into a click target: while clickable, a left release emits clicked, or
 * doubleClicked when it has the double-click role. A true double-click emits doubleClicked as
 * well.
 */
#include "NumLabel.h"

#include <QMouseEvent>

namespace vqd {

NumLabel::NumLabel(QWidget* parent) : QLabel(parent) {}

NumLabel::NumLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void NumLabel::setClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void NumLabel::setTextColor(const QString& color)
{
    // Replaces the whole style sheet of the label.
    setStyleSheet(QStringLiteral("color:") + color);
}

void NumLabel::setBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void NumLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_clickable) {
        if (m_doubleClickRole)
            emit doubleClicked();
        else
            emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

void NumLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Unlike the release, this does not check m_clickable.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

} // namespace vqd
