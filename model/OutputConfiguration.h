#pragma once

#include "ImageLayout.h"

#include <array>
#include <functional>

namespace vqd {

class ParameterImage;

// The model side of the output configuration: role defaults, the role menu's
// effect on the image, automatic pairing, channel copies, channel links with
// the left/right copy, the output map reset and the map lock. Headless: every
// question or message the pages must show comes back as a result, and the
// pages refresh themselves.
//
// Stateless operations may be used from any instance. The left/right link
// state (pair list, link button) lives in the instance, so the EQ page keeps
// one OutputConfiguration for the image; the map lock is the image's
// PageState::outputMapLocked.
//
// Every operation holds the image lock for its whole run, so the link thread
// never sends a half-copied channel.
//
// The processor keeps neither the links nor the lock, so the tool remembers
// them (OutputLinkStore); whoever remembers them hears of every change through
// onLinksChanged().
class OutputConfiguration
{
public:
    static constexpr int MaxLinkPairs = 6;
    static constexpr int MaxMasterGainAfterReset = 10;
    static constexpr int DissolvedDelayGroupBase = 100;

    struct LinkPair
    {
        int left = -1;
        int right = -1;
        bool inUse = false;
    };
    using PairList = std::array<LinkPair, MaxLinkPairs>;

    // The direction dialog's choice: copy EQ and gain from left to right (0) or right to left (1).
    enum class LinkDirection
    {
        LeftToRight = 0,
        RightToLeft = 1
    };

    // What pressing the left/right link button leads to.
    enum class LinkRequest
    {
        Unlinked,     // the link was on: the EQ page reset ran; refresh the pages
        NotLinkable,  // show "没有左右通道可以联调"; nothing changed
        AskDirection, // run the direction dialog, then applyLeftRightLink()
    };

    // What pressing the map-lock button must ask.
    enum class LockRequest
    {
        AskUnlock, // "确定解锁输出配置?", then on yes resetEqPageState()
        AskLock,   // "确定锁定输出配置?", then on yes setMapLocked(true)
        AllEmpty,  // show "所有输出配置为空，输出配置不能锁定。"; nothing changes
    };

    // The buttons of the output map reset question.
    enum class MapReset
    {
        Clear,
        Confirm,
        Cancel
    };
    struct MapResetResult
    {
        bool applied = false;           // roles were rewritten; refresh every page
        bool masterGainLowered = false; // hold off status mirroring for 1000 ms and refresh the master gain
    };

    struct RoleChange
    {
        int role = 0;           // the role actually stored (codes above 31 become 0)
        int pairedChannel = -1; // the output that took the partner role, or -1
    };

    // The links and the lock as the tool remembers them between connections.
    struct LinkState
    {
        std::array<int, layout::OutputCount> groups{}; // the link group of each output
        bool leftRightLinked = false;
        bool mapLocked = false;
    };

    explicit OutputConfiguration(ParameterImage& image);

    // Called after every operation that may have changed the links, the
    // left/right link or the map lock, once the change is complete.
    void onLinksChanged(std::function<void()> handler) { m_linksChanged = std::move(handler); }

    LinkState linkState() const;
    // Puts remembered links back without copying a channel: the outputs
    // already hold what linking made of them, and nothing is sent.
    void restoreLinkState(const LinkState& state);

    // The role of output c as the channel button reads it: codes above 31 are 0.
    int role(int c) const;

    void applyRoleGain(int c);
    void applyMixerRule(int c);
    void applyMixerRuleToAll();

    // Every output in its own link group, the music channel in group 0, no
    // delay groups, and the link byte of every output cleared.
    void clearLinks();

    // Copies the EQ bands, channel gain, EQ mode and crossover of output
    // `from` to `to`; with `copyFlag` clear also channel-on, polarity and the
    // link byte. Delay, mixer levels, phase angle and the lock record stay.
    void copyChannel(int from, int to, bool copyFlag);

    // A role chosen in the role menu of output c, with everything the channel
    // strip does to the model afterwards: role byte, role defaults, role gain,
    // automatic pairing (outputs 0..10), and delay groups dissolved. When
    // pairedChannel is the shown channel the pages refresh from the image.
    RoleChange chooseRole(int c, int role);
    // Only the role menu's own part: role byte and role defaults.
    int setRole(int c, int role);
    // When output c holds a left role whose right partner is used by at most
    // one output, output c + 1 takes the partner role and a copy of output c.
    // Returns c + 1 when it paired, else -1.
    int autoPair(int c);
    // Gives each output k the delay group 100 + k, which no other output has.
    void dissolveDelayGroups();

    // True when some two different outputs hold roles of the same left/right pair.
    bool linkable() const;
    // The pairs of outputs with partner roles, at most six, left member first.
    PairList buildPairList() const;

    LinkRequest toggleLeftRightLink();
    // Builds the pair list, links each target to its source and copies the
    // source onto it (channel-on, polarity and link byte stay), then turns the
    // map lock on and the link button checked. Returns the number of pairs.
    int applyLeftRightLink(LinkDirection direction);
    const PairList& pairList() const { return m_pairs; }
    bool leftRightLinked() const { return m_leftRightLinked; }

    // The model part of the EQ page reset: links cleared, map lock off, link button unchecked.
    void resetEqPageState();

    MapResetResult resetOutputMap(MapReset choice);

    bool mapLocked() const;
    void setMapLocked(bool locked);
    LockRequest lockRequest() const;
    bool anyRoleAssigned() const;

private:
    void storeMapLocked(bool locked);
    void linksChanged() const;

    ParameterImage& m_image;
    PairList m_pairs{};
    bool m_leftRightLinked = false;
    std::function<void()> m_linksChanged;
};

} // namespace vqd
