// Pictures of the main window connected to a simulated processor and of
// every settings dialog, at a chosen scale factor and language:
//   main_screens --scale 1.25 --lang en --out DIR
// scripts/screenshots-main.sh runs it under Xvfb.
#include "AMPDialog.h"
#include "AbSwitch.h"
#include "AboutDlg.h"
#include "AdvDlg.h"
#include "DelayForm.h"
#include "DelayOFFDlg.h"
#include "KeptTuningDlg.h"
#include "Language.h"
#include "LoopbackTransport.h"
#include "OptionsMenuBtn.h"
#include "OutputSelection.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PictureButton.h"
#include "PresetFileBtn.h"
#include "ProgressOverlay.h"
#include "QMsgBox.h"
#include "SaveDlg.h"
#include "ScaleFactor.h"
#include "ScreenshotSetup.h"
#include "SingleDelayForm.h"
#include "SnapshotStore.h"
#include "SnapshotsDlg.h"
#include "StartSplash.h"
#include "TMK360.h"
#include "Theme.h"
#include "WholeMachineLoad.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>

using namespace vqd;

namespace {

// Snapshot times a few minutes apart, the same in every picture.
QDateTime snapshotClock()
{
    static QDateTime now(QDate(2026, 12, 15), QTime(9, 40));
    now = now.addSecs(17 * 60);
    return now;
}

// A dialog made for its picture alone.
void shoot(QDialog* dialog, const QString& dir, const QString& name)
{
    showAndSave(dialog, dir, name);
    delete dialog;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    qputenv("XDG_DATA_HOME", settings.filePath(QStringLiteral("data")).toLocal8Bit()); // the snapshots

    ParameterImage image;
    image.initialise();
    QApplication app(argc, argv);
    const QString out = setUpScreenshots(app);

    {
        StartSplash splash;
        splash.show();
        saveScreenshot(&splash, out, "start-picture");
    }

    PendingOperations pending;
    LoopbackTransport transport;
    TMK360 window(image, pending, transport);
    app.installEventFilter(&window);
    window.move(0, 0);
    window.show();
    saveScreenshot(&window, out, "main-disconnected");

    // Slow replies, so that the overlay is seen fully faded in.
    SimFaults slow;
    slow.latencyMs = 40;
    transport.processor().setFaults(slow);
    window.SLOT_AutoConnectUSB();
    // Catch the overlay half way through the connect-time reads.
    QElapsedTimer clock;
    clock.start();
    while (window.progressOverlay()->value() < 14 && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    window.grab().save(out + "/main-connecting.png");
    transport.processor().setFaults(SimFaults());
    screenshotPause(2500);
    saveScreenshot(&window, out, "main-connected");
    for (int page = 1; page < PageCount; ++page) {
        window.showPage(PageId(page));
        saveScreenshot(&window, out, QStringLiteral("main-page%1").arg(page));
    }
    // Locked data: the pages other than Home are covered.
    image.output(0).setLockMarker(true);
    window.refreshPages(false);
    window.showPage(PageId::Eq);
    saveScreenshot(&window, out, "main-locked");
    image.output(0).setLockMarker(false);
    window.refreshPages(false);
    window.showPage(PageId::Home);

    OptionsMenuBtn* options = window.optionsButton();
    options->popupmenu();
    screenshotPause(200);
    options->menu()->grab().save(out + "/menu-options.png");
    options->menu()->close();

    {
        QSettings store(QStringLiteral("NV VQD-R260"), QStringLiteral("Setting"));
        Q_UNUSED(store)
    }
    shoot(new AdvDlg(image, &window), out, "dlg-noise");
    shoot(new AMPDialog(image, &window), out, "dlg-amp");
    shoot(new DelayOFFDlg(image, &window), out, "dlg-delayoff");
    shoot(new AboutDlg(image, window.link().state().versionText(), &window), out, "dlg-about");
    auto* box = new QMsgBox(msgbox::UsbDisconnected, msgbox::Notice,
                            QCoreApplication::translate("vqd::LinkController", "USB连接已断开"), &window);
    shoot(box, out, "msg-disconnected");
    // A saved preset names its file; a long path breaks at its separators.
    auto* saved = new QMsgBox(msgbox::Tip, msgbox::Ok,
                              QCoreApplication::translate("PresetFileBtn", "保存场景成功"), &window);
    saved->setInformativeText(QStringLiteral(
        "/home/installer-with-a-long-name/Documents/Customers/2026/Garage tunings/Studio.jssh"));
    shoot(saved, out, "msg-preset-saved");
    // Before a whole-machine file: what it replaces, the stored slots by name.
    ParameterImage stored;
    stored.initialise();
    stored.setGroupName(0, QStringLiteral("GTI 3way+Sub"));
    stored.setGroupName(2, QStringLiteral("GTI 3way+Sub"));
    stored.setGroupName(5, QStringLiteral("两分频音质"));
    for (int slot : {1, 3, 4, 6})
        stored.setGroupName(slot, QString());
    auto* replacing = new QMsgBox(
        msgbox::Tip, msgbox::CancelOk,
        QCoreApplication::translate("vqd::PresetFileActions", "加载整机场景文件“%1”会重写处理器中的全部调音。")
                .arg(QStringLiteral("Shop.jsah")) +
            QStringLiteral("\n\n") + WholeMachineLoad::replacedText(stored, Language::instance().code()),
        &window);
    shoot(replacing, out, "msg-whole-machine");

    // ---- Home and Mixer pages with a tuning of their own ----
    // Bluetooth as main and mix source (the mix tile greyed), 35 % attenuation,
    // active input mode and uneven mixer levels, CH-10 with every level at 0.
    // The processor still reports its own sources: keep them from being mirrored back.
    window.holdOffMirroring(3000);
    image.system().setMainSource(2);
    image.system().setMixSource(2);
    image.system().setU8(sys::MainAttenuation, 35);
    image.system().setMixerInputMode(1);
    for (int c = 0; c < layout::OutputCount; ++c)
        for (int i = 0; i < out::MixerSourceCount; ++i)
            image.output(c).setMixerLevel(i, c == 9 ? 0 : (c * 29 + i * 13) % 101);
    window.refreshPages(false);
    window.showPage(PageId::Home);
    saveScreenshot(&window, out, "home-sources");
    window.showPage(PageId::Mixer);
    saveScreenshot(&window, out, "mixer-levels");
    window.showPage(PageId::Home);

    // ---- Delay page with a tuning of its own ----
    // Every speaker picture set in use, CH-4 and CH-10 muted, spread delays,
    // CH-1, CH-2 and CH-5 in delay group 1 and CH-3 the selected channel.
    {
        const int delayRoles[layout::OutputCount] = {1, 7, 2, 8, 19, 20, 29, 21, 22, 23, 24, 14};
        for (int c = 0; c < layout::OutputCount; ++c) {
            image.system().setRole(c, delayRoles[c]);
            image.output(c).setChannelOn(c != 3 && c != 9);
            image.output(c).setDelay((c * 137 + 40) % 961);
        }
        window.refreshPages(false);
        window.showPage(PageId::Delay);
        auto* delayPage = static_cast<DelayForm*>(window.page(PageId::Delay));
        for (int c : {0, 1, 4})
            delayPage->row(c)->groupButton(0)->click();
        window.selection().setCurrentChannel(2);
        saveScreenshot(&window, out, "delay-tuning");
    }

    // ---- Preset panel: named slots, the current one marked; the name dialog; the file menu ----
    {
        // Each record of the edits above that the link sends makes the program
        // "Custom" again: wait until it has sent them all.
        const auto settled = [&image] {
            const ImageLock lock(image);
            using Copy = ParameterImage::Copy;
            return std::memcmp(image.systemBytes(lock, Copy::Working), image.systemBytes(lock, Copy::Shadow),
                               layout::SystemSize) == 0 &&
                   std::memcmp(image.groupBytes(lock, 0, Copy::Working) + layout::MusicBlockOffset,
                               image.groupBytes(lock, 0, Copy::Shadow) + layout::MusicBlockOffset,
                               layout::GroupSize - layout::MusicBlockOffset) == 0;
        };
        QElapsedTimer sent;
        sent.start();
        while ((!settled() || pending.programModified || pending.nameSend) && sent.elapsed() < 10000)
            screenshotPause(50);
        screenshotPause(300);
        const char* const slotNames[layout::SlotCount] = {"三分频音质", "Daily drive", "",
                                                          "低音炮测试", "Custom 2",    ""};
        for (int slot = 1; slot <= layout::SlotCount; ++slot)
            image.setGroupName(slot, QString::fromUtf8(slotNames[slot - 1]));
        image.setGroupName(0, QStringLiteral("Daily drive"));
        image.system().setCurrentPreset(2);
        window.refreshPages(false);
        window.SLOT_Show_CurEffName();
        window.showPage(PageId::Home);
        saveScreenshot(&window, out, "home-presets");
        shoot(new SaveDlg(image, 4, &window), out, "dlg-presetname");
        const QStringList differences{QStringLiteral("CH-1 EQ 5 gain: +0.0dB -> +2.0dB"),
                                      QStringLiteral("CH-3 delay: 0.000ms -> 1.250ms"),
                                      QStringLiteral("CH-12 high-pass frequency: 20Hz -> 80Hz")};
        shoot(new KeptTuningDlg(KeptTuningDlg::Situation::OfflineChanges, 0, false, differences, &window),
              out, "dlg-kepttuning");
        shoot(new KeptTuningDlg(KeptTuningDlg::Situation::CutOffMuted, 0, true, differences, &window), out,
              "dlg-kepttuning-cutoff");
        window.fileButton()->popupmenu();
        screenshotPause(200);
        window.fileButton()->menu()->grab().save(out + "/menu-file.png");
        window.fileButton()->menu()->close();

        // Comparing two tunings: B plays.
        window.abSwitch()->copyToOther();
        window.abSwitch()->switchSides();
        saveScreenshot(&window, out, "main-ab");

        // No snapshot yet: Restore and Delete are disabled, both fields show their placeholders.
        window.snapshots().setClock(snapshotClock);
        shoot(new SnapshotsDlg(window.snapshots(), image, QString(), &window), out, "dlg-snapshots-empty");

        // The snapshot list with the user's own snapshots and automatic ones.
        window.snapshots().save(image, QStringLiteral("Daily drive"),
                                QStringLiteral("before the door panels"), false);
        window.snapshots().save(image, QStringLiteral("Daily drive"),
                                QCoreApplication::translate("vqd::TMK360", "自动：加载预设文件之前"), true);
        window.snapshots().save(image, QStringLiteral("SQ final"),
                                QStringLiteral("judged at the driver's seat"), false);
        window.snapshots().save(image, QStringLiteral("SQ final"),
                                QCoreApplication::translate("vqd::TMK360", "自动：加载出厂预设之前"), true, nullptr,
                                nullptr, true);
        shoot(new SnapshotsDlg(window.snapshots(), image, QStringLiteral("Daily drive"), &window), out,
              "dlg-snapshots");
    }

    window.SLOT_USB_UnLink(false);
    return 0;
}
