/*
 * Maps a mixer input index to its group and to its translated name, working from the group sizes.
 */
#include "MixerInputs.h"

#include <QCoreApplication>

namespace vqd {

namespace {
constexpr int HighLevelCount = 8;
constexpr int LowLevelCount = 4;
// The digital inputs are 12 and 13; Bluetooth starts at 14.
constexpr int DigitalLeft = HighLevelCount + LowLevelCount;
constexpr int BluetoothLeft = DigitalLeft + 2;
} // namespace

MixerInputGroup mixerInputGroup(int input)
{
    // The ranges are checked in order, so any index of 14 or more counts as Bluetooth and a
    // negative one as high level.
    if (input < HighLevelCount)
        return MixerInputGroup::HighLevel;
    if (input < DigitalLeft)
        return MixerInputGroup::LowLevel;
    if (input < BluetoothLeft)
        return MixerInputGroup::Digital;
    return MixerInputGroup::Bluetooth;
}

QString mixerInputName(int input)
{
    switch (mixerInputGroup(input)) {
    case MixerInputGroup::HighLevel:
        return QCoreApplication::translate("MixerInputs", "高电平%1").arg(input + 1);
    case MixerInputGroup::LowLevel:
        // Inputs are numbered within their group: input 9 gives low level 2.
        return QCoreApplication::translate("MixerInputs", "低电平%1").arg(input - HighLevelCount + 1);
    case MixerInputGroup::Digital:
        return input == DigitalLeft ? QCoreApplication::translate("MixerInputs", "数字左")
                                    : QCoreApplication::translate("MixerInputs", "数字右");
    case MixerInputGroup::Bluetooth:
        return input == BluetoothLeft ? QCoreApplication::translate("MixerInputs", "蓝牙左")
                                      : QCoreApplication::translate("MixerInputs", "蓝牙右");
    }
    return {};
}

} // namespace vqd
