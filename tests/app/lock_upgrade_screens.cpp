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

// Connects the main window to the loopback transport, then builds each lock and upgrade dialog in
// turn and saves one picture of it to the output folder.
int main(int argc, char* argv[])
{
    // User settings go to a temporary folder, so a run neither reads nor changes the real ones;
    // the folder is removed when main returns.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    ParameterImage image;
    image.initialise();
    QApplication app(argc, argv);
    const QString out = setUpScreenshots(app);
    // Qt's test mode moves the standard locations to test folders, keeping dialogs away from the
    // user's own files.
    QStandardPaths::setTestModeEnabled(true);

    PendingOperations pending;
    LoopbackTransport transport;
    TMK360 window(image, pending, transport);
    window.move(0, 0);
    window.show();
    window.SLOT_AutoConnectUSB();
    // Gives the automatic connection time to settle before the first picture.
    screenshotPause(2000);

    {
        EncryPwd_Dlg lock(window.pageContext(), &window);
        // Typed text makes the picture show a filled password field.
        QTest::keyClicks(lock.passwordEdit(), QStringLiteral("abc"));
        showAndSave(&lock, out, "lock-dialog", 200);
    }
    // The same password unlocks the data again further down; refreshing the pages makes them take
    // on the locked state.
    window.pageContext().dataLock.lock("Abc123");
    window.refreshPages(false);
    // Locked data: every page but Home is covered.
    for (int page = 0; page < PageCount; ++page) {
        window.showPage(PageId(page));
        screenshotPause(200);
        // One file per page index, from locked-page0.png up to PageCount minus one.
        window.grab().save(out + QStringLiteral("/locked-page%1.png").arg(page));
    }
    {
        EncryPwd_Dlg unlock(window.pageContext(), &window);
        showAndSave(&unlock, out, "unlock-dialog", 200);
    }
    {
        // The translated confirmation text is looked up by its source string under the dialog's
        // context, so the picture is in the chosen language.
        QMsgBox box(msgbox::Warning, msgbox::CancelClearData,
                    QCoreApplication::translate(
                        "vqd::EncryPwd_Dlg",
                        "清空数据会将全部12路输出恢复为其扬声器类型的默认设置"
                        "（均衡、分频、增益、延时、相位和混音全部丢失），并解除加密。\n确定清空吗？"),
                    &window);
        showAndSave(&box, out, "clear-confirmation", 200);
    }
    window.pageContext().dataLock.unlock("Abc123");
    window.refreshPages(false);
    window.showPage(PageId::Home);

    {
        UpgradeDlg upgrade(*window.firmwareUpgrade(), nullptr, &window);
        upgrade.setFirmwarePath(QStringLiteral("/home/installer/Downloads/VQD-R260_MCU_V2.10.bin"));
        showAndSave(&upgrade, out, "upgrade-dialog", 200);
    }
    {
        UpgradeProcessDlg progress(&window);
        progress.setTotalSteps(6120);
        showAndSave(&progress, out, "upgrade-progress-start", 200);
        progress.SLOT_SetHexProcess(QCoreApplication::translate("vqd::DataCommunication", "擦除中..."));
        showAndSave(&progress, out, "upgrade-progress-erase", 200);
        // 2873 of 6120 steps is about 47 %, a bar near half way; 6120 fills it.
        progress.SLOT_SetHexPersent(2873);
        showAndSave(&progress, out, "upgrade-progress-middle", 200);
        progress.SLOT_SetHexPersent(6120);
        showAndSave(&progress, out, "upgrade-progress-end", 200);
        progress.finish();
    }
    {
        QMsgBox done(msgbox::UpgradeSucceeded, msgbox::Ok,
                     QCoreApplication::translate("vqd::LinkController", "固件更新完成"), &window);
        showAndSave(&done, out, "upgrade-completed", 200);
        QMsgBox failed(msgbox::UpgradeFailed, msgbox::Ok,
                       QCoreApplication::translate("vqd::LinkController", "固件更新失败"), &window);
        showAndSave(&failed, out, "upgrade-failed", 200);
    }
    // The link is closed before the window and transport are destroyed on return.
    window.SLOT_USB_UnLink(false);
    return 0;
}
