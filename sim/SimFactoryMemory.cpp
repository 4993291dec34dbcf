#include "SimFactoryMemory.h"

#include "ImageLayout.h"

#include <cstring>
#include <initializer_list>
#include <iterator>

namespace vqd {
namespace simfactory {

namespace {
// clang-format off
constexpr quint8 SystemItems[48] = {
    1, 0xFF, 60, 60, 0, 0, 0, 2,  // item 2: main source 1, no mix source, mix delay 2
    27, 0, 0, 55, 0, 100, 1, 0,   // item 5: master gain 27, noise gate 55, attenuation 100, master on
    1, 7, 2, 8, 3, 9, 13, 16,     // item 6: roles of outputs 0..7
    14, 17, 22, 23, 0, 0, 0, 0,   // item 7: roles of outputs 8..11
    0, 0, 0, 0, 0, 0, 0, 0,       // item 52: no stored preset is current
    0, 1, 0, 0, 0, 0, 0, 0,       // item 8: boot source 1, mixer input mode 0
};
// clang-format on

constexpr int BandFrequencies[] = {20,   25,   32,   40,   50,   63,    80,    100,   125,  160,  200,
                                   250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                                   3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
constexpr int MusicBandFrequencies[] = {31, 65, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
static_assert(std::size(BandFrequencies) == out::BandCount, "one frequency per output band");
static_assert(std::size(MusicBandFrequencies) == music::BandCount, "one frequency per music band");

constexpr int FlatGain = 600;
constexpr int OutputBandWidth = 133;
constexpr int MusicBandWidth = 52;

struct Filter
{
    int hz;
    int type;
    int slope;
};

// One bit per input source that feeds the output at level 100.
constexpr quint16 inputs(std::initializer_list<int> sources)
{
    quint16 bits = 0;
    for (int s : sources)
        bits = quint16(bits | (1u << s));
    return bits;
}

// What each output holds for its factory role (mixer input mode 0).
struct Output
{
    int gain;
    Filter highPass;
    Filter lowPass;
    quint16 feed;
};
// clang-format off
constexpr Output Outputs[] = {
    {600, {5000, 0, 1}, {20000, 0, 0}, inputs({0, 8, 12, 14})},         // front left tweeter
    {600, {5000, 0, 1}, {20000, 0, 0}, inputs({1, 9, 13, 15})},         // front right tweeter
    {600, {250, 0, 1},  {5000, 0, 1},  inputs({0, 8, 12, 14})},         // front left midrange
    {600, {250, 0, 1},  {5000, 0, 1},  inputs({1, 9, 13, 15})},         // front right midrange
    {600, {50, 0, 2},   {250, 0, 1},   inputs({0, 8, 12, 14})},         // front left low
    {600, {50, 0, 2},   {250, 0, 1},   inputs({1, 9, 13, 15})},         // front right low
    {600, {5000, 0, 1}, {20000, 0, 0}, inputs({2, 10, 12, 14})},        // rear left tweeter
    {600, {5000, 0, 1}, {20000, 0, 0}, inputs({3, 11, 13, 15})},        // rear right tweeter
    {600, {50, 0, 2},   {250, 0, 1},   inputs({2, 10, 12, 14})},        // rear left low
    {600, {50, 0, 2},   {250, 0, 1},   inputs({3, 11, 13, 15})},        // rear right low
    {360, {21, 0, 7},   {50, 0, 7},    inputs({0, 1, 8, 9, 12, 13, 14, 15})}, // left subwoofer
    {360, {21, 0, 7},   {50, 0, 7},    inputs({0, 1, 8, 9, 12, 13, 14, 15})}, // right subwoofer
};
// clang-format on
static_assert(std::size(Outputs) == layout::OutputCount, "one entry per output");

void put16(quint8* p, int value)
{
    p[0] = quint8(value & 0xFF);
    p[1] = quint8(value >> 8);
}

void putBand(quint8* record, int hz, int width)
{
    put16(record + out::BandFrequency, hz);
    put16(record + out::BandGain, FlatGain);
    put16(record + out::BandWidth, width);
}

void putFilter(quint8* p, const Filter& filter)
{
    put16(p, filter.hz);
    p[2] = quint8(filter.type);
    p[3] = quint8(filter.slope);
}

void writeMusic(quint8* m)
{
    for (int b = 0; b < music::BandCount; ++b)
        putBand(m + out::bandOffset(b), MusicBandFrequencies[b], MusicBandWidth);
    m[music::ChannelOn] = 1;
    put16(m + music::ChannelGain, 400);
    putFilter(m + music::HighPassFrequency, {20, 0, 0});
    putFilter(m + music::LowPassFrequency, {20000, 0, 0});
    std::memset(m + music::LockRecord, ' ', layout::RecordSize - 1);
}

void writeOutput(quint8* o, const Output& output)
{
    for (int b = 0; b < out::BandCount; ++b)
        putBand(o + out::bandOffset(b), BandFrequencies[b], OutputBandWidth);
    o[out::ChannelOn] = 1;
    put16(o + out::ChannelGain, output.gain);
    putFilter(o + out::HighPassFrequency, output.highPass);
    putFilter(o + out::LowPassFrequency, output.lowPass);
    for (int s = 0; s < out::MixerSourceCount; ++s)
        o[out::MixerLevels + s] = (output.feed >> s) & 1 ? 100 : 0;
    o[out::PhaseReserved] = 20;
    o[out::PhaseAngle] = 20;
    o[out::LockMarker] = ' ';
    o[out::LockReserved] = ' ';
    std::memset(o + out::Password, ' ', out::PasswordLength - 1);
}
} // namespace

void writeSystemItems(quint8* system)
{
    std::memcpy(system, SystemItems, sizeof SystemItems);
}

void writeGroup(quint8* group)
{
    std::memset(group, 0, layout::GroupSize);
    for (int i = 0; i < header::BandRunACount; ++i)
        putBand(group + header::BandRunA + out::bandOffset(i), 1000, 0);
    for (int i = 0; i < header::BandRunBCount; ++i)
        putBand(group + header::BandRunB + out::bandOffset(i), 1000, 0);
    writeMusic(group + layout::MusicBlockOffset);
    for (int c = 0; c < layout::OutputCount; ++c)
        writeOutput(group + layout::outputBlockOffset(c), Outputs[c]);
}

} // namespace simfactory
} // namespace vqd
