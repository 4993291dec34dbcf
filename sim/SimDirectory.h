#pragma once

#include <QString>
#include <QStringList>

namespace vqd {

// The runtime folder where every running simulator keeps a listening socket
// "<name>.sock" and a lock file "<name>.lock" that it holds locked while it
// runs. A socket whose lock is free belongs to a simulator that died without
// cleaning up and is not listed. A simulator's path on the link is "sim:<name>".
class SimDirectory
{
public:
    // $XDG_RUNTIME_DIR/vqd-sim, or /tmp/vqd-sim-<uid> when that is not set.
    static QString defaultFolder();

    explicit SimDirectory(const QString& folder = defaultFolder());

    QString folder() const { return m_folder; }
    // Creates the folder, readable by its owner only.
    bool ensureExists() const;

    static QString pathFor(const QString& name);
    // The name in a "sim:<name>" path, or an empty text for any other path.
    static QString nameOf(const QString& path);
    // Letters, digits, '.', '_' and '-', so the name is a plain file name.
    static bool isValidName(const QString& name);

    QString socketFile(const QString& name) const;
    QString lockFile(const QString& name) const;

    bool isLive(const QString& name) const;
    // Paths of the simulators running now, sorted.
    QStringList livePaths() const;

private:
    QString m_folder;
};

} // namespace vqd
