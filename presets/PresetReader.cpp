/*
 * Turns a stored preset file into a PresetReadResult without touching any image. readFile
 * unscrambles the bytes, parse turns them into a JSON object, and readDocument checks the header
 * records and then copies the system bytes and the group fields out as plain bytes. The checks run
 * in a fixed order and stop at the first failure, appending the messages to show. ok is set only
 * after every check has passed. Every array is cut to the width of its field, so a file cannot
 * make a field grow.
 */
#include "PresetReader.h"

#include "PresetScrambler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace vqd {

namespace {
constexpr int MusicWidth = layout::MusicBlockSize;
constexpr int OutputWidth = layout::OutputBlockSize;
constexpr int NameWidth = layout::NameFieldSize;

// Integer value reduced to its low 8 bits; anything that is not a number is 0.
quint8 byteOf(const QJsonValue& value)
{
    // Anything that is not a number gives 0. Fractions are truncated toward zero and negatives
    // wrap: 2.7 gives 2, 300 gives 44, and -1 gives 255.
    if (!value.isDouble())
        return 0;
    const double d = std::trunc(value.toDouble());
    // Values that are not finite, or are too large for an exact conversion to qint64, give 0
    // rather than an undefined cast.
    if (!std::isfinite(d) || std::fabs(d) > 9.0e15)
        return 0;
    return quint8(qint64(d) & 0xFF);
}

// The leading elements of an array as bytes, at most width of them.
QByteArray bytesOf(const QJsonArray& array, int width)
{
    // A short array gives a short QByteArray. With width 8 and 3 elements, only 3 bytes come back,
    // so the rest of the field keeps its old contents.
    const int n = qMin(array.size(), width);
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i)
        bytes[i] = char(byteOf(array.at(i)));
    return bytes;
}

bool nonEmptyObject(const QJsonValue& v)
{
    return v.isObject() && !v.toObject().isEmpty();
}
bool nonEmptyArray(const QJsonValue& v)
{
    return v.isArray() && !v.toArray().isEmpty();
}

// Group 0 names what is missing; the preset groups fail silently and the caller
// reports the group.
bool readGroup(const QJsonObject& object, bool group0, PresetGroupData* group, PresetReadResult* result)
{
    const auto fail = [&](PresetMessage id) {
        if (group0)
            result->messages.append({id, QString()});
        return false;
    };
    const QJsonValue name = object.value(QLatin1String("group_name"));
    // The checks run name, then music, then output. Only the first missing part is reported.
    if (!nonEmptyArray(name))
        return fail(PresetMessage::NoNameData);
    const QJsonValue music = object.value(QLatin1String("music"));
    if (!nonEmptyObject(music))
        return fail(PresetMessage::NoMusicData);
    const QJsonValue output = object.value(QLatin1String("output"));
    if (!nonEmptyObject(output))
        return fail(PresetMessage::NoOutputData);

    group->name = bytesOf(name.toArray(), NameWidth);
    const QJsonValue musicArray = music.toObject().value(QLatin1String("music"));
    if (nonEmptyArray(musicArray))
        group->music = bytesOf(musicArray.toArray().at(0).toArray(), MusicWidth);
    const QJsonValue outputArray = output.toObject().value(QLatin1String("output"));
    if (nonEmptyArray(outputArray)) {
        const QJsonArray channels = outputArray.toArray();
        // At most OutputCount channels are read. Channels the file lacks stay empty.
        for (int c = 0; c < layout::OutputCount && c < channels.size(); ++c)
            group->outputs[size_t(c)] = bytesOf(channels.at(c).toArray(), OutputWidth);
    }
    return true;
}
} // namespace

QString PresetReader::kindName(bool single)
{
    return single ? QStringLiteral("single") : QStringLiteral("complete");
}

bool PresetReader::opensAsSingle(const QString& path, const QJsonObject& root)
{
    // The extension wins over the document, ignoring case. A ".JSSH" file whose fileType says
    // complete still opens as single, and readDocument then reports NotSingle.
    if (path.endsWith(QLatin1String(".jssh"), Qt::CaseInsensitive))
        return true;
    if (path.endsWith(QLatin1String(".jsah"), Qt::CaseInsensitive))
        return false;
    return root.value(QLatin1String("fileType")).toString() == kindName(true);
}

bool PresetReader::parse(const QByteArray& text, QJsonObject* root)
{
    QJsonDocument doc = QJsonDocument::fromJson(text);
    if (doc.isNull()) {
        // When the whole text does not parse, only the part before the first line feed is tried,
        // so anything after the first line is ignored. Text that has no line feed fails outright.
        const int lineFeed = text.indexOf('\n');
        if (lineFeed < 0)
            return false;
        doc = QJsonDocument::fromJson(text.left(lineFeed));
        if (doc.isNull())
            return false;
    }
    if (!doc.isObject())
        return false;
    *root = doc.object();
    return true;
}

PresetReadResult PresetReader::readFile(const QByteArray& stored, bool single)
{
    QJsonObject root;
    // A parse failure gives a default result: ok false, headerKindRead false and no messages.
    if (!parse(scrambler::apply(stored), &root))
        return {};
    return readDocument(root, single);
}

PresetReadResult PresetReader::readDocument(const QJsonObject& root, bool single)
{
    PresetReadResult result;
    const auto fail = [&result](PresetMessage id, const QString& arg = QString()) {
        result.messages.append({id, arg});
        return result;
    };

    const QJsonValue info = root.value(QLatin1String("data_info"));
    if (!nonEmptyObject(info))
        return fail(PresetMessage::InfoMissing);
    const QJsonValue client = root.value(QLatin1String("client"));
    // A missing client record ends the read without any message, and headerKindRead stays false.
    if (!nonEmptyObject(client))
        return result;
    result.headerKindRead = true;
    result.fileType = root.value(QLatin1String("fileType")).toString();
    // The message names the kind that was expected, not the one found: reading a complete file as
    // single gives NotSingle.
    if (result.fileType != kindName(single))
        return fail(single ? PresetMessage::NotSingle : PresetMessage::NotWholeMachine);
    const QString model = QLatin1String(PresetRecords::ModelName);
    if (info.toObject().value(QLatin1String("data_machine_type")).toString() != model)
        return fail(PresetMessage::WrongModel, model);
    // A wrong brand code is reported with the same WrongModel text as a wrong model.
    if (client.toObject().value(QLatin1String("company_brand")).toString() !=
        QLatin1String(PresetRecords::BrandCode))
        return fail(PresetMessage::WrongModel, model);
    const QJsonValue developer = root.value(QLatin1String("ozy"));
    if (!nonEmptyObject(developer))
        return fail(PresetMessage::InfoMissing);
    result.records = PresetRecords::fromFile(developer.toObject(), client.toObject(), info.toObject());
    result.single = single;

    if (single) {
        PresetGroupData group;
        // A "data" value that is not an object reads as an empty object, so readGroup fails with
        // NoNameData.
        if (!readGroup(root.value(QLatin1String("data")).toObject(), true, &group, &result))
            return result;
        result.groups.append(group);
        result.ok = true;
        return result;
    }

    const QJsonValue system = root.value(QLatin1String("system"));
    if (!nonEmptyArray(system))
        return fail(PresetMessage::NoSystemData);
    // Only the first SystemFileBytes entries are kept.
    result.system = bytesOf(system.toArray(), SystemFileBytes);

    const QJsonValue data = root.value(QLatin1String("data"));
    if (!nonEmptyArray(data))
        return fail(PresetMessage::NoPresetData);
    const QJsonArray groups = data.toArray();
    // Elements past the seventh group have no place in the image and are not read.
    for (int i = 0; i < layout::GroupCount && i < groups.size(); ++i) {
        PresetGroupData group;
        // For element 0, readGroup has already appended the missing part's message, so two
        // messages show. A later element, for example index 3 without music, shows only
        // GroupFailed with "3". The groups read before the failure stay in the result, but ok is
        // false.
        if (!readGroup(groups.at(i).toObject(), i == 0, &group, &result))
            return fail(PresetMessage::GroupFailed, QString::number(i));
        result.groups.append(group);
    }
    result.ok = true;
    return result;
}

} // namespace vqd
