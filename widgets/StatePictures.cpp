/*
 * Holds four state pictures each for a normal and a muted set and fills them from theme names.
 * When painting, it picks and centres the right picture, falling back to simpler states when one
 * is missing.
 */
#include "StatePictures.h"

#include "Theme.h"

#include <QPainter>

namespace vqd {

void StatePictures::loadSet(const QString& base)
{
    static const char* const suffix[StateCount] = {"_Normal", "_Focus", "_Sel", "_Sel_Focus"};
    for (int mute = 0; mute < 2; ++mute) {
        for (int s = 0; s < StateCount; ++s) {
            QString name = base + QLatin1String(suffix[s]);
            if (mute)
                name += QStringLiteral("_Mute");
            // Names the theme lacks become null pictures, leaving gaps for pick to fall back over.
            m_pictures[mute][s] = Theme::has(name) ? Theme::pixmap(name) : QPixmap();
        }
    }
}

void StatePictures::load(const QString& normal, const QString& focus, const QString& sel,
                         const QString& selFocus)
{
    const QString names[StateCount] = {normal, focus, sel, selFocus};
    for (int s = 0; s < StateCount; ++s) {
        m_pictures[0][s] = names[s].isEmpty() ? QPixmap() : Theme::pixmap(names[s]);
        // Named loading clears the muted set.
        m_pictures[1][s] = QPixmap();
    }
}

void StatePictures::setPicture(State state, const QPixmap& picture, bool mute)
{
    m_pictures[mute ? 1 : 0][state] = picture;
}

const QPixmap& StatePictures::pick(bool checked, bool hover, bool mute) const
{
    const QPixmap* set = m_pictures[mute && hasMuteSet() ? 1 : 0];
    // Falls back from SelFocus to Sel to Normal, and from Focus to Normal. A hovered checked
    // button without a SelFocus picture shows Sel, or Normal if Sel is missing too; the result can
    // still be null.
    State wanted = checked ? (hover ? SelFocus : Sel) : (hover ? Focus : Normal);
    if (wanted == SelFocus && set[SelFocus].isNull())
        wanted = Sel;
    if (set[wanted].isNull())
        wanted = Normal;
    return set[wanted];
}

bool StatePictures::paint(QPainter& painter, const QRect& rect, bool checked, bool hover, bool mute) const
{
    const QPixmap& picture = pick(checked, hover, mute);
    if (picture.isNull())
        return false;
    // Centred by logical size, so a picture larger than rect overhangs it evenly; false tells the
    // caller nothing was drawn.
    const QSize logical = picture.size() / picture.devicePixelRatio();
    const QPoint topLeft(rect.x() + (rect.width() - logical.width()) / 2,
                         rect.y() + (rect.height() - logical.height()) / 2);
    painter.drawPixmap(topLeft, picture);
    return true;
}

QSize StatePictures::size() const
{
    const QPixmap& idle = m_pictures[0][Normal];
    return idle.isNull() ? QSize() : idle.size() / idle.devicePixelRatio();
}

} // namespace vqd
