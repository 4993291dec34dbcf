#pragma once

// Byte layout of the processor's parameter memory. The same layout is the wire
// format of the link and the content of preset files, so every width and offset
// here is binding. Multi-byte fields are unsigned little-endian.

namespace vqd {

namespace layout {
constexpr int RecordSize = 8;

constexpr int OutputBlockSize = 296;
constexpr int OutputRecordCount = 37;
constexpr int OutputCount = 12;

constexpr int MusicBlockSize = 112;
constexpr int MusicRecordCount = 14;

constexpr int GroupHeaderSize = 296;
constexpr int MusicBlockOffset = 296;
constexpr int OutputBlocksOffset = 408;
constexpr int GroupSize = 3960;
constexpr int GroupCount = 7; // group 0 (current program) and the six preset slots
constexpr int SlotCount = 6;

constexpr int SystemSize = 96;
constexpr int StatusCount = 30;

// Group names: GBK bytes in a 16-byte field; the processor keeps 13 of them.
constexpr int NameFieldSize = 16;
constexpr int NameMaxBytes = 13;

constexpr int outputBlockOffset(int channel)
{
    return OutputBlocksOffset + OutputBlockSize * channel;
}
} // namespace layout

// Offsets inside the group header (296 bytes): the name, then bytes the tool
// keeps but never sends on their own.
namespace header {
// Band-shaped records (frequency, gain, bandwidth) in two runs.
constexpr int BandRunA = 32;
constexpr int BandRunACount = 8;
constexpr int BandRunB = 184;
constexpr int BandRunBCount = 9;
} // namespace header

// Offsets inside an output block (296 bytes, data records 0..36).
namespace out {
constexpr int BandCount = 31;
constexpr int bandOffset(int band)
{
    return band * layout::RecordSize;
}
// Inside an EQ band record.
constexpr int BandFrequency = 0; // u16 Hz
constexpr int BandGain = 2;      // u16 gain code, 600 = 0 dB
constexpr int BandWidth = 4;     // u16 bandwidth code

constexpr int ChannelOn = 248;         // u8, 1 = sound on
constexpr int Polarity = 249;          // u8, 1 = inverted
constexpr int ChannelGain = 250;       // u16
constexpr int Delay = 252;             // u16 samples at 48 kHz
constexpr int EqMode = 254;            // u8, 1 = graphic
constexpr int LinkByte = 255;          // u8
constexpr int HighPassFrequency = 256; // u16
constexpr int HighPassType = 258;
constexpr int HighPassSlope = 259;
constexpr int LowPassFrequency = 260; // u16
constexpr int LowPassType = 262;
constexpr int LowPassSlope = 263;
constexpr int MixerLevels = 264; // 16 x u8, one per input source
constexpr int MixerSourceCount = 16;
constexpr int PhaseReserved = 280; // u8, carried unchanged; factory value 20
constexpr int PhaseAngle = 282;    // u8 20..200
constexpr int LockMarker = 288;    // '!' while the data lock is set
constexpr int LockReserved = 289;  // u8, carried unchanged; factory value 0x20
constexpr int Password = 290;      // 6 bytes, output block 0 only
constexpr int PasswordLength = 6;

// Data ids of the records that are not EQ bands.
constexpr int RecordChannel = 31;
constexpr int RecordCrossover = 32;
constexpr int RecordMixerLow = 33;
constexpr int RecordMixerHigh = 34;
constexpr int RecordPhase = 35;
constexpr int RecordLock = 36;

constexpr int DefaultBandWidth = 133;
constexpr int FlatGain = 600;
} // namespace out

// Offsets inside the music block (112 bytes, data records 0..13).
namespace music {
constexpr int BandCount = 10;
// Records 10 and 13 have the layouts of output records 31 and 36; the tool
// edits none of their bytes.
constexpr int ChannelOn = 80;   // u8
constexpr int ChannelGain = 82; // u16
constexpr int LockRecord = 104; // 8 bytes
constexpr int HighPassFrequency = 88;
constexpr int LowPassFrequency = 92;
} // namespace music

// System ids: what a class-9 request or reply names, a part of the system
// record or one of the processor's system functions. The change detection's
// send signals carry them too.
namespace sysid {
constexpr int GroupName = 0;      // the name of the group in the frame's group byte
constexpr int Sources = 2;        // system bytes 0..7: main and mix source, mixer start
constexpr int Status = 3;         // read only: the status array; the idle poll
constexpr int Version = 4;        // read only: the firmware version text
constexpr int Master = 5;         // system bytes 8..15: master gain, amplifier, noise gate, master on
constexpr int RolesLow = 6;       // system bytes 16..23: roles of outputs 0..7
constexpr int RolesHigh = 7;      // system bytes 24..31: roles of outputs 8..11
constexpr int BootSettings = 8;   // system bytes 40..47: boot source, mixer input mode
constexpr int DeviceInfo = 18;    // read only: system bytes 48..95
constexpr int CurrentPreset = 52; // system bytes 32..39: the current preset number
constexpr int FactoryReset = 96;  // write only: back to the factory settings
} // namespace sysid

// Offsets inside the system record (96 bytes).
namespace sys {
constexpr int MainSource = 0;
constexpr int MixSource = 1; // 0xFF = none
constexpr int MixerStartLevel = 5;
constexpr int MainSourceDecrement = 6;
constexpr int MixDelay = 7;
constexpr int MasterGain = 8; // u16
constexpr int AmpSwitch = 10;
constexpr int NoiseGate = 11;
constexpr int MainAttenuation = 13;
constexpr int MasterOn = 14;
constexpr int PowerOffDelay = 15;
constexpr int Roles = 16; // 12 bytes, one role code per output
constexpr int CurrentPreset = 32;
constexpr int BootSource = 41;
constexpr int MixerInputMode = 43;
constexpr int DeviceInfo = 48;
constexpr int SerialNumber = 56;
constexpr int SerialNumberLength = 40;

// The system bytes a tuning holds: sources, master and roles (0..31) and the
// boot settings (40..47). The current preset number and the device
// information are the processor's, not a tuning's.
struct ByteRange
{
    int from;
    int length;
};
constexpr ByteRange TuningBytes[] = {{0, CurrentPreset}, {CurrentPreset + 8, 8}};

// The system record is addressed on the link as seven items.
struct Item
{
    int id;
    int offset;
    int length;
};
constexpr Item Items[] = {{sysid::Sources, 0, 8},        {sysid::Master, 8, 8},
                          {sysid::RolesLow, 16, 8},      {sysid::RolesHigh, 24, 8},
                          {sysid::CurrentPreset, 32, 8}, {sysid::BootSettings, 40, 8},
                          {sysid::DeviceInfo, 48, 48}};

// Offset of a system item in the record, or -1 for ids that are not part of it.
constexpr int itemOffset(int id)
{
    for (const Item& item : Items)
        if (item.id == id)
            return item.offset;
    return -1;
}
constexpr int itemLength(int id)
{
    for (const Item& item : Items)
        if (item.id == id)
            return item.length;
    return 0;
}
static_assert(itemOffset(sysid::Master) == MasterGain && itemOffset(sysid::RolesLow) == Roles &&
                  itemOffset(sysid::CurrentPreset) == CurrentPreset &&
                  itemOffset(sysid::DeviceInfo) == DeviceInfo,
              "the system items and the fields they hold agree");
} // namespace sys

// Entries of the status array that the tool uses.
namespace status {
constexpr int MainSource = 0;
constexpr int MixSource = 1;
constexpr int MasterGainLow = 8;
constexpr int MasterGainHigh = 9;
constexpr int Temperature = 12;
constexpr int MasterOn = 14;
} // namespace status

} // namespace vqd
