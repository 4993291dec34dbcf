#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>

namespace vqd {

class Transport;

// The process-wide link state: which device this instance uses, whether it is
// open and connected, and the device claim that keeps a second running
// instance off a processor the first one holds. Claims live in the settings
// store ("NV VQD-R260", "USB") shared by every instance of the tool that the
// same user runs: one entry per claimed path in the group "Claims", holding
// its owner as "<pid> <start time>" (the start time from /proc/<pid>/stat, so
// that a pid the system has since given to another program does not count as
// the owner). Several instances on several processors each keep their own
// entry, and an instance only ever adds or removes its own. "Path" and "Pid"
// still hold the path claimed last and its owner's pid, for the earlier
// versions of the tool that read only those. The transport's exclusive open
// is what really keeps two writers apart (two users have two settings
// stores); the claim lets an instance pass over a held processor to a free one.
//
// Enumeration, connect and close run on the GUI thread; the communication
// thread only reads the flags and uses the transport for its reports.
class LinkState
{
public:
    explicit LinkState(Transport& transport) : m_transport(transport) {}

    Transport& transport() const { return m_transport; }

    // Refreshes the matching paths. With none, this instance's own claim goes
    // (its processor is gone), and so do the claims on the matching paths
    // whose owners have ended; the claims of running instances stay.
    bool enumerate();
    // Whether this instance may take the device: not while a running
    // instance (this one included) claims it, nor while an earlier version's
    // claim without an owner stands.
    bool acceptPath(const QString& path) const;
    bool find();
    bool openCurrentPath();
    // Finds and opens a device that no other instance holds; connectFailure() says why not.
    bool connect();
    // Closes the device, clears the connected and link-open flags and releases the claim.
    bool close();
    // Removes this instance's claim; the claims of other instances stay.
    void releaseClaim();
    // At start-up: removes the claims whose owners no longer run (instances
    // that ended without releasing them).
    void releaseStaleClaim();
    bool holdsClaim() const { return m_holdsClaim; }

    enum class ConnectFailure
    {
        None,
        NoDevice, // no matching device is attached, or none could be opened
        InUse,    // a matching device is attached, but another instance or program holds it
    };
    // Why the last connect() failed, and (for InUse) the first device found held.
    ConnectFailure connectFailure() const { return m_failure; }
    QString busyPath() const { return m_busyPath; }

    // Only `path` counts as attached (a command-line choice among several processors); empty: any.
    void restrictTo(const QString& path) { m_onlyPath = path; }
    QString restrictedTo() const { return m_onlyPath; }

    QString currentPath() const { return m_currentPath; }
    void setCurrentPath(const QString& path) { m_currentPath = path; }
    QStringList paths() const { return m_paths; }

    bool isLinkOpen() const { return m_linkOpen; }
    void setLinkOpen(bool open) { m_linkOpen = open; }
    bool isConnected() const { return m_connected; }
    void setConnected(bool connected) { m_connected = connected; }

    // The preset slot (0..6, 0 = the current program) that the slot dialogs
    // choose before they raise a slot-save or slot-load flag.
    int selectedSlot() const { return m_selectedSlot; }
    void setSelectedSlot(int slot) { m_selectedSlot = slot; }

    // Firmware upgrade state; the upgrade steps themselves live elsewhere.
    bool upgradeMode() const { return m_upgradeMode; }
    void setUpgradeMode(bool on) { m_upgradeMode = on; }
    bool upgradeRunning() const { return m_upgradeRunning; }
    void setUpgradeRunning(bool on) { m_upgradeRunning = on; }
    int upgradeStep() const { return m_upgradeStep; }
    void setUpgradeStep(int step) { m_upgradeStep = step; }

    // The processor's version text (at most 11 characters), written by the
    // communication thread, read by the About box.
    QString versionText() const;
    void setVersionText(const QString& text);

    static const char* const SettingsOrganisation;
    static const char* const SettingsApplication;
    static const char* const ClaimKey;
    static const char* const OwnerKey;
    static const char* const ClaimsGroup;
    // The key of `path`'s entry in ClaimsGroup ('/' cannot be part of a key).
    static QString claimEntryKey(const QString& path);

private:
    Transport& m_transport;
    QString m_currentPath;
    QString m_onlyPath;
    QStringList m_paths;
    bool m_holdsClaim = false;
    QString m_claimedPath;
    ConnectFailure m_failure = ConnectFailure::None;
    QString m_busyPath;
    std::atomic<bool> m_linkOpen{false};
    std::atomic<bool> m_connected{false};
    std::atomic<int> m_selectedSlot{0};
    std::atomic<bool> m_upgradeMode{false};
    std::atomic<bool> m_upgradeRunning{false};
    std::atomic<int> m_upgradeStep{0};
    mutable std::mutex m_versionLock;
    QString m_version;
};

} // namespace vqd
