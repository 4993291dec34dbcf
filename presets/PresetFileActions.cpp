#include "PresetFileActions.h"

#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PresetFileDialogs.h"
#include "PresetHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTextCodec>

namespace vqd {

const char* const PresetFileActions::SettingsOrganisation = "NV VQD-R260";
const char* const PresetFileActions::SettingsApplication = "PC_File";
const char* const PresetFileActions::PresetPathKey = "Preset_Path";

namespace {
const char* const SingleFilter = "Config Files (*.jssh)";
const char* const WholeFilter = "Config Files (*.jsah)";
const char* const SingleExtension = ".jssh";
const char* const WholeExtension = ".jsah";
// Status hold-off after a whole-machine file, which rewrites the system record.
constexpr int WholeMachineHoldOffMs = 3000;

QString caption(const char* text)
{
    return QCoreApplication::translate("PresetFileBtn", text);
}

// The platform's save dialog may hand back a name without the kind's extension;
// the file would then be hidden from the open dialogs and the name rule, which
// cuts the extension off, would eat the end of the name.
QString withExtension(const QString& path, const char* extension)
{
    if (path.isEmpty() || path.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
        return path;
    return path + QLatin1String(extension);
}

QSettings settings()
{
    return QSettings(QLatin1String(PresetFileActions::SettingsOrganisation),
                     QLatin1String(PresetFileActions::SettingsApplication));
}
} // namespace

PresetFileActions::PresetFileActions(ParameterImage& image, PendingOperations& pending, PresetHost& host,
                                     PresetMessageSink* sink, PresetFileDialogs* dialogs, QObject* parent)
    : QObject(parent), m_image(image), m_pending(pending), m_host(host), m_sink(sink), m_dialogs(dialogs),
      m_document(image, sink)
{
    m_presetDirectory = settings().value(QLatin1String(PresetPathKey)).toString();
}

QString PresetFileActions::dialogDirectory()
{
    if (m_presetDirectory.isEmpty() || !QFileInfo(m_presetDirectory).isDir())
        m_presetDirectory = QStringLiteral("/");
    return m_presetDirectory;
}

void PresetFileActions::rememberDirectory(const QString& file)
{
    m_presetDirectory = QFileInfo(file).absolutePath();
    QSettings s = settings();
    s.setValue(QLatin1String(PresetPathKey), m_presetDirectory);
}

void PresetFileActions::show(PresetMessage id)
{
    if (m_sink)
        m_sink->showPresetMessage(makeNotice(id, translatedText(id)));
}

// A failed save says which file and why, so the user can pick another place.
void PresetFileActions::showSaveFailure(PresetMessage id, const QString& path)
{
    if (!m_sink)
        return;
    QString text = translatedText(id) + QLatin1Char('\n') + QDir::toNativeSeparators(path);
    if (!m_document.errorString().isEmpty())
        text += QStringLiteral(": ") + m_document.errorString();
    m_sink->showPresetMessage(makeNotice(id, text));
}

void PresetFileActions::setCurrentNameFromFile(const QString& path, bool single)
{
    if (!m_host.isConnected())
        return;
    if (!m_nameFromFile) {
        // The file's own name goes to the processor; the download batches leave it out.
        m_pending.nameSend = true;
        return;
    }
    {
        const ImageLock lock(m_image);
        m_image.system().setU8(sys::CurrentPreset, 0);
        m_image.system(ParameterImage::Copy::Shadow).setU8(sys::CurrentPreset, 0);
    }
    const int extension = int(qstrlen(single ? SingleExtension : WholeExtension));
    QString name = QFileInfo(path).fileName();
    name.chop(extension);
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    const QByteArray encoded = gbk->fromUnicode(name);
    if (encoded.size() > layout::NameMaxBytes)
        name = gbk->toUnicode(encoded.left(layout::NameMaxBytes));
    m_image.setGroupName(0, name);
    emit updateEffName();
    m_pending.nameSend = true;
}

void PresetFileActions::afterLoad(const QString& path, bool single)
{
    setCurrentNameFromFile(path, single);
    m_host.resetEqPage();
    m_host.refreshPages(false);
}

bool PresetFileActions::openSinglePreset(const QString& path, bool snapshotFirst)
{
    if (snapshotFirst)
        m_host.snapshotBefore(PresetHost::Replacing::PresetFile);
    const bool connected = m_host.isConnected();
    if (connected)
        m_pending.presetTransferHold = true;
    m_document.setEnglish(m_host.englishInterface());
    if (!m_document.read(path, true)) {
        m_pending.presetTransferHold = false;
        // The reader refuses a file it cannot read or parse without a word. A user
        // who picked the file from a dialog must still learn why nothing was loaded.
        if (m_document.refusedSilently())
            show(PresetMessage::FileUnreadable);
        return false;
    }
    if (connected)
        m_pending.singlePresetDownload = true;
    afterLoad(path, true);
    return true;
}

bool PresetFileActions::restoreSnapshot(const QString& path)
{
    const bool nameFromFile = m_nameFromFile;
    m_nameFromFile = false;
    const bool restored = openSinglePreset(path, false);
    m_nameFromFile = nameFromFile;
    return restored;
}

bool PresetFileActions::openAllPreset(const QString& path)
{
    m_host.snapshotBefore(PresetHost::Replacing::PresetFile);
    m_pending.presetTransferHold = true;
    m_host.holdOffMirroring(WholeMachineHoldOffMs);
    m_document.setEnglish(m_host.englishInterface());
    if (!m_document.read(path, false)) {
        m_pending.presetTransferHold = false;
        if (m_document.refusedSilently())
            show(PresetMessage::FileUnreadable);
        return false;
    }
    m_pending.wholeMachineDownload = true;
    afterLoad(path, false);
    return true;
}

bool PresetFileActions::saveSinglePreset(const QString& chosen)
{
    const QString path = withExtension(chosen, SingleExtension);
    rememberDirectory(path);
    if (!m_document.write(path, true)) {
        showSaveFailure(PresetMessage::SingleSaveFailed, path);
        return false;
    }
    setCurrentNameFromFile(path, true);
    show(PresetMessage::SingleSaved);
    return true;
}

bool PresetFileActions::requestSaveAllPreset(const QString& chosen)
{
    const QString path = withExtension(chosen, WholeExtension);
    m_pendingWholeMachineFile = path;
    if (path.isEmpty())
        return false;
    m_pending.readAllSlots = true;
    rememberDirectory(path);
    return true;
}

void PresetFileActions::requestBackup(const UpgradeBackup& backup)
{
    m_pendingBackup = backup;
    m_pending.readAllSlots = true;
}

bool PresetFileActions::SaveAllPresetFile()
{
    if (m_pendingBackup) {
        UpgradeBackup backup = *std::exchange(m_pendingBackup, std::nullopt);
        const bool written = backup.write(m_document);
        emit backupWritten(written ? backup.path() : QString());
        return written;
    }
    if (!m_document.write(m_pendingWholeMachineFile, false)) {
        showSaveFailure(PresetMessage::WholeSaveFailed, m_pendingWholeMachineFile);
        return false;
    }
    setCurrentNameFromFile(m_pendingWholeMachineFile, false);
    show(PresetMessage::WholeSaved);
    return true;
}

void PresetFileActions::OnOpenSiglePreset()
{
    if (!m_dialogs)
        return;
    const QString path =
        m_dialogs->openFileName(caption(QT_TRANSLATE_NOOP("PresetFileBtn", "加载电脑上场景文件")),
                                dialogDirectory(), QLatin1String(SingleFilter));
    if (!path.isEmpty())
        openSinglePreset(path);
}

void PresetFileActions::OnSaveSiglePreset()
{
    if (!m_dialogs)
        return;
    const QString path =
        m_dialogs->saveFileName(caption(QT_TRANSLATE_NOOP("PresetFileBtn", "另存为电脑上场景文件")),
                                dialogDirectory(), QLatin1String(SingleFilter));
    if (!path.isEmpty())
        saveSinglePreset(path);
}

void PresetFileActions::OnOpenAllPreset()
{
    if (!m_dialogs)
        return;
    const QString path = m_dialogs->openFileName(caption(QT_TRANSLATE_NOOP("PresetFileBtn", "加载整机场景")),
                                                 dialogDirectory(), QLatin1String(WholeFilter));
    if (!path.isEmpty())
        openAllPreset(path);
}

void PresetFileActions::OnSaveAllPreset()
{
    if (!m_dialogs)
        return;
    requestSaveAllPreset(m_dialogs->saveFileName(caption(QT_TRANSLATE_NOOP("PresetFileBtn", "保存整机场景")),
                                                 dialogDirectory(), QLatin1String(WholeFilter)));
}

} // namespace vqd
