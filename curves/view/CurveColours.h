#pragma once

#include "ImageLayout.h"

#include <QColor>

namespace vqd {
namespace curvecolours {

// One colour per output channel: its curve, its fill and its line button.
inline QColor channel(int c)
{
    static const char* const colours[layout::OutputCount] = {
        "#1782b9", "#0066ff", "#32b7e1", "#41e5d4", "#0091ff", "#1c22ff",
        "#354fff", "#684bff", "#51b1ed", "#00419c", "#4384ff", "#09617e",
    };
    return QColor(colours[c >= 0 && c < layout::OutputCount ? c : 0]);
}

// A measured response and the result predicted from it: light and warm, so
// that they stand apart from the blue channel lines.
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
