#pragma once

// The checks before a save (targetProblem, writeProblem) live with the writer.
#include "FileWrite.h"

#include <QByteArray>
#include <QString>

namespace vqd {

// The largest preset file read. A whole-machine file with every byte at its
// widest ("255,") is 105 KB; the factory whole-machine files are 68 KB and a
// single-preset file is a seventh of that. Five times the widest whole-machine
// file, rounded: anything larger was never written by this tool, and reading it
// only costs memory.
constexpr qint64 PresetFileMaxBytes = 512 * 1024;

// A whole file read in one go, or why it was not: `error` is a short English
// reason for the command line ("no such file", "not a regular file", ...),
// empty when the bytes are there.
struct FileRead
{
    QByteArray bytes;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// Reads a regular file of at most `maxBytes`. Anything else (a folder, a FIFO,
// a device) is refused before a byte is read: opening a FIFO with no writer, or
// reading a device, would never end. `kind` names what a file this large is not
// ("preset file").
FileRead readRegularFile(const QString& path, qint64 maxBytes, const char* kind);
inline FileRead readPresetFile(const QString& path)
{
    return readRegularFile(path, PresetFileMaxBytes, "preset file");
}

// The reason in the words the command line uses: "no such file",
// "permission denied", or the system's own text in lower case.
QString reasonOf(int errnoValue);
// A Qt error text ("Permission denied") as a reason ("permission denied").
QString plainReason(const QString& errorString);

} // namespace vqd
