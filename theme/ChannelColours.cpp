#include "ChannelColours.h"

namespace vqd {
namespace channelcolours {

QColor line(int c)
{
    // Picked for the largest smallest CIEDE2000 difference: about 20 between
    // any two, at least 16 to the measurement (#d8dee6), prediction (#f5b94a)
    // and band highlight (#399efc) colours. All light enough (L* 60 and more)
    // to read on the plot; neighbouring outputs, often a left and right
    // pair, differ in hue.
    static const QRgb colours[Count] = {
        0x45cffd, // sky blue
        0xf78015, // orange
        0x07f087, // green
        0xfc48a5, // pink
        0xc4dd41, // lime
        0xb56ffb, // violet
        0x4fb9a7, // teal
        0xec665c, // coral
        0xb3bdfe, // periwinkle
        0xa38f52, // khaki
        0xf8b4e4, // rose
        0x57a234, // leaf green
    };
    return QColor(colours[c >= 0 && c < Count ? c : 0]);
}

} // namespace channelcolours
} // namespace vqd
