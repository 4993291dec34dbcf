#pragma once

#include "PresetDocument.h"
#include "UpgradeBackup.h"

#include <QObject>
#include <QString>

#include <optional>

namespace vqd {

class ParameterImage;
class PresetFileDialogs;
class PresetHost;
struct PendingOperations;

// The four file operations of the preset file button, without its menu. The
// slots ask the dialogs for a path and hand it to the operations below, which
// tests call with plain paths; without dialogs (null) the slots do nothing.
// Transfers to the processor are only asked for through the pending-operation
// flags; the link's relay picks them up.
class PresetFileActions : public QObject
{
    Q_OBJECT
public:
    PresetFileActions(ParameterImage& image, PendingOperations& pending, PresetHost& host,
                      PresetMessageSink* sink, PresetFileDialogs* dialogs, QObject* parent = nullptr);

    PresetDocument& document() { return m_document; }

    // Where the next file dialog opens: the remembered folder, or the user's
    // documents folder (made when missing) when none is remembered or it no
    // longer exists.
    QString dialogDirectory();
    // What a save dialog starts with: that folder and the current program's
    // name, made fit for a file name, with the kind's extension.
    QString suggestedSavePath(bool single);
    QString presetDirectory() const { return m_presetDirectory; }
    QString pendingWholeMachineFile() const { return m_pendingWholeMachineFile; }

    // `snapshotFirst`: keep the tuning it replaces as an automatic snapshot
    // (not when the file is itself a snapshot being restored).
    bool openSinglePreset(const QString& path, bool snapshotFirst = true);
    // A snapshot put back: loaded as a single preset, or a whole-machine one
    // (which needs the processor) as a whole-machine file, with the names it
    // was taken with, and no snapshot of its own first.
    bool restoreSnapshot(const QString& path);
    bool saveSinglePreset(const QString& path);
    // The file is checked first: one that would be refused is refused at once.
    // A good one is loaded through the host's replaceWholeMachine(), after a
    // question naming the file; true when it is, or will be, loaded.
    bool openAllPreset(const QString& path);
    // The save operations add the kind's extension to a path that lacks it.
    // Remembers the file and asks the processor for its six slots; the file is
    // written when the last slot has arrived (SaveAllPresetFile).
    bool requestSaveAllPreset(const QString& path);
    // The same read of the whole processor into `backup`: no name change, no
    // message; backupWritten() tells how it went.
    void requestBackup(const UpgradeBackup& backup);

    // While connected, the file's base name becomes the current program's name
    // (cut to 13 GBK bytes) and is sent to the processor.
    void setCurrentNameFromFile(const QString& path, bool single);
    // The tuner names the program after the file; a provisioning script wants
    // the file's own names on the processor, byte for byte.
    void setNameFromFile(bool on) { m_nameFromFile = on; }

    static const char* const SettingsOrganisation;
    static const char* const SettingsApplication;
    static const char* const PresetPathKey;

public slots:
    void OnOpenSiglePreset();
    void OnSaveSiglePreset();
    void OnOpenAllPreset();
    void OnSaveAllPreset();
    bool SaveAllPresetFile();

signals:
    void updateEffName();
    // The file written, empty when none was.
    void backupWritten(const QString& file);

private:
    bool m_nameFromFile = true;
    void rememberDirectory(const QString& file);
    void afterLoad(const QString& path, bool single);
    bool openWholeMachine(const QString& path, bool userFile);
    bool loadWholeMachine(const QString& path, bool userFile);
    void show(PresetMessage id);
    void showSaved(PresetMessage id, const QString& path);
    void showSaveFailure(PresetMessage id, const QString& path);

    ParameterImage& m_image;
    PendingOperations& m_pending;
    PresetHost& m_host;
    PresetMessageSink* m_sink;
    PresetFileDialogs* m_dialogs;
    PresetDocument m_document;
    QString m_presetDirectory;
    QString m_pendingWholeMachineFile;
    std::optional<UpgradeBackup> m_pendingBackup;
};

} // namespace vqd
