#pragma once

#include "PresetMessages.h"
#include "PresetRecords.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace vqd {

class ParameterImage;
struct PresetReadResult;

// Reads and writes the two kinds of preset file: single (group 0) and whole
// machine (system bytes 0..39, group 0 and the six preset groups). Reading
// replaces the descriptive records and writing uses them, so a file saved after
// another was loaded carries the loaded file's records forward.
class PresetDocument
{
public:
    explicit PresetDocument(ParameterImage& image, PresetMessageSink* sink = nullptr);

    bool write(const QString& path, bool single);
    // Shows its own messages. A file that fails anywhere leaves the image and
    // the records as they were.
    bool read(const QString& path, bool single);
    // Reads a file of either kind, as the tuner would open it (by extension,
    // else by the kind it names). `single` tells which kind was read.
    bool readAsOpened(const QString& path, bool* single = nullptr);

    // The reader's messages are shown in English when the interface is English.
    void setEnglish(bool english) { m_english = english; }
    bool english() const { return m_english; }

    // Fixes the upload time written into files (the factory presets must come
    // out the same every time they are generated); empty means the time of writing.
    void setFixedUploadTime(const QString& text) { m_fixedUploadTime = text; }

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
    QString uploadTime() const;

    ParameterImage& m_image;
    PresetMessageSink* m_sink;
    PresetRecords m_records = PresetRecords::defaults();
    QString m_lastFileType = QStringLiteral("single");
    QString m_fixedUploadTime;
    bool m_english = false;
};

} // namespace vqd
