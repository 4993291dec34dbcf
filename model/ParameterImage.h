#pragma once

#include "Blocks.h"
#include "ImageLayout.h"
#include "ImageLock.h"
#include "LinkTable.h"

#include <QObject>
#include <QString>

#include <array>
#include <mutex>

namespace vqd {

// State the pages keep beside the image; never transferred.
// The current output channel is OutputSelection's.
struct PageState
{
    int currentBand = 0;
    int eqGainStep = 1; // gain-code units: 1, 5 or 10
    // Outputs whose curve the EQ page draws beside the current one.
    std::array<bool, layout::OutputCount> channelLines{};
    bool outputMapLocked = false;
};

// The byte-exact working copy of the processor's parameter memory, its shadow
// (what the processor is known to hold), the defaults, and the two EQ bypass
// memories. One instance lives for the whole program.
//
// Both threads touch the image: the pages edit the working copy on the GUI
// thread, the link compares, copies and stores replies on its own thread. The
// typed views take the image lock on every access; a multi-step operation
// (compare-and-copy of a record, storing a reply with its commit, building a
// frame payload) holds an `ImageLock` across all its steps. The lock is
// recursive so such an operation can still use the views.
class ParameterImage : public QObject
{
    Q_OBJECT
public:
    enum class Copy
    {
        Working,
        Shadow,
        Default,
        BandBypass,
        ChannelBypass
    };

    explicit ParameterImage(QObject* parent = nullptr);

    // Factory defaults into every copy, in the order the processor's defaults are defined.
    void initialise();

    // Views. Preset groups 1..6 exist only in the working copy; the shadow and
    // default copies hold a system record and group 0; the bypass memories hold
    // only group 0 (their system record view is not available).
    SystemRecord system(Copy copy = Copy::Working) const;
    OutputBlock output(int channel, Copy copy = Copy::Working, int group = 0) const;
    MusicBlock music(Copy copy = Copy::Working, int group = 0) const;

    // Raw bytes for whole-area copies (files, frames, replies), valid while `lock` is held.
    quint8* systemBytes(const ImageLock& lock, Copy copy = Copy::Working) const;
    quint8* groupBytes(const ImageLock& lock, int group, Copy copy = Copy::Working) const;
    quint8* outputBytes(const ImageLock& lock, int channel, Copy copy = Copy::Working, int group = 0) const;
    quint8* musicBytes(const ImageLock& lock, Copy copy = Copy::Working, int group = 0) const;

    int status(int entry) const;
    // Stores a status reply: one byte per entry, extra bytes ignored.
    void storeStatus(const quint8* bytes, int length);

    void applyRoleDefaults(int channel);
    // Output `channel` of the current program back to the factory output
    // (flat EQ, no delay, unlocked, the role's channel gain), working copy only.
    void resetOutput(int channel);
    void commitGroup0();
    void commitSystem();

    // Group names are GBK text of at most 13 bytes; a longer name is refused and
    // leaves the field unchanged.
    bool setGroupName(int group, const QString& text);
    QString groupName(int group) const;

    // Turns the current program into "Custom" after an edit that changes the sound.
    void markCustom();

    LinkTable& links() { return m_links; }
    const LinkTable& links() const { return m_links; }
    PageState& pageState() { return m_pageState; }
    const PageState& pageState() const { return m_pageState; }

    static const char* const CustomName;
    // The frequency a band starts at, and keeps in graphic mode: the band's
    // place on the curve's axis, under which the EQ page sets its strip.
    static int defaultBandFrequency(int band);

signals:
    // The current program's name changed; the name display refreshes.
    void updateEffName();
    // The current program's name must be written to the processor.
    void nameSendRequested();

private:
    friend class ImageLock;

    using GroupBytes = std::array<quint8, layout::GroupSize>;
    using SystemBytes = std::array<quint8, layout::SystemSize>;
    struct Area
    {
        SystemBytes system{};
        GroupBytes group0{};
    };

    Area& area(Copy copy) const;
    // Addresses only; reading or writing through them needs the lock.
    quint8* systemAt(Copy copy) const;
    quint8* groupAt(int group, Copy copy) const;
    quint8* outputAt(int channel, Copy copy, int group) const;
    quint8* musicAt(Copy copy, int group) const;
    void initialiseGroup0Header(quint8* group);
    void initialiseOutputBlock(const ImageLock& lock, int channel);
    void initialiseMusicBlock(const ImageLock& lock);

    mutable std::recursive_mutex m_mutex;
    mutable Area m_working;
    mutable std::array<GroupBytes, layout::SlotCount> m_slots{};
    mutable Area m_shadow;
    mutable Area m_default;
    mutable Area m_bandBypass;
    mutable Area m_channelBypass;
    std::array<int, layout::StatusCount> m_status{};
    LinkTable m_links;
    PageState m_pageState;
};

} // namespace vqd
