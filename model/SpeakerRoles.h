#pragma once

#include <QtGlobal>

#include <array>

namespace vqd {

// The speaker role of an output (system bytes 16..27) decides its default
// crossover, mixer feed and gain, its left/right partner and its picture on the
// delay page.
namespace roles {

constexpr int Count = 32;
constexpr int Null = 0;

enum class Side
{
    None,
    Left,
    Right,
    Centre
};

struct CrossoverDefault
{
    int frequency;
    int type;
    int slope;
};

struct Role
{
    int code;
    const char* chineseName; // the source text of the role menu and channel button
    const char* englishName;
    Side side;
    int partner; // -1 when the role has no left/right partner
    CrossoverDefault highPass;
    CrossoverDefault lowPass;
};

// Codes outside 0..31 read as role 0.
const Role& role(int code);
inline int validCode(int code)
{
    return code >= 0 && code < Count ? code : Null;
}

// The subwoofer roles: channel gain 360 by default, edited in steps of 40.
inline bool isSubwoofer(int code)
{
    return code == 22 || code == 23 || code == 24;
}
inline int defaultChannelGain(int code)
{
    return isSubwoofer(code) ? 360 : 600;
}

struct Pair
{
    int left;
    int right;
};
constexpr int PairCount = 13;
const std::array<Pair, PairCount>& pairs();
// The pair a role belongs to (as either member), or -1.
int pairIndexOf(int code);

constexpr std::array<int, 12> DefaultAssignment = {1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 22, 23};

// The input sources (bit s = source s) fed at level 100 into an output of this
// role, for the given mixer input mode (system byte 43); all others get 0.
quint16 mixerFeed(int code, int mixerInputMode);

// The delay page draws a speaker picture per group of roles.
enum class Picture
{
    None,
    LeftTweeter,
    LeftOther,
    RightTweeter,
    RightOther,
    FrontCentreTweeter, // 19
    FrontCentreMid,     // 20
    LeftSubwoofer,      // 22
    RightSubwoofer,     // 23
    Subwoofer,          // 24
    RearCentreMid,      // 29
    RearCentreTweeter,  // 21
};
Picture picture(int code);

} // namespace roles
} // namespace vqd
