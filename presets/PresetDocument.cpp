/*
 * Converts between a ParameterImage and the scrambled JSON preset files. Writing copies the system
 * area and the groups under one ImageLock, builds a JSON object together with the records kept
 * from the last read, scrambles it and hands it to writeFileBeside(). Reading goes through
 * readOnce(), which can serve a preloaded file once, then PresetReader. Reader messages go to the
 * optional sink, and a refusal is explained by presetRefusal(). A successful read is copied into
 * the image by apply(). Errors, the name-taken flag, the last file type and the silent-refusal
 * flag are kept as state for the caller to query after each call.
 */
#include "PresetDocument.h"

#include "ParameterImage.h"
#include "PresetReader.h"
#include "PresetScrambler.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QStringList>

#include <cstring>
#include <utility>

namespace vqd {

// The weekday is formatted by the default QLocale, so its abbreviation follows the locale.
const char* const PresetDocument::UploadTimeFormat = "yyyy.MM.dd hh:mm:ss.zzz ddd";

namespace {
using Copy = ParameterImage::Copy;

// Each byte becomes a JSON number 0..255.
QJsonArray byteArray(const quint8* bytes, int length)
{
    QJsonArray array;
    for (int i = 0; i < length; ++i)
        array.append(int(bytes[i]));
    return array;
}

// A group as files hold it: the name field, the music block and the output blocks.
QJsonObject groupObject(const quint8* group)
{
    QJsonArray outputs;
    for (int c = 0; c < layout::OutputCount; ++c)
        outputs.append(byteArray(group + layout::outputBlockOffset(c), layout::OutputBlockSize));
    // The block is the one element of an outer array. Not written as
    // QJsonArray{inner}: one compiler takes that for a copy of the inner array.
    QJsonArray musicBlocks;
    musicBlocks.append(byteArray(group + layout::MusicBlockOffset, layout::MusicBlockSize));
    QJsonObject music;
    music.insert(QStringLiteral("music"), musicBlocks);
    QJsonObject output;
    output.insert(QStringLiteral("output"), outputs);

    QJsonObject object;
    // The name is stored as raw bytes, not as a JSON string, so any encoding survives unchanged.
    object.insert(QStringLiteral("group_name"), byteArray(group, layout::NameFieldSize));
    object.insert(QStringLiteral("music"), music);
    object.insert(QStringLiteral("output"), output);
    return object;
}

void store(quint8* field, const QByteArray& bytes)
{
    // The length comes from the QByteArray alone, so the caller's bytes must fit the destination
    // field.
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
}

void storeGroup(quint8* group, const PresetGroupData& data)
{
    store(group, data.name);
    store(group + layout::MusicBlockOffset, data.music);
    for (int c = 0; c < layout::OutputCount; ++c)
        store(group + layout::outputBlockOffset(c), data.outputs[size_t(c)]);
}
} // namespace

QString presetRefusal(const QByteArray& stored, const PresetReadResult& result)
{
    const QString prefix = QStringLiteral("not a preset file: ");
    // Reader messages, when there are any, are the whole explanation.
    if (!result.messages.isEmpty()) {
        QStringList texts;
        for (const PresetReadResult::Message& m : result.messages)
            texts << readerText(m.id, true, m.arg);
        return prefix + texts.join(QLatin1String("; "));
    }
    // scrambler::apply() is used both to pack and to unpack, so here it recovers the text.
    const QByteArray text = scrambler::apply(stored);
    QJsonObject root;
    // The text parses but the read still failed without messages, so the client record is what is
    // missing.
    if (PresetReader::parse(text, &root))
        return prefix + QStringLiteral("no client record");
    if (QJsonDocument::fromJson(stored).isObject())
        return prefix + QStringLiteral("plain JSON, not packed (vqd-tool preset pack makes one)");
    // Every file this tool writes is one JSON object; a cut one fails to parse
    // only at its very end.
    QJsonParseError error{};
    QJsonDocument::fromJson(text, &error);
    // A file that opens with '{' and fails only at its last byte reads as "truncated", without the
    // prefix.
    if (text.startsWith('{') && error.offset >= text.size() - 1)
        return QStringLiteral("truncated");
    return prefix + QStringLiteral("no preset document in it");
}

PresetDocument::PresetDocument(ParameterImage& image, PresetMessageSink* sink) : m_image(image), m_sink(sink)
{
}

int PresetDocument::scramblerBlockLength() const
{
    return scrambler::BlockLength;
}

QString PresetDocument::uploadTime() const
{
    // A fixed time makes the output reproducible; otherwise the current local time is used.
    if (!m_fixedUploadTime.isEmpty())
        return m_fixedUploadTime;
    return QLocale().toString(QDateTime::currentDateTime(), QLatin1String(UploadTimeFormat));
}

QJsonObject PresetDocument::buildDocument(bool single) const
{
    // Copy the areas under one lock so the file shows one consistent image.
    QByteArray system;
    QVector<QByteArray> groups;
    {
        const ImageLock lock(m_image);
        system = QByteArray(reinterpret_cast<const char*>(m_image.systemBytes(lock)), SystemFileBytes);
        // A single preset carries group 0 only. The system area is copied regardless, but written
        // only in whole-machine files.
        const int count = single ? 1 : layout::GroupCount;
        for (int g = 0; g < count; ++g)
            groups.append(
                QByteArray(reinterpret_cast<const char*>(m_image.groupBytes(lock, g)), layout::GroupSize));
    }
    const auto bytes = [](const QByteArray& a) { return reinterpret_cast<const quint8*>(a.constData()); };

    // Records from the last read are carried over, with only the upload time replaced.
    QJsonObject info = m_records.info;
    info.insert(QStringLiteral("data_upload_time"), uploadTime());

    QJsonObject root;
    root.insert(QStringLiteral("client"), m_records.client);
    root.insert(QStringLiteral("data_info"), info);
    root.insert(QStringLiteral("ozy"), m_records.developer);
    root.insert(QStringLiteral("fileType"), PresetReader::kindName(single));
    if (single) {
        root.insert(QStringLiteral("data"), groupObject(bytes(groups[0])));
    } else {
        root.insert(QStringLiteral("system"), byteArray(bytes(system), SystemFileBytes));
        QJsonArray data;
        for (const QByteArray& g : groups)
            data.append(groupObject(bytes(g)));
        root.insert(QStringLiteral("data"), data);
    }
    return root;
}

QByteArray PresetDocument::documentText(bool single) const
{
    // QJsonObject keeps its members sorted by key, which is the order files use.
    return QJsonDocument(buildDocument(single)).toJson(QJsonDocument::Compact);
}

bool PresetDocument::write(const QString& path, bool single, const FileWriteOptions& options)
{
    // The whole text is scrambled before anything touches the disk.
    const QByteArray stored = scrambler::apply(documentText(single));
    // No direct-write fallback: where no file can be made beside the target
    // (a read-only folder), rewriting the target in place would leave it empty
    // or cut if the process dies half way.
    const FileWriteResult result = writeFileBeside(path, stored, options);
    // nameTaken() can only be true when `options.replace` is off.
    m_nameTaken = result.nameTaken();
    m_error = result.ok() ? QString() : QStringLiteral("cannot write: ") + result.error;
    return result.ok();
}

FileRead PresetDocument::readOnce(const QString& path)
{
    // A preloaded file is served once and only for the exact same path; any other path reads from
    // disk.
    if (m_preloadedPath.isEmpty() || m_preloadedPath != path)
        return readPresetFile(path);
    m_preloadedPath.clear();
    // Leaves an empty FileRead behind so a second read of the same path goes to disk.
    return std::exchange(m_preloaded, FileRead());
}

void PresetDocument::preload(const QString& path, const FileRead& file)
{
    m_preloadedPath = path;
    m_preloaded = file;
}

bool PresetDocument::read(const QString& path, bool single)
{
    return readBytes(readOnce(path), single);
}

bool PresetDocument::readBytes(const FileRead& file, bool single)
{
    m_error.clear();
    // A file that could not be read counts as a silent refusal, since no reader message
    // accompanies it.
    m_refusedSilently = !file.ok();
    if (!file.ok()) {
        m_error = file.error;
        return false;
    }
    const PresetReadResult result = PresetReader::readFile(file.bytes, single);
    // The file type is remembered even when the read then fails.
    if (result.headerKindRead)
        m_lastFileType = result.fileType;
    for (const PresetReadResult::Message& m : result.messages) {
        // Without a sink the messages are not shown, but they still feed presetRefusal().
        if (m_sink)
            m_sink->showPresetMessage(makeNotice(m.id, readerText(m.id, m_english, m.arg)));
    }
    if (!result.ok) {
        m_refusedSilently = result.messages.isEmpty();
        m_error = presetRefusal(file.bytes, result);
        return false;
    }
    apply(result);
    return true;
}

bool PresetDocument::readAsOpened(const QString& path, bool* single)
{
    return readAsOpened(path, readOnce(path), single);
}

bool PresetDocument::readAsOpened(const QString& path, const FileRead& file, bool* single)
{
    QJsonObject root;
    const bool parsed = file.ok() && PresetReader::parse(scrambler::apply(file.bytes), &root);
    // When the bytes do not parse, the extension decides: a path ending ".jsah" reads as
    // whole-machine, anything else as single.
    const bool kind =
        parsed ? PresetReader::opensAsSingle(path, root) : !path.endsWith(QLatin1String(".jsah"));
    if (single)
        *single = kind;
    return readBytes(file, kind);
}

void PresetDocument::apply(const PresetReadResult& result)
{
    {
        const ImageLock lock(m_image);
        // The system area is written only from whole-machine files and committed separately from
        // the groups.
        if (!result.single) {
            store(m_image.systemBytes(lock), result.system);
            m_image.commitSystem();
        }
        // As many groups are stored as the result holds, so a single preset overwrites group 0
        // only.
        for (int g = 0; g < result.groups.size(); ++g)
            storeGroup(m_image.groupBytes(lock, g), result.groups[g]);
        m_image.commitGroup0();
    }
    // Kept so the next write carries the client, info and developer records of the file just read.
    m_records = result.records;
}

} // namespace vqd
