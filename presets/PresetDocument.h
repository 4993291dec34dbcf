#pragma once

#include "FileWrite.h"
#include "PresetFileRead.h"
#include "PresetMessages.h"
#include "PresetRecords.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace vqd {

class ParameterImage;
struct PresetReadResult;

// What a refused file holds, for the command line: the reader's own texts
// when it showed any, else what kind of bytes these are ("truncated", "not a
// preset file: plain JSON, not packed ...").
QString presetRefusal(const QByteArray& stored, const PresetReadResult& result);

// Reads and writes the two kinds of preset file: single (group 0) and whole
// machine (system bytes 0..39, group 0 and the six preset groups). Reading
// replaces the descriptive records and writing uses them, so a file saved after
// another was loaded carries the loaded file's records forward.
class PresetDocument
{
public:
    explicit PresetDocument(ParameterImage& image, PresetMessageSink* sink = nullptr);

    // Written beside the file and renamed into place, never in place: a
    // failure leaves the old file as it was (see writeFileBeside).
    bool write(const QString& path, bool single, const FileWriteOptions& options = FileWriteOptions());
    // The last write found something at its path and, told not to replace
    // anything, left it alone: another name may do.
    bool nameTaken() const { return m_nameTaken; }
    // Shows its own messages. A file that fails anywhere leaves the image and
    // the records as they were.
    bool read(const QString& path, bool single);
    // Reads a file of either kind, as the tuner would open it (by extension,
    // else by the kind it names). `single` tells which kind was read.
    bool readAsOpened(const QString& path, bool* single = nullptr);
    // The same on the bytes of `path`, already read.
    bool readAsOpened(const QString& path, const FileRead& file, bool* single = nullptr);
    // The next read of `path` takes these bytes instead of the file's again: a
    // caller that checked a file loads exactly what it checked.
    void preload(const QString& path, const FileRead& file);
    // What a read of `path` takes: the bytes preloaded for it (which this
    // uses up), else the file's, read now.
    FileRead readOnce(const QString& path);

    // Why the last read or write failed, in English for the command line ("no
    // such file", "truncated", "not a preset file: Not All Presets",
    // "cannot write: permission denied"); empty after a success.
    QString errorString() const { return m_error; }
    // The last read failed without a message of the reader: the file could not
    // be read, or holds no preset document at all.
    bool refusedSilently() const { return m_refusedSilently; }

    // The reader's messages are shown in English when the interface is English.
    void setEnglish(bool english) { m_english = english; }
    bool english() const { return m_english; }

    // Fixes the upload time written into files (the factory presets must come
    // out the same every time they are generated); empty means the time of writing.
    void setFixedUploadTime(const QString& text) { m_fixedUploadTime = text; }

    const ParameterImage& image() const { return m_image; }
    const PresetRecords& records() const { return m_records; }
    QString lastFileType() const { return m_lastFileType; }
    int scramblerBlockLength() const;

    // The unscrambled compact document of the kind, built from the image.
    QByteArray documentText(bool single) const;
    // Stores a completely read file into the image and takes its records.
    void apply(const PresetReadResult& result);

    static const char* const UploadTimeFormat;

private:
    QJsonObject buildDocument(bool single) const;
    bool readBytes(const FileRead& file, bool single);
    QString uploadTime() const;

    ParameterImage& m_image;
    PresetMessageSink* m_sink;
    PresetRecords m_records = PresetRecords::defaults();
    QString m_lastFileType = QStringLiteral("single");
    QString m_fixedUploadTime;
    bool m_english = false;
    QString m_error;
    bool m_refusedSilently = false;
    bool m_nameTaken = false;
    QString m_preloadedPath;
    FileRead m_preloaded;
};

} // namespace vqd
