/*
 * Loads a factory preset as the whole machine. locate keeps a copy of each preset in the user's
 * documents folder and copies it out of the resources on first use. loadSystemPreset checks the
 * connection and the file, then hands the load to the host. load does the replacement when the
 * host runs it, holding off status mirroring around the document read so that a stale reply does
 * not undo it.
 */
#include "SystemPresetLoader.h"

#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PresetDocument.h"
#include "PresetHost.h"
#include "PresetNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

void vqdInitFactoryPresetResources();

namespace vqd {

SystemPresetLoader::SystemPresetLoader(ParameterImage& image, PendingOperations& pending, PresetHost& host,
                                       PresetMessageSink* sink, QObject* parent)
    : QObject(parent), m_image(image), m_pending(pending), m_host(host), m_sink(sink),
      m_documentsFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
{
    vqdInitFactoryPresetResources();
}

QString SystemPresetLoader::locate(int type) const
{
    // An unknown type gives an empty path, and loadSystemPreset then returns false.
    const PresetNames::SystemPresetInfo* info = PresetNames::systemPreset(type);
    if (!info)
        return QString();
    const QString path = PresetNames::systemPresetPath(type, m_documentsFolder);
    // An existing copy is used as it is, so a copy the user has replaced takes the place of the
    // factory preset.
    if (QFileInfo(path).isFile())
        return path;
    QDir().mkpath(m_documentsFolder);
    if (!QFile::copy(QString::fromUtf8(info->resource), path))
        return QString();
    // Resource files are read-only; the copy is the user's to replace.
    QFile(path).setPermissions(QFile::permissions(path) | QFile::WriteOwner | QFile::ReadOwner);
    return path;
}

bool SystemPresetLoader::loadSystemPreset(int type, const QString& question)
{
    if (!m_host.isConnected()) {
        if (m_sink)
            m_sink->showPresetMessage(
                makeNotice(PresetMessage::NoDevice, translatedText(PresetMessage::NoDevice)));
        return false;
    }
    QString path = locate(type);
    if (path.isEmpty())
        path = locate(type);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    file.close();

    // The host may run the load once the processor's slots have been read.
    const QPointer<SystemPresetLoader> self(this);
    // The host may run the lambda later. The QPointer makes it return false without loading if the
    // loader has been destroyed by then.
    return m_host.replaceWholeMachine(question, [self, path, type] { return self && self->load(path, type); });
}

bool SystemPresetLoader::load(const QString& path, int type)
{
    // The snapshot is taken before anything in the image changes, so it holds the tuning as it
    // was.
    m_host.snapshotBefore(PresetHost::Replacing::FactoryPreset);
    m_image.markCustom();
    m_host.resetEqPage();
    m_pending.presetTransferHold = true;
    m_host.holdOffMirroring(HoldOffMs);

    PresetDocument document(m_image, m_sink);
    document.setEnglish(m_host.englishInterface());
    if (!document.read(path, false)) {
        // When the read fails, the transfer hold is cleared and group 0 is not renamed.
        m_pending.presetTransferHold = false;
        return false;
    }
    m_pending.wholeMachineDownload = true;
    // The hold-off starts again once the read is done, so it runs its full length after the load.
    m_host.holdOffMirroring(HoldOffMs);
    m_image.setGroupName(0, QString::fromUtf8(PresetNames::systemPreset(type)->group0Name));
    emit updateEffName();
    m_host.refreshPages(false);
    return true;
}

} // namespace vqd
