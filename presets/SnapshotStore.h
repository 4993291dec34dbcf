#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

namespace vqd {

class ParameterImage;

// A tuning kept with the tool: the current program as a single preset file,
// or the whole machine (the six slots included) as a whole-machine file, with
// its name, a note line and when it was taken beside it.
struct Snapshot
{
    QString file; // the preset file
    QString name;
    QString note;
    QDateTime taken;
    bool automatic = false;    // taken by the tool before it replaced the tuning
    bool wholeMachine = false; // a whole-machine file
};

// The snapshots of one folder (by default in the user's data folder). Files
// are named by the time they were taken, never by the user's text, so a name
// cannot reach outside the folder. Automatic snapshots beyond the newest
// MaxAutomatic are removed when another one is taken; the user's own stay
// until deleted.
class SnapshotStore
{
public:
    static constexpr int MaxAutomatic = 50;

    explicit SnapshotStore(const QString& folder = defaultFolder());
    static QString defaultFolder();
    QString folder() const { return m_folder; }

    // Saves the working copy's program, or with `wholeMachine` its whole
    // machine; false with the reason in `error`.
    bool save(ParameterImage& image, const QString& name, const QString& note, bool automatic,
              Snapshot* saved = nullptr, QString* error = nullptr, bool wholeMachine = false);
    // Newest first.
    QVector<Snapshot> list() const;
    bool remove(const Snapshot& snapshot);

    // The clock, for tests.
    void setClock(QDateTime (*now)()) { m_now = now; }

private:
    QString m_folder;
    QDateTime (*m_now)() = &QDateTime::currentDateTime;
};

} // namespace vqd
