#pragma once

#include <QString>

namespace vqd {

// The sixteen inputs the mixer feeds into each output, in the order of the
// mixer level bytes: high level 1..8, low level 1..4, the digital input's
// left and right side, Bluetooth left and right.
enum class MixerInputGroup
{
    HighLevel,
    LowLevel,
    Digital,
    Bluetooth
};

MixerInputGroup mixerInputGroup(int input);
// The input's name in the interface language ("高电平1", "数字左", ...).
QString mixerInputName(int input);

} // namespace vqd
