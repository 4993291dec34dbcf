#include "PresetFileActions.h"

#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PresetFileDialogs.h"
#include "PresetHost.h"
#include "PresetNames.h"
#include "PresetReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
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

// A user can write in the documents folder, not at "/". A new account may not
// have it yet; the home folder when even that cannot be made.
QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir().mkpath(documents))
        return documents;
    return QDir::homePath();
}

// A program name as a file name any desktop takes: the characters one of
// them refuses become "_", and a name that would be hidden, or is nothing
// but dots and spaces, is changed so that the dialog does not suggest it.
QString fileNameFor(const QString& program)
{
    QString name = program.trimmed();
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("VQD-R260") : name;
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
        m_presetDirectory = documentsFolder();
    return m_presetDirectory;
}

QString PresetFileActions::suggestedSavePath(bool single)
{
    const int language = m_host.englishInterface() ? PresetNames::English : PresetNames::Chinese;
    const QString program = PresetNames::currentProgram(m_image.groupName(0), language);
    return QDir(dialogDirectory())
        .filePath(fileNameFor(program) + QLatin1String(single ? SingleExtension : WholeExtension));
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

// A saved file is found again by its full path; the box stays until it is read.
void PresetFileActions::showSaved(PresetMessage id, const QString& path)
{
    if (!m_sink)
        return;
    PresetNotice notice = makeNotice(id, translatedText(id));
    notice.detail = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    notice.buttonLayout = msgbox::Ok;
    notice.closeAfterMs = 0;
    m_sink->showPresetMessage(notice);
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
    if (path.endsWith(QLatin1String(WholeExtension))) {
        if (!m_host.isConnected()) {
            show(PresetMessage::NoDevice);
            return false;
        }
        return openWholeMachine(path, false);
    }
    const bool nameFromFile = m_nameFromFile;
    m_nameFromFile = false;
    const bool restored = openSinglePreset(path, false);
    m_nameFromFile = nameFromFile;
    return restored;
}

bool PresetFileActions::openAllPreset(const QString& path)
{
    return openWholeMachine(path, true);
}

// `userFile`: a file the user opened, asked about and kept as a snapshot
// first; else a snapshot put back, under the names it was taken with.
bool PresetFileActions::openWholeMachine(const QString& path, bool userFile)
{
    // A caller's preloaded bytes are what is checked and loaded.
    const FileRead file = m_document.readOnce(path);
    if (!file.ok() || !PresetReader::readFile(file.bytes, false).ok) {
        m_document.preload(path, file);
        return loadWholeMachine(path, false); // refused, with the reader's messages
    }
    const QString question =
        userFile ? tr("加载整机场景文件“%1”会重写处理器中的全部调音。").arg(QFileInfo(path).fileName())
                 : QString();
    const QPointer<PresetFileActions> self(this);
    return m_host.replaceWholeMachine(question, [self, path, file, userFile] {
        if (!self)
            return false;
        self->m_document.preload(path, file); // what was checked, even if the file has changed since
        return self->loadWholeMachine(path, userFile);
    });
}

bool PresetFileActions::loadWholeMachine(const QString& path, bool userFile)
{
    if (userFile)
        m_host.snapshotBefore(PresetHost::Replacing::WholeMachineFile);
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
    const bool nameFromFile = m_nameFromFile;
    m_nameFromFile = nameFromFile && userFile;
    afterLoad(path, false);
    m_nameFromFile = nameFromFile;
    if (!userFile)
        emit updateEffName(); // the names it was taken with, the current preset's included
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
    showSaved(PresetMessage::SingleSaved, path);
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
    // The slots are read for other ends too (before a whole machine is replaced).
    const QString path = std::exchange(m_pendingWholeMachineFile, QString());
    if (path.isEmpty())
        return false;
    if (!m_document.write(path, false)) {
        showSaveFailure(PresetMessage::WholeSaveFailed, path);
        return false;
    }
    setCurrentNameFromFile(path, false);
    showSaved(PresetMessage::WholeSaved, path);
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
                                suggestedSavePath(true), QLatin1String(SingleFilter));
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
                                                 suggestedSavePath(false), QLatin1String(WholeFilter)));
}

} // namespace vqd
