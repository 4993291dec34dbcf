/*
 * Runs the firmware upgrade dialog from file choice to handing over to the upgrade. The path shown
 * comes from the remembered settings entry. Browsing stores both the file and its folder, and the
 * folder is where the next browse starts. Upgrade reads the file into m_firmwareBytes. When the
 * backup box is ticked and a device is connected, the processor is saved to the PC first through
 * the host, asynchronously and with the buttons disabled. afterBackup() then asks the host for
 * devices: none gives a notice, one is used at once, and several are offered in a popup menu.
 * checkAndOpen() parses the bytes it kept. On success it prepares the upgrade and emits
 * openProcess(); a file that fails to parse is forgotten.
 */
#include "UpgradeDlg.h"

#include "FirmwareFile.h"
#include "MessageKinds.h"
#include "PresetFileDialogs.h"
#include "PresetFileRead.h"
#include "QMsgBox.h"
#include "UpgradeBackup.h"
#include "UpgradeHost.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>

namespace vqd {

const char* const UpgradeDlg::SettingsOrganisation = "NV VQD-R260";
const char* const UpgradeDlg::SettingsApplication = "PC_File";

namespace {
const QString NameKey = QStringLiteral("Hex_Name");
const QString PathKey = QStringLiteral("Hex_Path");

// A fresh QSettings is built for every call, always on the same organisation and application.
QSettings store()
{
    return QSettings(QLatin1String(UpgradeDlg::SettingsOrganisation),
                     QLatin1String(UpgradeDlg::SettingsApplication));
}
} // namespace

UpgradeDlg::UpgradeDlg(UpgradeHost& host, PresetFileDialogs* dialogs, QWidget* parent)
    : FramelessDialog(parent), m_host(host), m_dialogs(dialogs),
      m_backupFile(m_backupTarget.path(host.serialNumber()))
{
    setObjectName(QStringLiteral("UpgradeDlg"));
    setDesignSize(480, 214);

    m_fileTitle = new QLabel(body());
    m_fileTitle->setObjectName(QStringLiteral("QLabel_FirmwareFile"));
    place(m_fileTitle, 20, 48, 440, 20);

    m_path = new QLineEdit(body());
    m_path->setObjectName(QStringLiteral("m_lPath"));
    m_path->setReadOnly(true);
    place(m_path, 20, 72, 350, 26);
    // The last remembered file is shown. It is empty when none was remembered or when a parse
    // failure removed the entry.
    m_path->setText(store().value(NameKey).toString());

    m_browse = new QPushButton(body());
    m_browse->setObjectName(QStringLiteral("m_bBrowse"));
    m_browse->setCursor(Qt::PointingHandCursor);
    place(m_browse, 378, 72, 82, 26);
    connect(m_browse, &QPushButton::clicked, this, &UpgradeDlg::on_m_bBrowse_clicked);

    m_backup = new QCheckBox(body());
    m_backup->setObjectName(QStringLiteral("QCheck_Backup"));
    // The backup is on by default.
    m_backup->setChecked(true);
    place(m_backup, 20, 110, 440, 22);
    connect(m_backup, &QCheckBox::toggled, this, &UpgradeDlg::showBackupLine);

    m_backupLine = new QLabel(body());
    m_backupLine->setObjectName(QStringLiteral("QLabel_BackupFile"));
    place(m_backupLine, 44, 132, 416, 20);

    m_cancel = new QPushButton(body());
    m_cancel->setObjectName(QStringLiteral("QButton_Cancle"));
    m_cancel->setCursor(Qt::PointingHandCursor);
    place(m_cancel, 270, 168, 90, 28);
    connect(m_cancel, &QPushButton::clicked, this, &UpgradeDlg::on_QButton_Cancle_clicked);

    m_upgrade = new QPushButton(body());
    m_upgrade->setObjectName(QStringLiteral("QButton_Upgrade"));
    m_upgrade->setCursor(Qt::PointingHandCursor);
    m_upgrade->setDefault(true);
    place(m_upgrade, 370, 168, 90, 28);
    connect(m_upgrade, &QPushButton::clicked, this, &UpgradeDlg::on_QButton_Upgrade_clicked);

    // The device menu is parented to the dialog. Its entries are rebuilt on each upgrade that
    // finds more than one device.
    m_devices = new QMenu(this);
    m_devices->setObjectName(QStringLiteral("UpgradeUSBMenu"));
    connect(m_devices, &QMenu::triggered, this, &UpgradeDlg::On_Select_USB);

    retranslate();
}

QString UpgradeDlg::firmwarePath() const
{
    return m_path->text();
}

void UpgradeDlg::setFirmwarePath(const QString& path)
{
    m_path->setText(path);
    QSettings settings(store());
    settings.setValue(NameKey, path);
    // PathKey keeps only the folder, which on_m_bBrowse_clicked uses as the start folder.
    settings.setValue(PathKey, QFileInfo(path).absolutePath());
}

bool UpgradeDlg::backupWanted() const
{
    return m_backup->isChecked();
}

void UpgradeDlg::retranslate()
{
    setTitle(tr("固件更新"));
    m_fileTitle->setText(tr("固件文件"));
    m_fileTitle->setBuddy(m_path);
    m_browse->setText(tr("浏览"));
    m_path->setPlaceholderText(tr("未选择固件文件"));
    m_backup->setText(tr("升级前将设备的全部数据保存到电脑"));
    m_cancel->setText(tr("取消"));
    m_upgrade->setText(tr("升级"));
    // The backup line is translated too, since its disconnected text is.
    showBackupLine();
}

void UpgradeDlg::showBackupLine()
{
    // When connected, the line shows the planned backup file with native separators. When not
    // connected, it shows a notice that no backup can be saved.
    const QString text =
        m_host.isConnected() ? QDir::toNativeSeparators(m_backupFile) : tr("设备未连接，无法保存设备数据");
    // A long path is cut in the middle to fit the label's width, and the tooltip keeps the full
    // text.
    m_backupLine->setText(
        m_backupLine->fontMetrics().elidedText(text, Qt::ElideMiddle, m_backupLine->width()));
    m_backupLine->setToolTip(text);
    // The line is greyed while the box is unticked.
    m_backupLine->setEnabled(m_backup->isChecked());
}

void UpgradeDlg::on_m_bBrowse_clicked()
{
    // Without a file dialog provider, Browse does nothing.
    if (!m_dialogs)
        return;
    QString folder = store().value(PathKey).toString();
    // A missing or deleted remembered folder falls back to "/".
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStringLiteral("/");
    const QString chosen = m_dialogs->openFileName(tr("请选择固件文件"), folder,
                                                   QStringLiteral("files(*.bin);;All files (*.*)"));
    // A cancelled file dialog returns an empty name, which leaves the current path as it is.
    if (!chosen.isEmpty())
        setFirmwarePath(chosen);
}

void UpgradeDlg::tell(const QString& text)
{
    // The notice closes by itself after msgbox::CloseAfterMs.
    QMsgBox::ask(msgbox::Tip, msgbox::Notice, text, msgbox::CloseAfterMs, this);
}

void UpgradeDlg::setBusy(bool busy)
{
    // Every control that can start or abort work is disabled while the backup runs.
    for (QWidget* w : {static_cast<QWidget*>(m_browse), static_cast<QWidget*>(m_backup),
                       static_cast<QWidget*>(m_cancel), static_cast<QWidget*>(m_upgrade)})
        w->setEnabled(!busy);
}

void UpgradeDlg::on_QButton_Upgrade_clicked()
{
    const QString path = firmwarePath();
    if (path.isEmpty()) {
        tell(tr("未选择固件文件"));
        return;
    }
    // Read once, here: a FIFO or a device picked in the file dialog must not
    // freeze the window, and what is flashed is what was read now.
    const FileRead read = readRegularFile(path, FirmwareFile::MaxFileSize, "firmware file");
    if (!read.ok()) {
        tell(tr("没有固件文件打开"));
        return;
    }
    // checkAndOpen() later parses these bytes, not the file, so changes to the file after this
    // point have no effect.
    m_firmwareBytes = read.bytes;
    // With the box unticked, or with no device connected, the backup is skipped and the upgrade
    // goes straight on.
    if (!m_backup->isChecked() || !m_host.isConnected()) {
        afterBackup();
        return;
    }
    // The whole processor goes to the PC before anything of the upgrade
    // touches it: a new firmware may start from its own settings.
    setBusy(true);
    m_host.saveBackup(m_backupTarget, [this](const QString& written) {
        setBusy(false);
        // An empty result means nothing was written. The error is shown and the upgrade stops,
        // with the controls enabled again.
        if (written.isEmpty()) {
            QMsgBox::ask(msgbox::Error, msgbox::Ok, tr("设备数据未能保存到电脑，固件没有更新。"), 0, this);
            return;
        }
        // The line now shows the file actually written, which may differ from the planned name.
        m_backupFile = written;
        showBackupLine();
        afterBackup();
    });
}

void UpgradeDlg::afterBackup()
{
    const QStringList devices = m_host.listUpgradeDevices();
    if (devices.isEmpty()) {
        tell(tr("未连接设备"));
        return;
    }
    // One device needs no menu and uses index 0.
    if (devices.size() == 1) {
        checkAndOpen(0);
        return;
    }
    m_devices->clear();
    for (int i = 0; i < devices.size(); ++i) {
        // Entries are named USB1, USB2 and so on. Each one carries its list index as data, with
        // the host's full device text as its tooltip.
        QAction* entry = m_devices->addAction(QStringLiteral("USB%1").arg(i + 1));
        entry->setData(i);
        entry->setToolTip(devices.at(i));
    }
    // The menu opens below the Upgrade button. A choice arrives in On_Select_USB.
    m_devices->popup(m_upgrade->mapToGlobal(m_upgrade->rect().bottomLeft()));
}

void UpgradeDlg::On_Select_USB(QAction* mAct)
{
    if (mAct)
        checkAndOpen(mAct->data().toInt());
}

void UpgradeDlg::checkAndOpen(int device)
{
    const std::optional<FirmwareFile> firmware = FirmwareFile::parse(m_firmwareBytes);
    if (!firmware) {
        // The remembered name is removed so a bad file is not offered on the next open. The path
        // field still shows it for now.
        store().remove(NameKey);
        tell(tr("固件文件错误"));
        return;
    }
    // The host stores the parsed file and device index before the window is told to start.
    m_host.prepareUpgrade(*firmware, device);
    emit openProcess();
}

void UpgradeDlg::on_QB_CloseDlg_clicked()
{
    // Only the base behaviour runs here.
    FramelessDialog::on_QB_CloseDlg_clicked();
}

void UpgradeDlg::on_QButton_Cancle_clicked()
{
    // Cancel closes with a rejected result and starts nothing.
    reject();
}

} // namespace vqd
