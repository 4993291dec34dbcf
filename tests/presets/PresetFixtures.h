#pragma once

#include "ParameterImage.h"
#include "PresetDocument.h"
#include "PresetHost.h"
#include "PresetMessages.h"
#include "PresetScrambler.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// Shared helpers of the preset tests: a sink that records what would be shown,
// and small files built from a document the test has damaged on purpose.
namespace fixtures {

class RecordingSink : public vqd::PresetMessageSink
{
public:
    void showPresetMessage(const vqd::PresetNotice& notice) override { notices.append(notice); }
    QStringList texts() const
    {
        QStringList list;
        for (const vqd::PresetNotice& n : notices)
            list << n.text;
        return list;
    }
    QList<vqd::PresetNotice> notices;
};

// The main window's part, recorded.
class FakeHost : public vqd::PresetHost
{
public:
    bool isConnected() const override { return connected; }
    bool englishInterface() const override { return false; }
    void holdOffMirroring(int ms) override { holdOffs << ms; }
    void resetEqPage() override { ++eqResets; }
    void refreshPages(bool afterFileLoad) override { refreshes << afterFileLoad; }

    bool connected = true;
    QList<int> holdOffs;
    int eqResets = 0;
    QList<bool> refreshes;
};

inline QByteArray area(const quint8* p, int n)
{
    return QByteArray(reinterpret_cast<const char*>(p), n);
}

// The document the writer makes from the image, as an object to damage.
inline QJsonObject documentOf(const vqd::ParameterImage& image, bool single)
{
    vqd::ParameterImage& img = const_cast<vqd::ParameterImage&>(image);
    vqd::PresetDocument doc(img);
    return QJsonDocument::fromJson(doc.documentText(single)).object();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline bool writeScrambled(const QString& path, const QJsonObject& root)
{
    return writeBytes(path, vqd::scrambler::apply(QJsonDocument(root).toJson(QJsonDocument::Compact)));
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything a file can change: system record, the seven groups, shadow group 0 and shadow system.
inline QByteArray snapshot(const vqd::ParameterImage& image)
{
    using Copy = vqd::ParameterImage::Copy;
    const vqd::ImageLock lock(image);
    QByteArray all;
    all.append(reinterpret_cast<const char*>(image.systemBytes(lock)), vqd::layout::SystemSize);
    all.append(reinterpret_cast<const char*>(image.systemBytes(lock, Copy::Shadow)), vqd::layout::SystemSize);
    all.append(reinterpret_cast<const char*>(image.groupBytes(lock, 0, Copy::Shadow)),
               vqd::layout::GroupSize);
    for (int g = 0; g < vqd::layout::GroupCount; ++g)
        all.append(reinterpret_cast<const char*>(image.groupBytes(lock, g)), vqd::layout::GroupSize);
    return all;
}

// Gives every file-carried byte of the image a distinct, non-default value.
inline void scribble(vqd::ParameterImage& image, int seed)
{
    const vqd::ImageLock lock(image);
    quint8* s = image.systemBytes(lock);
    for (int i = 0; i < 40; ++i)
        s[i] = quint8(seed + 3 * i);
    for (int g = 0; g < vqd::layout::GroupCount; ++g) {
        quint8* group = image.groupBytes(lock, g);
        for (int i = 0; i < 13; ++i)
            group[i] = quint8('a' + (seed + g + i) % 26);
        for (int i = vqd::layout::MusicBlockOffset; i < vqd::layout::GroupSize; ++i)
            group[i] = quint8(seed * 7 + g * 13 + i);
    }
}

} // namespace fixtures
