#pragma once

#include "PresetMessages.h"

#include <QObject>
#include <QString>

namespace vqd {

class ParameterImage;
class PresetHost;
struct PendingOperations;

// Loads one of the three factory system presets into the image and has the
// whole machine sent to the processor. The presets are whole-machine files in
// the user's documents folder, copied there from the resources when missing,
// so an installer can replace them with tunings of their own.
class SystemPresetLoader : public QObject
{
    Q_OBJECT
public:
    SystemPresetLoader(ParameterImage& image, PendingOperations& pending, PresetHost& host,
                       PresetMessageSink* sink, QObject* parent = nullptr);

    // Tests point this elsewhere; the default is the platform's documents folder.
    void setDocumentsFolder(const QString& folder) { m_documentsFolder = folder; }
    QString documentsFolder() const { return m_documentsFolder; }

    // The file of the type in the documents folder, created from the resource
    // when missing; empty when it cannot be created.
    QString locate(int type) const;

    // Asks the host to load it with `question` first (see
    // PresetHost::replaceWholeMachine). False when it will not be loaded.
    bool loadSystemPreset(int type, const QString& question = QString());

    // Status hold-off when the load starts and again when the file has been read.
    static constexpr int HoldOffMs = 800;

signals:
    void updateEffName();

private:
    bool load(const QString& path, int type);

    ParameterImage& m_image;
    PendingOperations& m_pending;
    PresetHost& m_host;
    PresetMessageSink* m_sink;
    QString m_documentsFolder;
};

} // namespace vqd
