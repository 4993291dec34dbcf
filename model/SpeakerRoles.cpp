/*
 * Describes every speaker role code in one table and derives from the code the left/right pairing,
 * the mixer sources a role listens to, and the picture shown for it. Each lookup first passes the
 * code through validCode(). Mixer feeds are 16-bit masks with one bit per mixer source, and
 * applyRoleDefaults() turns them into levels.
 */
#include "SpeakerRoles.h"

#include <QtCore/QCoreApplication>

namespace vqd {
namespace roles {

namespace {
// clang-format off
const std::array<Role, Count> s_roles = {{
    {0,  QT_TRANSLATE_NOOP("SpeakerRole", "空"),         "Null",           Side::None,   -1, {20, 0, 0},   {20000, 0, 0}},
    {1,  QT_TRANSLATE_NOOP("SpeakerRole", "前左高频"),   "F/L-Tweeter",    Side::Left,    7, {5000, 0, 1}, {20000, 0, 0}},
    {2,  QT_TRANSLATE_NOOP("SpeakerRole", "前左中频"),   "F/L-Midrange",   Side::Left,    8, {250, 0, 1},  {5000, 0, 1}},
    {3,  QT_TRANSLATE_NOOP("SpeakerRole", "前左低频"),   "F/L-Subwoofer",  Side::Left,    9, {50, 0, 2},   {250, 0, 1}},
    {4,  QT_TRANSLATE_NOOP("SpeakerRole", "前左中高"),   "F/L-M && T",     Side::Left,   10, {600, 1, 7},  {20000, 1, 7}},
    {5,  QT_TRANSLATE_NOOP("SpeakerRole", "前左中低"),   "F/L-Woofer",     Side::Left,   11, {50, 0, 2},   {5000, 0, 1}},
    {6,  QT_TRANSLATE_NOOP("SpeakerRole", "前左全频"),   "F/L-Full-range", Side::Left,   12, {20, 0, 0},   {20000, 0, 0}},
    {7,  QT_TRANSLATE_NOOP("SpeakerRole", "前右高频"),   "F/R-Tweeter",    Side::Right,   1, {5000, 0, 1}, {20000, 0, 0}},
    {8,  QT_TRANSLATE_NOOP("SpeakerRole", "前右中频"),   "F/R-Midrange",   Side::Right,   2, {250, 0, 1},  {5000, 0, 1}},
    {9,  QT_TRANSLATE_NOOP("SpeakerRole", "前右低频"),   "F/R-Subwoofer",  Side::Right,   3, {50, 0, 2},   {250, 0, 1}},
    {10, QT_TRANSLATE_NOOP("SpeakerRole", "前右中高"),   "F/R-M && T",     Side::Right,   4, {600, 1, 7},  {20000, 1, 7}},
    {11, QT_TRANSLATE_NOOP("SpeakerRole", "前右中低"),   "F/R-Woofer",     Side::Right,   5, {50, 0, 2},   {5000, 0, 1}},
    {12, QT_TRANSLATE_NOOP("SpeakerRole", "前右全频"),   "F/R-Full-range", Side::Right,   6, {20, 0, 0},   {20000, 0, 0}},
    {13, QT_TRANSLATE_NOOP("SpeakerRole", "后左高频"),   "R/L-Tweeter",    Side::Left,   16, {5000, 0, 1}, {20000, 0, 0}},
    {14, QT_TRANSLATE_NOOP("SpeakerRole", "后左低频"),   "R/L-Subwoofer",  Side::Left,   17, {50, 0, 2},   {250, 0, 1}},
    {15, QT_TRANSLATE_NOOP("SpeakerRole", "后左全频"),   "R/L-Full-range", Side::Left,   18, {20, 0, 0},   {20000, 0, 0}},
    {16, QT_TRANSLATE_NOOP("SpeakerRole", "后右高频"),   "R/R-Tweeter",    Side::Right,  13, {5000, 0, 1}, {20000, 0, 0}},
    {17, QT_TRANSLATE_NOOP("SpeakerRole", "后右低频"),   "R/R-Subwoofer",  Side::Right,  14, {50, 0, 2},   {250, 0, 1}},
    {18, QT_TRANSLATE_NOOP("SpeakerRole", "后右全频"),   "R/R-Full-range", Side::Right,  15, {20, 0, 0},   {20000, 0, 0}},
    {19, QT_TRANSLATE_NOOP("SpeakerRole", "前中置高频"), "F/C-Tweeter",    Side::Centre, -1, {5000, 0, 1}, {20000, 0, 1}},
    {20, QT_TRANSLATE_NOOP("SpeakerRole", "前中置中频"), "F/C-Midrange",   Side::Centre, -1, {200, 0, 7},  {5000, 0, 1}},
    {21, QT_TRANSLATE_NOOP("SpeakerRole", "后中置高频"), "R/C-Tweeter",    Side::Centre, -1, {5000, 0, 1}, {20000, 0, 1}},
    {22, QT_TRANSLATE_NOOP("SpeakerRole", "左超低频"),   "L-Subwoofer",    Side::Left,   23, {21, 0, 7},   {50, 0, 7}},
    {23, QT_TRANSLATE_NOOP("SpeakerRole", "右超低频"),   "R-Subwoofer",    Side::Right,  22, {21, 0, 7},   {50, 0, 7}},
    {24, QT_TRANSLATE_NOOP("SpeakerRole", "超低频"),     "C-Subwoofer",    Side::Centre, -1, {21, 0, 7},   {50, 0, 7}},
    {25, QT_TRANSLATE_NOOP("SpeakerRole", "后左中频"),   "R/L-Midrange",   Side::Left,   26, {250, 0, 1},  {5000, 0, 1}},
    {26, QT_TRANSLATE_NOOP("SpeakerRole", "后右中频"),   "R/R-Midrange",   Side::Right,  25, {250, 0, 1},  {5000, 0, 1}},
    {27, QT_TRANSLATE_NOOP("SpeakerRole", "左环绕"),     "L-Surround",     Side::Left,   28, {250, 0, 1},  {20000, 0, 0}},
    {28, QT_TRANSLATE_NOOP("SpeakerRole", "右环绕"),     "R-Surround",     Side::Right,  27, {250, 0, 1},  {20000, 0, 0}},
    {29, QT_TRANSLATE_NOOP("SpeakerRole", "后中置中频"), "R/C-Midrange",   Side::Centre, -1, {200, 0, 7},  {5000, 0, 1}},
    {30, QT_TRANSLATE_NOOP("SpeakerRole", "后左中低"),   "R/L-Woofer",     Side::Left,   31, {50, 0, 2},   {5000, 0, 1}},
    {31, QT_TRANSLATE_NOOP("SpeakerRole", "后右中低"),   "R/R-Woofer",     Side::Right,  30, {50, 0, 2},   {5000, 0, 1}},
}};
// clang-format on

const std::array<Pair, PairCount> s_pairs = {{{1, 7},
                                              {2, 8},
                                              {3, 9},
                                              {4, 10},
                                              {5, 11},
                                              {6, 12},
                                              {13, 16},
                                              {14, 17},
                                              {15, 18},
                                              {22, 23},
                                              {25, 26},
                                              {27, 28},
                                              {30, 31}}};

// Builds a mask from source numbers, with bit s standing for source s: bits({0, 2}) is 5. It runs
// at compile time, which the constants below rely on.
constexpr quint16 bits(std::initializer_list<int> sources)
{
    quint16 mask = 0;
    for (int s : sources)
        mask = quint16(mask | (1u << s));
    return mask;
}

// The even sources give 0x5555 and the odd ones 0xAAAA; the non-zero input modes use these, and
// the last two role groups in mixerFeed take all sixteen.
constexpr quint16 EvenSources = bits({0, 2, 4, 6, 8, 10, 12, 14});
constexpr quint16 OddSources = bits({1, 3, 5, 7, 9, 11, 13, 15});
constexpr quint16 AllSources = 0xFFFF;

// Linear search of a short literal list.
bool in(int code, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}
} // namespace

// Rows must stay in code order, since the code is the row index. The fifth column names the mirror
// role (1 and 7 name each other) and is -1 for the null and centre roles.
const Role& role(int code)
{
    return s_roles[size_t(validCode(code))];
}

const std::array<Pair, PairCount>& pairs()
{
    return s_pairs;
}

// Returns the first pair holding the code on either side: code 17 gives 7 (the pair 14, 17), while
// the centre and null roles give -1.
int pairIndexOf(int code)
{
    for (int i = 0; i < PairCount; ++i)
        if (s_pairs[size_t(i)].left == code || s_pairs[size_t(i)].right == code)
            return i;
    return -1;
}

// Input mode 0 gives each role group its own four or eight sources; any other mode value uses the
// even, odd or full masks. For example, code 3 in mode 0 falls in the 1 to 6 group and returns
// bits 0, 8, 12 and 14, which is 20737.
quint16 mixerFeed(int code, int mixerInputMode)
{
    code = validCode(code);
    const bool mode0 = mixerInputMode == 0;
    // Code 0 feeds nothing, so an output with this role gets every mixer level at 0.
    if (code == 0)
        return 0;
    if (code >= 1 && code <= 6)
        return mode0 ? bits({0, 8, 12, 14}) : EvenSources;
    if (code >= 7 && code <= 12)
        return mode0 ? bits({1, 9, 13, 15}) : OddSources;
    // The rear-left and left-surround roles take sources 2, 10, 12 and 14 in mode 0; their right
    // partners on the next line take 3, 11, 13 and 15.
    if (in(code, {13, 14, 15, 25, 27, 30}))
        return mode0 ? bits({2, 10, 12, 14}) : EvenSources;
    if (in(code, {16, 17, 18, 26, 28, 31}))
        return mode0 ? bits({3, 11, 13, 15}) : OddSources;
    // The front-centre roles and the subwoofer roles 22 to 24 combine the sources of the first two
    // groups: 0, 1, 8, 9 and 12 to 15.
    if (in(code, {19, 20, 22, 23, 24}))
        return mode0 ? bits({0, 1, 8, 9, 12, 13, 14, 15}) : AllSources;
    // 21 and 29, the rear centre roles
    return mode0 ? bits({2, 3, 10, 11, 12, 13, 14, 15}) : AllSources;
}

// Left and right roles are split into tweeter and other pictures, and the combined roles 4 and 10
// are drawn as tweeters. The centre and subwoofer roles get their own pictures, and code 0 falls
// to None.
Picture picture(int code)
{
    code = validCode(code);
    if (in(code, {1, 4, 13}))
        return Picture::LeftTweeter;
    if (in(code, {2, 3, 5, 6, 14, 15, 25, 27, 30}))
        return Picture::LeftOther;
    if (in(code, {7, 10, 16}))
        return Picture::RightTweeter;
    if (in(code, {8, 9, 11, 12, 17, 18, 26, 28, 31}))
        return Picture::RightOther;
    switch (code) {
    case 19:
        return Picture::FrontCentreTweeter;
    case 20:
        return Picture::FrontCentreMid;
    case 21:
        return Picture::RearCentreTweeter;
    case 22:
        return Picture::LeftSubwoofer;
    case 23:
        return Picture::RightSubwoofer;
    case 24:
        return Picture::Subwoofer;
    case 29:
        return Picture::RearCentreMid;
    default:
        return Picture::None;
    }
}

} // namespace roles
} // namespace vqd
