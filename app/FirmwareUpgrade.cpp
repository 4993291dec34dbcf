/*
 * Runs the firmware upgrade for the window. The upgrade dialog drives it through the UpgradeHost
 * methods, which ask about the link, save a backup through the file actions and load the firmware.
 * Once the dialog has checked the file, it is closed and a self-deleting progress dialog follows
 * the link's progress and text signals. The link then opens in upgrade mode, and the progress
 * dialog ends on upgradeEnded or when that open fails. A saved backup, or a dropped link while one
 * is pending, reports back through the single stored callback.
 */
#include "FirmwareUpgrade.h"

#include "Blocks.h"
#include "LinkController.h"
#include "MessageKinds.h"
#include "ParameterImage.h"
#include "PresetFileActions.h"
#include "QMsgBox.h"
#include "UpgradeDlg.h"
#include "UpgradeProcessDlg.h"

#include <QTimer>

namespace vqd {

FirmwareUpgrade::FirmwareUpgrade(LinkController& link, PresetFileActions& files, PresetFileDialogs* dialogs,
                                 QWidget* window)
    : QObject(window), m_link(link), m_files(files), m_dialogs(dialogs), m_window(window)
{
    connect(&m_files, &PresetFileActions::backupWritten, this, [this](const QString& written) {
        // std::exchange empties m_backupDone before the call, so each callback runs at most once,
        // even if a backup and a disconnect both arrive.
        if (auto done = std::exchange(m_backupDone, nullptr))
            done(written);
    });
    // A link that drops while the slots are read leaves no backup.
    connect(&m_link, &LinkController::connectedChanged, this, [this](bool connected) {
        if (connected)
            return;
        if (auto done = std::exchange(m_backupDone, nullptr))
            done(QString());
    });
    connect(&m_link, &LinkController::upgradeEnded, this, &FirmwareUpgrade::ended);
}

UpgradeDlg* FirmwareUpgrade::dialog() const
{
    return m_dialog;
}

UpgradeProcessDlg* FirmwareUpgrade::progress() const
{
    return m_progress;
}

bool FirmwareUpgrade::isConnected() const
{
    return m_link.isConnected();
}

QString FirmwareUpgrade::serialNumber() const
{
    return QString::fromLatin1(m_files.document().image().system().serialNumber());
}

void FirmwareUpgrade::saveBackup(const UpgradeBackup& backup, std::function<void(const QString&)> done)
{
    m_backupDone = std::move(done);
    m_files.requestBackup(backup);
}

QStringList FirmwareUpgrade::listUpgradeDevices()
{
    return m_link.listUpgradeDevices();
}

void FirmwareUpgrade::prepareUpgrade(const FirmwareFile& file, int device)
{
    // The signal goes out before the firmware is loaded, so listeners can act before the link
    // changes.
    emit upgradeStarting();
    m_link.loadFirmware(file);
    m_device = device;
}

void FirmwareUpgrade::openDialog()
{
    if (m_dialog)
        return;
    // The dialog lives on the stack: when exec returns it is destroyed, the QPointer m_dialog
    // becomes null, and a later call can open it again.
    UpgradeDlg dialog(*this, m_dialogs, m_window);
    m_dialog = &dialog;
    // Queued, so the dialog's signal returns before the progress starts and the timer later
    // accepts it.
    connect(&dialog, &UpgradeDlg::openProcess, this, &FirmwareUpgrade::SLOT_Show_UpgradeProcess,
            Qt::QueuedConnection);
    dialog.exec();
}

void FirmwareUpgrade::SLOT_Show_UpgradeProcess()
{
    // After the delay the upgrade dialog is accepted; the QPointer check covers a dialog the user
    // has already closed.
    QTimer::singleShot(m_openDelayMs, this, [this] {
        if (m_dialog)
            m_dialog->accept();
    });
    auto* progress = new UpgradeProcessDlg(m_window);
    // The dialog deletes itself when closed, and m_progress, a QPointer, then reads null, which
    // finish calls test for.
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setTotalSteps(m_link.upgradeTotalSteps());
    connect(&m_link, &LinkController::upgradeProgress, progress, &UpgradeProcessDlg::SLOT_SetHexPersent);
    connect(&m_link, &LinkController::upgradeText, progress, &UpgradeProcessDlg::SLOT_SetHexProcess);
    m_progress = progress;
    progress->open();
    // The link opens only after the same delay, once the progress dialog is on screen to receive
    // its signals.
    QTimer::singleShot(m_openDelayMs, this, &FirmwareUpgrade::openLink);
}

void FirmwareUpgrade::openLink()
{
    // A true result means the upgrade runs, and its end arrives through upgradeEnded.
    if (m_link.OpenUpdateHex_Usb_Connect(m_device))
        return;
    // Held by another instance, or gone: the progress would wait for nothing.
    if (m_progress)
        m_progress->finish();
    QMsgBox::ask(msgbox::UpgradeFailed, msgbox::Ok, LinkController::tr("固件更新失败"), 0, m_window);
}

void FirmwareUpgrade::ended()
{
    if (m_progress)
        m_progress->finish();
}

} // namespace vqd
