// Pictures of the data lock and firmware upgrade dialogs, at a chosen scale
// factor and language:
//   lock_upgrade_screens --scale 1.25 --lang en --out DIR
// scripts/screenshots-lock-upgrade.sh runs it under Xvfb.
#include "DataLock.h"
#include "EncryPwd_Dlg.h"
#include "FirmwareUpgrade.h"
#include "LinkController.h"
#include "LoopbackTransport.h"
#include "MessageKinds.h"
#include "Page.h"
#include "PageContext.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "QMsgBox.h"
#include "ScreenshotSetup.h"
#include "TMK360.h"
#include "UpgradeDlg.h"
#include "UpgradeProcessDlg.h"

#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vqd;

namespace {

void shoot(QWidget* w, const QString& dir, const QString& name)
{
    w->show();
    saveScreenshot(w, dir, name, 200);
    w->hide();
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    ParameterImage image;
    image.initialise();
    QApplication app(argc, argv);
    const QString out = setUpScreenshots(app);
    QStandardPaths::setTestModeEnabled(true);

    PendingOperations pending;
    LoopbackTransport transport;
    TMK360 window(image, pending, transport);
    window.move(0, 0);
    window.show();
    window.SLOT_AutoConnectUSB();
    screenshotPause(2000);

    {
        EncryPwd_Dlg lock(window.pageContext(), &window);
        QTest::keyClicks(lock.passwordEdit(), QStringLiteral("abc"));
        shoot(&lock, out, "lock-dialog");
    }
    window.pageContext().dataLock.lock("Abc123");
    window.refreshPages(false);
    // Locked data: every page but Home is covered.
    for (int page = 0; page < PageCount; ++page) {
        window.showPage(PageId(page));
        screenshotPause(200);
        window.grab().save(out + QStringLiteral("/locked-page%1.png").arg(page));
    }
    {
        EncryPwd_Dlg unlock(window.pageContext(), &window);
        shoot(&unlock, out, "unlock-dialog");
    }
    {
        QMsgBox box(msgbox::Warning, msgbox::CancelOk,
                    QCoreApplication::translate(
                        "vqd::EncryPwd_Dlg",
                        "清空数据会将全部12路输出恢复为其扬声器类型的默认设置"
                        "（均衡、分频、增益、延时、相位和混音全部丢失），并解除加密。\n确定清空吗？"),
                    &window);
        shoot(&box, out, "clear-confirmation");
    }
    window.pageContext().dataLock.unlock("Abc123");
    window.refreshPages(false);
    window.showPage(PageId::Home);

    {
        UpgradeDlg upgrade(*window.firmwareUpgrade(), nullptr, &window);
        upgrade.setFirmwarePath(QStringLiteral("/home/installer/Downloads/VQD-R260_MCU_V2.10.bin"));
        shoot(&upgrade, out, "upgrade-dialog");
    }
    {
        UpgradeProcessDlg progress(&window);
        progress.setTotalSteps(6120);
        shoot(&progress, out, "upgrade-progress-start");
        progress.SLOT_SetHexProcess(QCoreApplication::translate("vqd::DataCommunication", "擦除中..."));
        shoot(&progress, out, "upgrade-progress-erase");
        progress.SLOT_SetHexPersent(2873);
        shoot(&progress, out, "upgrade-progress-middle");
        progress.SLOT_SetHexPersent(6120);
        shoot(&progress, out, "upgrade-progress-end");
        progress.finish();
    }
    {
        QMsgBox done(msgbox::UpgradeSucceeded, msgbox::Ok,
                     QCoreApplication::translate("vqd::LinkController", "固件更新完成"), &window);
        shoot(&done, out, "upgrade-completed");
        QMsgBox failed(msgbox::UpgradeFailed, msgbox::Ok,
                       QCoreApplication::translate("vqd::LinkController", "固件更新失败"), &window);
        shoot(&failed, out, "upgrade-failed");
    }
    window.SLOT_USB_UnLink(false);
    return 0;
}
