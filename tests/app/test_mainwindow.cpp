// The main window against a simulated processor in the same process: connect,
// progress, status mirroring, link loss and return, closing, language.
#include "DataLock.h"
#include "EQForm.h"
#include "Language.h"
#include "LinkState.h"
#include "LoopbackTransport.h"
#include "MainGain_Dlg.h"
#include "ManualClock.h"
#include "NumSpin.h"
#include "OptionsMenuBtn.h"
#include "OutEQControls.h"
#include "OutputSelection.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PixmapSlider.h"
#include "ProgressOverlay.h"
#include "QMsgBox.h"
#include "ShortcutsDlg.h"
#include "SimFaults.h"
#include "SimulatedBadge.h"
#include "TMK360.h"
#include "USBTempForm.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vqd;

namespace {

// Reads the path the link stores under LinkState's settings key, which is empty when no device is
// claimed. The tests expect it to equal the transport's path while connected and to be empty after
// a link loss or a close.
QString claim()
{
    return QSettings(QString::fromLatin1(LinkState::SettingsOrganisation),
                     QString::fromLatin1(LinkState::SettingsApplication))
        .value(QString::fromLatin1(LinkState::ClaimKey))
        .toString();
}

// Bundles the window with what it is built on. image, pending and transport are declared before
// window, so they are built first and destroyed after it, since the window's constructor is handed
// them.
struct Tuner
{
    ParameterImage image;
    PendingOperations pending;
    LoopbackTransport transport;
    std::unique_ptr<TMK360> window;

    Tuner()
    {
        image.initialise();
        window = std::make_unique<TMK360>(image, pending, transport);
        // As an application-wide event filter, the window sees events meant for any object, not
        // only its own children.
        qApp->installEventFilter(window.get());
    }
    // Unlinks while the members still exist, so the link is dropped with the fixture. Reverse
    // member order then destroys the window before the objects it was given.
    ~Tuner() { window->SLOT_USB_UnLink(false); }

    // Connects and waits until the pages show what was read.
    bool connect()
    {
        window->SLOT_AutoConnectUSB();
        // The preset name label stays empty until the connect-time reads fill it and is cleared
        // again on link loss, so a non-empty label marks the end of connecting.
        return QTest::qWaitFor([this] { return !window->presetNameLabel()->text().isEmpty(); }, 5000);
    }

    // The whole-machine entries of the file menu, which need the processor.
    bool wholeMachineEntriesEnabled() const
    {
        // Returns false at the first of the two entries that is disabled.
        for (const char* name : {"Act_OpenAll", "Act_SaveAll"})
            if (!window->findChild<QAction*>(QLatin1String(name))->isEnabled())
                return false;
        return true;
    }

    // Writes the master gain straight into the simulated processor as a low byte and a zero high
    // byte, so only values 0 to 255 are set as given; 9 becomes the bytes 9, 0.
    void setProcessorGain(int gain)
    {
        QByteArray memory = transport.processor().memory();
        memory[sys::MasterGain] = char(gain);
        memory[sys::MasterGain + 1] = 0;
        transport.processor().setMemory(memory);
    }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void autoConnectShowsProgress();
    void mirrorsStatusUnlessHeldOff();
    void linkLossAndReturn();
    void disconnectDuringConnectReads();
    void closeReleasesClaim();
    void languageSwitchRetranslates();
    void simulatedPaths_data();
    void simulatedPaths();
    void simulatedProcessorIsShown();
    void tabSelectsNextChannel();
    void readsFromTheProcessorResetTheSharedLinkState();
    void maximiseAndRestore();
    void dragToTopMaximisesAndDragRestores();
    void wheelStepsOncePerNotch();
    void eqPageKeysMoveThroughTheBands();
    void keysReachAnOpenMenu();
    void shortcutsAreShownAsTheyWork();

private:
    // initTestCase points user-scope native settings here, so the claim and the stored language
    // are read from this directory during the run.
    QTemporaryDir m_settings;
};

void TestMainWindow::initTestCase()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
}

void TestMainWindow::init()
{
    QMsgBox::clearNextAnswers();
    // Each test starts in Chinese, as its text comparisons expect, whatever the previous test
    // switched to.
    Language::instance().setLanguage(Language::Chinese);
}

void TestMainWindow::autoConnectShowsProgress()
{
    Tuner tuner;
    QVERIFY(!tuner.wholeMachineEntriesEnabled());
    // Spied before connecting because the overlay may finish during connect(). The later check
    // accepts a signal already counted or waits for one.
    QSignalSpy finished(tuner.window->progressOverlay(), &ProgressOverlay::finished);
    QVERIFY(tuner.connect());
    QVERIFY(tuner.wholeMachineEntriesEnabled());
    QVERIFY(finished.count() == 1 || finished.wait(2000));
    // The overlay's range ends at 26; disconnectDuringConnectReads uses the same limit to tell
    // that reads are still under way.
    QCOMPARE(tuner.window->progressOverlay()->maximum(), 26);
    QVERIFY(tuner.window->isConnected());
    QVERIFY(tuner.window->usbTempForm()->connectedLook());
    QCOMPARE(tuner.window->presetNameLabel()->text(), QStringLiteral("当前音效：自定义"));
    // Connecting claims the device, so its path is now the stored claim.
    QCOMPARE(claim(), tuner.transport.path());
    // The overlay fades out and hides once the last read is in.
    QTRY_VERIFY_WITH_TIMEOUT(tuner.window->progressOverlay()->isHidden(), 2000);
    // The temperature follows the status replies.
    QTRY_COMPARE_WITH_TIMEOUT(tuner.window->usbTempForm()->shownTemperature(),
                              tuner.transport.processor().temperature(), 2000);
}

void TestMainWindow::mirrorsStatusUnlessHeldOff()
{
    Tuner tuner;
    QVERIFY(tuner.connect());
    tuner.setProcessorGain(9);
    // The change reaches the image through the status replies alone, landing in both the main and
    // the Shadow copy and from there in the slider.
    QTRY_COMPARE_WITH_TIMEOUT(tuner.image.system().masterGain(), 9, 3000);
    QCOMPARE(tuner.image.system(ParameterImage::Copy::Shadow).masterGain(), 9);
    QTRY_COMPARE_WITH_TIMEOUT(tuner.window->mainGain()->slider()->value(), 9, 1000);

    ManualClock clock;
    // With a manual clock, the hold-off only runs out when the test advances it, however much real
    // time the replies take.
    tuner.window->link().setClock(clock);
    tuner.window->holdOffMirroring(1500);
    tuner.setProcessorGain(14);
    // The second status reply from now was asked for after the gain changed.
    QSignalSpy replies(&tuner.window->link(), &LinkController::temperatureChanged);
    // Waiting for two replies makes sure one was requested after the gain changed, so an update
    // missing below is the hold-off's doing.
    QTRY_VERIFY_WITH_TIMEOUT(replies.count() >= 2, 3000);
    // At 800 ms, inside the 1500 ms hold-off, the image must still show 9. After 700 more the
    // total is exactly 1500, and the next reply mirrors 14.
    clock.advance(800);
    QCOMPARE(tuner.image.system().masterGain(), 9);
    clock.advance(700);
    QTRY_COMPARE_WITH_TIMEOUT(tuner.image.system().masterGain(), 14, 3000);
}

void TestMainWindow::linkLossAndReturn()
{
    Tuner tuner;
    QVERIFY(tuner.connect());
    QMsgBox::setNextAnswer(QMsgBox::Skip);
    tuner.transport.unplug();
    QTRY_VERIFY_WITH_TIMEOUT(!tuner.window->isConnected(), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(QMsgBox::lastShown().text, QStringLiteral("USB连接已断开"), 1000);
    QCOMPARE(QMsgBox::lastShown().type, int(msgbox::UsbDisconnected));
    // The disconnect box closes itself after 2200 ms, unlike the cut-off message in the
    // kept-tuning tests, which stays until read.
    QCOMPARE(QMsgBox::lastShown().autoCloseMs, 2200);
    QVERIFY(tuner.window->presetNameLabel()->text().isEmpty());
    QVERIFY(!tuner.window->usbTempForm()->connectedLook());
    QVERIFY(!tuner.wholeMachineEntriesEnabled());
    // No reading, not a false 0°C.
    QCOMPARE(tuner.window->usbTempForm()->shownTemperature(), int(USBTempForm::NoReading));
    QCOMPARE(tuner.window->usbTempForm()->findChild<QSpinBox*>(QStringLiteral("spinBox_temp"))->text(),
             QStringLiteral("--"));
    // Link loss releases the claim, as closing the window does.
    QVERIFY(claim().isEmpty());

    // Plugging back in reconnects on its own; connect() is not called again.
    tuner.transport.plugIn();
    QTRY_VERIFY_WITH_TIMEOUT(tuner.window->isConnected(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!tuner.window->presetNameLabel()->text().isEmpty(), 5000);
}

void TestMainWindow::disconnectDuringConnectReads()
{
    Tuner tuner;
    SimFaults slow;
    // 40 ms per request slows the connect-time reads enough for the overlay to be caught part-way.
    slow.latencyMs = 40;
    tuner.transport.processor().setFaults(slow);
    tuner.window->SLOT_AutoConnectUSB();
    QTRY_VERIFY_WITH_TIMEOUT(!tuner.window->progressOverlay()->isHidden(), 3000);
    QVERIFY(tuner.window->progressOverlay()->value() < 26);
    QMsgBox::setNextAnswer(QMsgBox::Skip);
    // Disconnects from the window side mid-read. The overlay hides and the label empties at once,
    // with no wait before the checks, and the disconnect box is still shown.
    tuner.window->SLOT_LinkUSB_Func(false);
    QVERIFY(!tuner.window->isConnected());
    QVERIFY(tuner.window->progressOverlay()->isHidden());
    QVERIFY(tuner.window->presetNameLabel()->text().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(QMsgBox::lastShown().text, QStringLiteral("USB连接已断开"), 1000);
}

void TestMainWindow::closeReleasesClaim()
{
    Tuner tuner;
    QVERIFY(tuner.connect());
    QVERIFY(!claim().isEmpty());
    QSignalSpy closed(tuner.window.get(), &TMK360::windowClosed);
    // A 10 ms fade lets windowClosed arrive well within QSignalSpy::wait's default timeout.
    tuner.window->setCloseFadeMs(10);
    tuner.window->on_btnMenu_Close_clicked();
    QVERIFY(closed.wait());
    QVERIFY(!tuner.window->isConnected());
    QVERIFY(claim().isEmpty());
}

void TestMainWindow::languageSwitchRetranslates()
{
    Tuner tuner;
    QVERIFY(tuner.connect());
    auto* home = tuner.window->findChild<QPushButton*>(QStringLiteral("QBtn_home_gui"));
    QCOMPARE(home->text(), QStringLiteral("主页"));
    QVERIFY(Language::instance().setLanguage(Language::English));
    QCOMPARE(home->text(), QStringLiteral("Home"));
    // Text set from data, such as the preset name, is retranslated too, not only the fixed widget
    // labels.
    QCOMPARE(tuner.window->presetNameLabel()->text(), QStringLiteral("Now sound effects: Custom"));
    QCOMPARE(tuner.window->findChild<QAction*>(QStringLiteral("Act_OpenSingle"))->text(),
             QStringLiteral("Load PC Preset"));
    // The choice is stored as well as applied.
    QCOMPARE(Language::storedCode(), int(Language::English));
    QVERIFY(Language::instance().setLanguage(Language::Chinese));
    QCOMPARE(home->text(), QStringLiteral("主页"));
}

void TestMainWindow::simulatedPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("simulated");
    // Paths with the sim: or loopback: prefix count as simulated. A device path, a word that
    // merely starts with sim and has no colon, and an empty path do not.
    QTest::addRow("vqd-sim") << "sim:bench" << true;
    QTest::addRow("in-process simulator") << "loopback:r260" << true;
    QTest::addRow("USB device") << "/dev/hidraw3" << false;
    QTest::addRow("a name that only begins so") << "simulator" << false;
    QTest::addRow("none") << "" << false;
}

void TestMainWindow::simulatedPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, simulated);
    QCOMPARE(SimulatedBadge::isSimulatedPath(path), simulated);
}

// The title area says so while the processor is a simulator, in each
// language, with its path in the tip; not once it is gone.
void TestMainWindow::simulatedProcessorIsShown()
{
    Tuner tuner;
    auto* badge = tuner.window->findChild<QLabel*>(QStringLiteral("label_simulated"));
    QVERIFY(badge);
    QVERIFY(badge->isHidden());
    QVERIFY(tuner.connect());
    QVERIFY(!badge->isHidden());
    QCOMPARE(badge->text(), QStringLiteral("模拟处理器"));
    QVERIFY(badge->toolTip().contains(tuner.transport.path()));
    QVERIFY(Language::instance().setLanguage(Language::English));
    QCOMPARE(badge->text(), QStringLiteral("Simulated processor"));
    QVERIFY(badge->toolTip().contains(tuner.transport.path()));
    // In Japanese only the badge text is checked.
    QVERIFY(Language::instance().setLanguage(Language::Japanese));
    QCOMPARE(badge->text(), QStringLiteral("シミュレーション"));
    QVERIFY(Language::instance().setLanguage(Language::Chinese));

    QMsgBox::setNextAnswer(QMsgBox::Skip);
    tuner.transport.unplug();
    QTRY_VERIFY_WITH_TIMEOUT(!tuner.window->isConnected(), 3000);
    QVERIFY(badge->isHidden());
    QVERIFY(badge->toolTip().isEmpty());
}

// The menus show the keys beside their entries, and the shortcuts dialog lists
// every key the window's actions take, so neither can drift from what works.
void TestMainWindow::shortcutsAreShownAsTheyWork()
{
    Tuner tuner;
    QStringList listed;
    // A row can list several keys joined by " / ", so they are split before matching.
    for (const ShortcutsDlg::Row& row : ShortcutsDlg::rows())
        listed += row.keys.split(QStringLiteral(" / "));
    for (const char* name : {"Act_OpenSingle", "Act_SaveSingle", "Act_Undo", "Act_Redo", "Act_Shortcuts"}) {
        auto* action = tuner.window->findChild<QAction*>(QLatin1String(name));
        QVERIFY2(action, name);
        QVERIFY2(!action->shortcuts().isEmpty(), name);
        // Compared in NativeText, the form each key must appear in among the listed rows.
        for (const QKeySequence& keys : action->shortcuts())
            QVERIFY2(listed.contains(keys.toString(QKeySequence::NativeText)),
                     qPrintable(QLatin1String(name) + QLatin1Char(' ') + keys.toString()));
    }
    // Only these three must show their key in menus; Undo and Redo only need their keys listed.
    for (const char* name : {"Act_OpenSingle", "Act_SaveSingle", "Act_Shortcuts"})
        QVERIFY2(tuner.window->findChild<QAction*>(QLatin1String(name))->isShortcutVisibleInContextMenu(), name);
}

void TestMainWindow::tabSelectsNextChannel()
{
    Tuner tuner;
    tuner.window->show();
    QApplication::setActiveWindow(tuner.window.get());
    QVERIFY(QTest::qWaitForWindowActive(tuner.window.get()));
    OutputSelection& selection = tuner.window->selection();
    QSignalSpy changed(&selection, &OutputSelection::currentChannelChanged);
    // One Tab from 11 wraps to 0, and the next goes to 1. The spy counts this set plus the two
    // Tabs, 3 in all.
    selection.setCurrentChannel(11);
    QTest::keyClick(tuner.window.get(), Qt::Key_Tab);
    QCOMPARE(selection.currentChannel(), 0);
    QTest::keyClick(tuner.window.get(), Qt::Key_Tab);
    QCOMPARE(selection.currentChannel(), 1);
    QCOMPARE(changed.count(), 3);

    // With the data locked Tab leaves the channel alone.
    tuner.image.output(3).setLockMarker(true);
    tuner.window->refreshPages(false);
    QVERIFY(tuner.window->dataLock().isLocked());
    QTest::keyClick(tuner.window.get(), Qt::Key_Tab);
    QCOMPARE(selection.currentChannel(), 1);
}

void TestMainWindow::readsFromTheProcessorResetTheSharedLinkState()
{
    // The EQ page's left/right link is the window's own: the reset after the
    // connect-time reads turns it off, with the output map lock.
    Tuner tuner;
    OutputConfiguration& config = tuner.window->selection().configuration();
    // A positive return is taken as the link having changed something, so the reset after
    // connecting has state to clear.
    QVERIFY(config.applyLeftRightLink(OutputConfiguration::LinkDirection::LeftToRight) > 0);
    QVERIFY(tuner.connect());
    QVERIFY(!config.leftRightLinked());
    QVERIFY(!config.mapLocked());
}

void TestMainWindow::maximiseAndRestore()
{
    Tuner tuner;
    TMK360* window = tuner.window.get();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect normal = window->geometry();
    auto* max = window->findChild<QPushButton*>(QStringLiteral("btnMenu_Max"));
    QCOMPARE(max->toolTip(), QStringLiteral("最大化"));
    // The tooltip follows the state, and restoring must give back exactly the geometry from
    // before.
    max->click();
    QVERIFY(window->isMaximisedView());
    QCOMPARE(max->toolTip(), QStringLiteral("还原"));
    max->click();
    QVERIFY(!window->isMaximisedView());
    QCOMPARE(window->geometry(), normal);

    // A double-click on the title area toggles too; one below it does not.
    QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, 20));
    QVERIFY(window->isMaximisedView());
    QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, 20));
    QVERIFY(!window->isMaximisedView());
    QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, 300));
    QVERIFY(!window->isMaximisedView());
}

void TestMainWindow::dragToTopMaximisesAndDragRestores()
{
    Tuner tuner;
    TMK360* window = tuner.window.get();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->move(40, 60);
    const QSize normal = window->size();
    const QRect screen = window->screen()->availableGeometry();
    // Builds each mouse event at a global point mapped into window coordinates. A move carries no
    // button of its own, only the held buttons, as in a drag.
    const auto send = [window](QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons) {
        QMouseEvent e(type, window->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(window, &e);
    };
    // Pressed in the title area and let go at the top of the screen.
    QPoint grip = window->mapToGlobal(QPoint(300, 20));
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    send(QEvent::MouseMove, grip + QPoint(30, 40), Qt::LeftButton);
    // While dragging, the window follows the cursor by the same offset: (40, 60) plus (30, 40) is
    // (70, 100).
    QCOMPARE(window->pos(), QPoint(70, 100));
    const QPoint top(grip.x(), screen.top() + 1);
    send(QEvent::MouseMove, top, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, top, Qt::NoButton);
    // Releasing one pixel below the screen's top edge maximises.
    QVERIFY(window->isMaximisedView());
    QCOMPARE(window->pos(), screen.topLeft()); // the test screen is smaller than the window

    // Dragged down again, it takes its normal size back under the cursor.
    grip = window->mapToGlobal(QPoint(window->width() / 2, 20));
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    send(QEvent::MouseMove, grip + QPoint(0, 150), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, grip + QPoint(0, 150), Qt::NoButton);
    QVERIFY(!window->isMaximisedView());
    QCOMPARE(window->size(), normal);
    // The restored window is placed so that the release point lies inside it.
    QVERIFY(window->geometry().contains(grip + QPoint(0, 150)));
}

void TestMainWindow::wheelStepsOncePerNotch()
{
    Tuner tuner;
    TMK360* window = tuner.window.get();
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    tuner.image.system().setMasterGain(10);
    window->mainGain()->refresh();
    NumSpin* box = window->mainGain()->spin();
    box->setFocus();
    QVERIFY(box->hasFocus());
    // Over a label a few levels below the window, away from the box: the
    // application hands an unaccepted wheel event on to each parent in turn.
    auto* label = window->mainGain()->findChild<QLabel*>(QStringLiteral("MainGainlabel"));
    const QPoint at = label->rect().center();
    // An angle delta of 120 is one standard wheel notch, so the box steps once, from 10 to 11, and
    // the image follows.
    QWheelEvent notch(at, label->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&notch); // as from the window system, which propagates
    qApp->notify(label, &notch);               // sendEvent() would clear the spontaneous flag
    QCOMPARE(box->value(), 11);
    QCOMPARE(tuner.image.system().masterGain(), 11);
}

void TestMainWindow::eqPageKeysMoveThroughTheBands()
{
    Tuner tuner;
    TMK360* window = tuner.window.get();
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->showPage(PageId::Eq);
    auto* page = static_cast<EQForm*>(window->page(PageId::Eq));
    NumSpin* first = page->strip(0)->frequencyBox();
    first->setFocus();
    // Parametric: Right goes to the same box of the next band, Left to the box before.
    QTest::keyClick(first, Qt::Key_Right);
    QVERIFY(page->strip(1)->frequencyBox()->hasFocus());
    QTest::keyClick(page->strip(1)->frequencyBox(), Qt::Key_Left);
    // From strip 1's frequency box, Left goes to the box just before it, which is strip 0's gain
    // box, not its frequency box.
    QVERIFY(page->strip(0)->gainBox()->hasFocus());
    // Up steps the focused gain box by the gain step.
    QTest::keyClick(page->strip(0)->gainBox(), Qt::Key_Up);
    // 601 is one step above the 600 the band starts at.
    QCOMPARE(tuner.image.output(0).bandGain(0), 601);
}

void TestMainWindow::keysReachAnOpenMenu()
{
    Tuner tuner;
    TMK360* window = tuner.window.get();
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    tuner.image.system().setMasterGain(10);
    window->mainGain()->refresh();
    window->mainGain()->spin()->setFocus();
    // The arrows move through the open options menu; they do not step the
    // box that had the focus before the menu opened.
    window->optionsButton()->popupmenu();
    // With the options menu open, key events sent to it must not leak to the box that had the
    // focus.
    QMenu* menu = window->optionsButton()->menu();
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Up);
    QTest::keyClick(menu, Qt::Key_Up);
    // Still 10: none of the three arrows stepped the box.
    QCOMPARE(window->mainGain()->spin()->value(), 10);
    // The arrows did move within the menu, since an entry is now active.
    QVERIFY(menu->activeAction());
    // Closed so the popup does not outlive the test.
    menu->close();
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
