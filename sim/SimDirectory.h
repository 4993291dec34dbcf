#pragma once

#include <QString>
#include <QStringList>

namespace vqd {

// The runtime folder where every running simulator keeps a listening socket
// "<name>.sock" and a lock file "<name>.lock" that it holds locked while it
// runs. A socket whose lock is free belongs to a simulator that died without
// cleaning up and is not listed. A simulator's path on the link is "sim:<name>".
//
// Whoever can write to the folder decides which simulator a tool talks to (and
// so who receives its tuning and lock password) and what a simulator's lock
// file is. The folder is used only while it is a real folder of the user
// running this program that nobody else can write to; /tmp/vqd-sim-<uid> can
// be made by anyone before we get to it.
class SimDirectory
{
public:
    // $XDG_RUNTIME_DIR/vqd-sim, or /tmp/vqd-sim-<uid> when that is not set.
    static QString defaultFolder();

    explicit SimDirectory(const QString& folder = defaultFolder());

    QString folder() const { return m_folder; }
    // Creates the folder with mode 0700 when it is missing, then trusts it as
    // refusal() does; a folder of ours is made private to us. False, with
    // the reason in `reason`, when it cannot be made or is refused.
    bool ensureExists(QString* reason = nullptr) const;
    // Why the folder is not to be used, or an empty text when it may be: it
    // must be a folder, not a symbolic link, owned by this user and not
    // writable by the group or others.
    QString refusal() const;

    static QString pathFor(const QString& name);
    // The name in a "sim:<name>" path, or an empty text for any other path.
    static QString nameOf(const QString& path);
    // Letters, digits, '.', '_' and '-', so the name is a plain file name.
    static bool isValidName(const QString& name);

    QString socketFile(const QString& name) const;
    QString lockFile(const QString& name) const;

    bool isLive(const QString& name) const;
    // Paths of the simulators running now, sorted; none in a refused folder.
    QStringList livePaths() const;

private:
    QString m_folder;
};

} // namespace vqd
