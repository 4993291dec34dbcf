#include "PresetDocument.h"

#include "ParameterImage.h"
#include "PresetReader.h"
#include "PresetScrambler.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSaveFile>

#include <cstring>

namespace vqd {

const char* const PresetDocument::UploadTimeFormat = "yyyy.MM.dd hh:mm:ss.zzz ddd";

namespace {
using Copy = ParameterImage::Copy;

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
    QJsonObject music;
    music.insert(QStringLiteral("music"),
                 QJsonArray{byteArray(group + layout::MusicBlockOffset, layout::MusicBlockSize)});
    QJsonObject output;
    output.insert(QStringLiteral("output"), outputs);

    QJsonObject object;
    object.insert(QStringLiteral("group_name"), byteArray(group, layout::NameFieldSize));
    object.insert(QStringLiteral("music"), music);
    object.insert(QStringLiteral("output"), output);
    return object;
}

void store(quint8* field, const QByteArray& bytes)
{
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

PresetDocument::PresetDocument(ParameterImage& image, PresetMessageSink* sink) : m_image(image), m_sink(sink)
{
}

int PresetDocument::scramblerBlockLength() const
{
    return scrambler::BlockLength;
}

QString PresetDocument::uploadTime() const
{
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
        const int count = single ? 1 : layout::GroupCount;
        for (int g = 0; g < count; ++g)
            groups.append(
                QByteArray(reinterpret_cast<const char*>(m_image.groupBytes(lock, g)), layout::GroupSize));
    }
    const auto bytes = [](const QByteArray& a) { return reinterpret_cast<const quint8*>(a.constData()); };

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

bool PresetDocument::write(const QString& path, bool single)
{
    const QByteArray stored = scrambler::apply(documentText(single));
    // Written aside and renamed into place, so a failed write neither reports
    // success nor destroys the file that was there.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (file.write(stored) != stored.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool PresetDocument::read(const QString& path, bool single)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stored = file.readAll();
    file.close();

    const PresetReadResult result = PresetReader::readFile(stored, single);
    if (result.headerKindRead)
        m_lastFileType = result.fileType;
    for (const PresetReadResult::Message& m : result.messages) {
        if (m_sink)
            m_sink->showPresetMessage(makeNotice(m.id, readerText(m.id, m_english, m.arg)));
    }
    if (!result.ok)
        return false;
    apply(result);
    return true;
}

bool PresetDocument::readAsOpened(const QString& path, bool* single)
{
    QFile file(path);
    QJsonObject root;
    const bool parsed =
        file.open(QIODevice::ReadOnly) && PresetReader::parse(scrambler::apply(file.readAll()), &root);
    const bool kind =
        parsed ? PresetReader::opensAsSingle(path, root) : !path.endsWith(QLatin1String(".jsah"));
    if (single)
        *single = kind;
    return read(path, kind);
}

void PresetDocument::apply(const PresetReadResult& result)
{
    {
        const ImageLock lock(m_image);
        if (!result.single) {
            store(m_image.systemBytes(lock), result.system);
            m_image.commitSystem();
        }
        for (int g = 0; g < result.groups.size(); ++g)
            storeGroup(m_image.groupBytes(lock, g), result.groups[g]);
        m_image.commitGroup0();
    }
    m_records = result.records;
}

} // namespace vqd
