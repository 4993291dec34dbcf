#pragma once

#include "ImageLayout.h"
#include "PresetMessages.h"
#include "PresetRecords.h"

#include <QByteArray>
#include <QJsonObject>
#include <QVector>

#include <array>

namespace vqd {

// A whole-machine file holds system bytes 0..39; bytes 40..95 (boot source, mixer
// input mode, device information) are the processor's own and no file touches them.
constexpr int SystemFileBytes = 40;

// What one group of a preset file holds: for each field the leading bytes the
// file gives (a short array leaves the rest of the field as it was; elements
// beyond the field's width are dropped).
struct PresetGroupData
{
    QByteArray name;
    QByteArray music;
    std::array<QByteArray, layout::OutputCount> outputs;
};

struct PresetReadResult
{
    struct Message
    {
        PresetMessage id;
        QString arg;
    };

    bool ok = false;
    bool headerKindRead = false; // the file's "fileType" was looked at
    QString fileType;
    QVector<Message> messages; // in the order they are shown

    // Valid only when ok.
    bool single = true;
    QByteArray system;               // leading bytes of the system record
    QVector<PresetGroupData> groups; // group 0 first, then preset groups 1.. in file order
    PresetRecords records;
};

// Reads a preset document completely into plain bytes without touching any
// image, so that a file that fails anywhere stores nothing.
class PresetReader
{
public:
    // The file's bytes as stored: unscrambles, parses and checks them.
    static PresetReadResult readFile(const QByteArray& stored, bool single);
    // Parses unscrambled text. A failure shows no message.
    static bool parse(const QByteArray& text, QJsonObject* root);
    // Checks the header, then the data, in the order the messages are shown.
    static PresetReadResult readDocument(const QJsonObject& root, bool single);
    // The kind a reader expects: "single" or "complete".
    static QString kindName(bool single);
    // The kind the tuner opens a file as: by its extension (".jssh", ".jsah"),
    // or by the kind the document names when the extension is neither.
    static bool opensAsSingle(const QString& path, const QJsonObject& root);
};

} // namespace vqd
