/*
 * Carries out the role, pairing, channel copy, link and map-lock operations directly on the
 * parameter image. Each operation that touches image bytes first takes an ImageLock; because the
 * mutex is recursive, nested calls such as chooseRole into setRole, applyRoleGain and autoPair,
 * then into copyChannel, take it again without blocking. The left/right link state lives in
 * m_pairs and m_leftRightLinked, and the map lock in the image's page state. Operations that
 * change links or the lock end by calling linksChanged(), which runs the handler given to
 * onLinksChanged.
 */
#include "OutputConfiguration.h"

#include "ParameterImage.h"
#include "SpeakerRoles.h"

#include <cstring>

namespace vqd {

OutputConfiguration::OutputConfiguration(ParameterImage& image) : m_image(image) {}

int OutputConfiguration::role(int c) const
{
    // The gain, mixer and pairing code all read roles through here, so they see the code after
    // roles::validCode, not the raw byte.
    return roles::validCode(m_image.system().role(c));
}

void OutputConfiguration::applyRoleGain(int c)
{
    const ImageLock lock(m_image);
    m_image.output(c).setChannelGain(roles::defaultChannelGain(role(c)));
}

void OutputConfiguration::applyMixerRule(int c)
{
    const ImageLock lock(m_image);
    // A role code this tool does not know keeps whatever routing came with it.
    if (m_image.system().role(c) >= roles::Count)
        return;
    const quint16 feed = roles::mixerFeed(role(c), m_image.system().mixerInputMode());
    const OutputBlock block = m_image.output(c);
    // Each bit s of the feed mask opens source s fully. For example, a feed of 0b101 puts sources
    // 0 and 2 at 100 and the other fourteen at 0.
    for (int s = 0; s < out::MixerSourceCount; ++s)
        block.setMixerLevel(s, (feed & (1u << s)) ? 100 : 0);
}

void OutputConfiguration::applyMixerRuleToAll()
{
    const ImageLock lock(m_image);
    for (int c = 0; c < layout::OutputCount; ++c)
        applyMixerRule(c);
}

void OutputConfiguration::clearLinks()
{
    const ImageLock lock(m_image);
    // LinkTable::clear only resets the table kept beside the image; the loop below also zeroes
    // each output's link byte in the image itself.
    m_image.links().clear();
    for (int c = 0; c < layout::OutputCount; ++c)
        m_image.output(c).setLinkByte(0);
}

void OutputConfiguration::copyChannel(int from, int to, bool copyFlag)
{
    // A copy onto itself would change nothing, so it returns before taking the lock.
    if (from == to)
        return;
    const ImageLock lock(m_image);
    // The raw byte views need the held lock as proof, so this lock must be live before both
    // pointers are taken.
    const quint8* a = m_image.outputBytes(lock, from);
    quint8* b = m_image.outputBytes(lock, to);
    auto copy = [&](int offset, int length) { std::memcpy(b + offset, a + offset, size_t(length)); };

    // 31 band records of 8 bytes are offsets 0..247, ending just before ChannelOn at 248.
    copy(0, out::BandCount * layout::RecordSize);
    copy(out::ChannelGain, 2);
    copy(out::EqMode, 1);
    // HighPassFrequency at 256 through LowPassSlope at 263 inclusive: 263 + 1 - 256 = 8 bytes,
    // covering both filters.
    copy(out::HighPassFrequency, out::LowPassSlope + 1 - out::HighPassFrequency);
    if (!copyFlag) {
        copy(out::ChannelOn, 1);
        copy(out::Polarity, 1);
        copy(out::LinkByte, 1);
    }
}

int OutputConfiguration::setRole(int c, int code)
{
    const ImageLock lock(m_image);
    code = roles::validCode(code);
    m_image.system().setRole(c, code);
    m_image.applyRoleDefaults(c);
    return code;
}

OutputConfiguration::RoleChange OutputConfiguration::chooseRole(int c, int code)
{
    const ImageLock lock(m_image);
    RoleChange change;
    change.role = setRole(c, code);
    applyRoleGain(c);
    // Output 11 has no following output to pair with; autoPair also refuses it on its own.
    if (c <= 10)
        change.pairedChannel = autoPair(c);
    // A new role means new speaker positions: delays that moved together no longer should.
    dissolveDelayGroups();
    return change;
}

int OutputConfiguration::autoPair(int c)
{
    if (c < 0 || c + 1 >= layout::OutputCount)
        return -1;
    const ImageLock lock(m_image);
    const int code = role(c);
    const roles::Pair* pair = nullptr;
    // The loop does not stop at a match, so if several pairs list the same left code, the last one
    // wins.
    for (const roles::Pair& p : roles::pairs())
        if (p.left == code)
            pair = &p;
    if (!pair)
        return -1;

    // Counts every output already holding the right role. If outputs 3 and 7 both hold it, users
    // is 2 and nothing is paired.
    int users = 0;
    for (int k = 0; k < layout::OutputCount; ++k)
        if (role(k) == pair->right)
            ++users;
    if (users > 1)
        return -1;

    // The partner's role byte is written directly, not through setRole. Its channel content then
    // comes from output c, including channel-on, polarity and link byte, and only its mixer
    // routing follows the new role.
    m_image.system().setRole(c + 1, pair->right);
    copyChannel(c, c + 1, false);
    applyMixerRule(c + 1);
    return c + 1;
}

void OutputConfiguration::dissolveDelayGroups()
{
    const ImageLock lock(m_image);
    // Output 0 gets 100 and output 11 gets 111, so no two outputs share a group, and none uses
    // group 0, which clear() gives every output.
    for (int k = 0; k < layout::OutputCount; ++k)
        m_image.links().setDelayGroup(k, DissolvedDelayGroupBase + k);
}

bool OutputConfiguration::linkable() const
{
    const ImageLock lock(m_image);
    for (int i = 0; i < layout::OutputCount; ++i) {
        // Two outputs holding the very same role of a pair also count as linkable, since only the
        // pair index is compared.
        const int pair = roles::pairIndexOf(role(i));
        if (pair < 0)
            continue;
        for (int j = i + 1; j < layout::OutputCount; ++j)
            if (roles::pairIndexOf(role(j)) == pair)
                return true;
    }
    return false;
}

OutputConfiguration::PairList OutputConfiguration::buildPairList() const
{
    const ImageLock lock(m_image);
    PairList list{};
    int used = 0;
    for (int i = 0; i < layout::OutputCount && used < MaxLinkPairs; ++i) {
        const int code = role(i);
        const int pairIndex = roles::pairIndexOf(code);
        if (pairIndex < 0)
            continue;
        const roles::Pair& pair = roles::pairs()[size_t(pairIndex)];
        const int partner = pair.left == code ? pair.right : pair.left;
        // Only the first later output with the partner role is taken. If output 4 holds the right
        // role and output 6 the left, the entry gets left = 6 and right = 4.
        for (int j = i + 1; j < layout::OutputCount; ++j) {
            if (role(j) == partner) {
                LinkPair& entry = list[size_t(used++)];
                entry.inUse = true;
                entry.left = pair.left == code ? i : j;
                entry.right = pair.left == code ? j : i;
                break;
            }
        }
    }
    return list;
}

OutputConfiguration::LinkRequest OutputConfiguration::toggleLeftRightLink()
{
    // Pressing while linked always unlinks through the full EQ page reset. Pressing while unlinked
    // changes nothing here and only says what to ask.
    if (m_leftRightLinked) {
        resetEqPageState();
        return LinkRequest::Unlinked;
    }
    return linkable() ? LinkRequest::AskDirection : LinkRequest::NotLinkable;
}

int OutputConfiguration::applyLeftRightLink(LinkDirection direction)
{
    const ImageLock lock(m_image);
    m_pairs = buildPairList();
    int count = 0;
    for (const LinkPair& entry : m_pairs) {
        if (!entry.inUse)
            continue;
        const bool leftToRight = direction == LinkDirection::LeftToRight;
        const int source = leftToRight ? entry.left : entry.right;
        const int target = leftToRight ? entry.right : entry.left;
        // The target's group number becomes the source's channel index, which is the source's own
        // group as long as it is unchanged since clear(). For example, LeftToRight on pair (0, 1)
        // puts output 1 in group 0 and gives it output 0's EQ.
        m_image.links().setGroup(target, source);
        copyChannel(source, target, true);
        ++count;
    }
    storeMapLocked(true);
    m_leftRightLinked = true;
    linksChanged();
    return count;
}

void OutputConfiguration::resetEqPageState()
{
    clearLinks();
    // The flags are reset before the handler runs, so whoever listens stores the unlocked,
    // unlinked state.
    storeMapLocked(false);
    m_leftRightLinked = false;
    linksChanged();
}

OutputConfiguration::LinkState OutputConfiguration::linkState() const
{
    const ImageLock lock(m_image);
    LinkState state;
    for (int c = 0; c < layout::OutputCount; ++c)
        state.groups[size_t(c)] = m_image.links().group(c);
    state.leftRightLinked = m_leftRightLinked;
    state.mapLocked = mapLocked();
    return state;
}

void OutputConfiguration::restoreLinkState(const LinkState& state)
{
    const ImageLock lock(m_image);
    for (int c = 0; c < layout::OutputCount; ++c)
        m_image.links().setGroup(c, state.groups[size_t(c)]);
    // Link bytes and channel content are left as they are. The handler still fires, so a listener
    // sees the restored state.
    m_leftRightLinked = state.leftRightLinked;
    // The roles are those the links were made for, so the pairs come out as they did then.
    m_pairs = state.leftRightLinked ? buildPairList() : PairList{};
    storeMapLocked(state.mapLocked);
    linksChanged();
}

OutputConfiguration::MapResetResult OutputConfiguration::resetOutputMap(MapReset choice)
{
    MapResetResult result;
    // Cancel leaves applied false and touches nothing.
    if (choice == MapReset::Cancel)
        return result;

    const ImageLock lock(m_image);
    const SystemRecord system = m_image.system();
    // All roles are written before the per-output loop below, so each output's gain, mixer routing
    // and defaults come from its new role.
    for (int c = 0; c < layout::OutputCount; ++c)
        system.setRole(c, choice == MapReset::Clear ? roles::Null : roles::DefaultAssignment[size_t(c)]);

    // A new speaker layout at a high master gain could overload a tweeter.
    if (system.masterGain() > MaxMasterGainAfterReset) {
        system.setMasterGain(MaxMasterGainAfterReset);
        result.masterGainLowered = true;
    }
    for (int c = 0; c < layout::OutputCount; ++c) {
        applyRoleGain(c);
        applyMixerRule(c);
        m_image.applyRoleDefaults(c);
    }
    // Any links and the map lock made for the old layout are cleared, then the handler runs.
    resetEqPageState();
    result.applied = true;
    return result;
}

bool OutputConfiguration::mapLocked() const
{
    return m_image.pageState().outputMapLocked;
}

void OutputConfiguration::setMapLocked(bool locked)
{
    // storeMapLocked is silent, so operations making several changes call the handler once at
    // their end.
    storeMapLocked(locked);
    linksChanged();
}

void OutputConfiguration::storeMapLocked(bool locked)
{
    m_image.pageState().outputMapLocked = locked;
}

void OutputConfiguration::linksChanged() const
{
    // Without a handler, changes go unreported.
    if (m_linksChanged)
        m_linksChanged();
}

bool OutputConfiguration::anyRoleAssigned() const
{
    const ImageLock lock(m_image);
    for (int c = 0; c < layout::OutputCount; ++c)
        if (role(c) != roles::Null)
            return true;
    return false;
}

OutputConfiguration::LockRequest OutputConfiguration::lockRequest() const
{
    // A locked map is always offered for unlocking; otherwise locking needs at least one output
    // with a role.
    if (mapLocked())
        return LockRequest::AskUnlock;
    return anyRoleAssigned() ? LockRequest::AskLock : LockRequest::AllEmpty;
}

} // namespace vqd
