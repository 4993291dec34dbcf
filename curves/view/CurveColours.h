#pragma once

#include "ChannelColours.h"
#include "ImageLayout.h"

#include <QColor>

namespace vqd {
namespace curvecolours {

// One colour per output channel, the theme's: its curve, its fill and its line button.
inline QColor channel(int c)
{
    static_assert(channelcolours::Count == layout::OutputCount, "one colour per output");
    return channelcolours::line(c);
}

// A measured response, light, and the result predicted from it, amber and
// dashed: they stand apart from the channel lines.
inline QColor measurement()
{
    return QColor("#d8dee6");
}
inline QColor predicted()
{
    return QColor("#f5b94a");
}

inline QColor grid()
{
    return QColor("#2b415b");
}
inline QColor scaleText()
{
    return QColor("#c3c3c3");
}
inline QColor handle()
{
    return QColor("#324c63");
}
inline QColor handleCaption()
{
    return QColor("#ffffff");
}
inline QColor highlight()
{
    return QColor("#399efc");
}
inline QColor label()
{
    return QColor("#ffffff");
}
// Behind the label: the page's background, slightly see-through.
inline QColor labelPlate()
{
    return QColor(16, 21, 27, 210);
}

} // namespace curvecolours
} // namespace vqd
