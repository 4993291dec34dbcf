#pragma once

#include <QByteArray>
#include <QString>

namespace vqd {

struct FileWriteOptions
{
    // Readable by its owner alone (0600), whatever the umask or the mode of a
    // file it replaces: a tuning may hold the data lock's password.
    bool privateFile = false;
    // Never replaces what is at the path, whatever it is (a file, a link, a
    // folder): the write fails with EEXIST instead, decided by the system in
    // the same step that puts the file there.
    bool replace = true;
};

struct FileWriteResult
{
    // A short English reason for the command line ("permission denied", "is a
    // directory"); empty when the file is in place.
    QString error;
    int errorNumber = 0;

    bool ok() const { return error.isEmpty(); }
    // Only with `replace` off: something is at the path already.
    bool nameTaken() const;
};

// Puts `bytes` at `path` as a new regular file: written in full and synced in
// a file made beside it, then renamed (or, without `replace`, linked) onto the
// path in one step. A reader sees the old file or the new one, never a part,
// and a failure leaves the old file as it was and nothing of the new one.
// A symbolic link at `path` is itself replaced, never written through. A
// replaced regular file keeps its mode; a new one gets 0666 less the umask.
FileWriteResult writeFileBeside(const QString& path, const QByteArray& bytes,
                                const FileWriteOptions& options = FileWriteOptions());

// Why what is at `path` cannot be replaced by a saved file: a folder (also
// through a link: the user meant the folder), something other than a regular
// file or a link, or a file its user may not write; empty when nothing is
// there or it can be replaced. A link is judged as the link, not as its target.
QString targetProblem(const QString& path);
// Why no new file can be made in `folder`. Creates nothing that stays.
QString folderProblem(const QString& folder);
// Why a file cannot be saved at `path` the way writeFileBeside() saves it;
// empty when it can. Creates nothing that stays.
QString writeProblem(const QString& path);

} // namespace vqd
