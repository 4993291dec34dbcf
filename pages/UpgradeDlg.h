#pragma once

#include "FramelessDialog.h"
#include "UpgradeBackup.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace vqd {

class PresetFileDialogs;
class UpgradeHost;

// Picks the firmware file and the processor, saves the processor's tuning to
// the PC first (unless the user unticks it), checks the file and, when all is
// well, raises openProcess() for the window to run the upgrade.
class UpgradeDlg : public FramelessDialog
{
    Q_OBJECT
public:
    UpgradeDlg(UpgradeHost& host, PresetFileDialogs* dialogs, QWidget* parent = nullptr);

    QString firmwarePath() const;
    void setFirmwarePath(const QString& path);
    bool backupWanted() const;
    // The file the backup goes to, and once saved the file it went to.
    QString backupPath() const { return m_backupFile; }
    QMenu* deviceMenu() const { return m_devices; }

    // Settings store of the remembered firmware file.
    static const char* const SettingsOrganisation; // "NV VQD-R260"
    static const char* const SettingsApplication;  // "PC_File"

signals:
    void openProcess();

public slots:
    void on_m_bBrowse_clicked();
    void on_QButton_Upgrade_clicked();
    void On_Select_USB(QAction* mAct);
    void on_QB_CloseDlg_clicked() override;
    void on_QButton_Cancle_clicked();

protected:
    void retranslate() override;

private:
    void afterBackup();
    void checkAndOpen(int device);
    void setBusy(bool busy);
    void tell(const QString& text);
    void showBackupLine();

    UpgradeHost& m_host;
    PresetFileDialogs* m_dialogs;
    QLabel* m_fileTitle;
    QLineEdit* m_path;
    QPushButton* m_browse;
    QCheckBox* m_backup;
    QLabel* m_backupLine;
    QPushButton* m_cancel;
    QPushButton* m_upgrade;
    QMenu* m_devices;
    UpgradeBackup m_backupTarget;
    QString m_backupFile;
    QByteArray m_firmwareBytes;
};

} // namespace vqd
