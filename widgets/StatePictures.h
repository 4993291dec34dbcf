#pragma once

#include <QPixmap>
#include <QString>

class QPainter;
class QRect;

namespace vqd {

// The pictures of a picture button, one per state, with an optional second
// set for a muted channel. A state without a picture falls back to the
// nearest one it has (checked-and-hover to checked, any to idle).
class StatePictures
{
public:
    enum State
    {
        Normal,
        Focus,
        Sel,
        SelFocus,
        StateCount
    };

    // Loads "<base>_Normal", "_Focus", "_Sel", "_Sel_Focus" and the same
    // four with "_Mute" appended.
    void loadSet(const QString& base);
    // Loads the given names (empty names leave a state without a picture).
    void load(const QString& normal, const QString& focus, const QString& sel = {},
              const QString& selFocus = {});
    void setPicture(State state, const QPixmap& picture, bool mute = false);

    bool isEmpty() const { return m_pictures[0][Normal].isNull(); }
    bool hasMuteSet() const { return !m_pictures[1][Normal].isNull(); }

    const QPixmap& pick(bool checked, bool hover, bool mute) const;
    // Draws the picture for the state centred in `rect`; false when there is none.
    bool paint(QPainter& painter, const QRect& rect, bool checked, bool hover, bool mute) const;
    // The logical size of the idle picture.
    QSize size() const;

private:
    QPixmap m_pictures[2][StateCount];
};

} // namespace vqd
