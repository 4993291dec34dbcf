#pragma once

#include "UpgradeHost.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace vqd {

class LinkController;
class PresetFileActions;
class PresetFileDialogs;
class UpgradeDlg;
class UpgradeProcessDlg;

// The firmware upgrade as the window runs it: the upgrade dialog, the backup
// of the tuning through the file actions, the progress dialog while the link
// runs in upgrade mode, and its end.
class FirmwareUpgrade : public QObject, public UpgradeHost
{
    Q_OBJECT
public:
    FirmwareUpgrade(LinkController& link, PresetFileActions& files, PresetFileDialogs* dialogs,
                    QWidget* window);

    // How long the upgrade dialog stays after its check, and how long the link
    // waits after the progress dialog has opened.
    void setOpenDelayMs(int ms) { m_openDelayMs = ms; }

    UpgradeDlg* dialog() const;
    UpgradeProcessDlg* progress() const;

    bool isConnected() const override;
    QString serialNumber() const override;
    void saveBackup(const UpgradeBackup& backup, std::function<void(const QString&)> done) override;
    QStringList listUpgradeDevices() override;
    void prepareUpgrade(const FirmwareFile& file, int device) override;

signals:
    // The firmware is about to be written (the processor comes back from it
    // with its tuning cleared): the window keeps a snapshot first.
    void upgradeStarting();

public slots:
    // Runs the upgrade dialog (modal) from the options menu.
    void openDialog();
    // The dialog has checked the file: close it, show the progress, open the link.
    void SLOT_Show_UpgradeProcess();

private:
    void openLink();
    void ended();

    LinkController& m_link;
    PresetFileActions& m_files;
    PresetFileDialogs* m_dialogs;
    QWidget* m_window;
    QPointer<UpgradeDlg> m_dialog;
    QPointer<UpgradeProcessDlg> m_progress;
    std::function<void(const QString&)> m_backupDone;
    int m_device = 0;
    int m_openDelayMs = 1000;
};

} // namespace vqd
