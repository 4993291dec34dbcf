// What a screen reader or a test tool sees of the window: every control on
// every page and in the dialogs has a name of its own, the names are in the
// interface language, and the EQ page's names say which output is shown.
#include "AMPDialog.h"
#include "AdvDlg.h"
#include "AudioSetDlg.h"
#include "CCFStatic.h"
#include "ComBoxBtn.h"
#include "CustomButton.h"
#include "DataLock.h"
#include "DelayForm.h"
#include "DelayOFFDlg.h"
#include "EQForm.h"
#include "EncryPwd_Dlg.h"
#include "FilterExportDlg.h"
#include "FirmwareUpgrade.h"
#include "HPFForm.h"
#include "HomeForm.h"
#include "KeptTuningDlg.h"
#include "Language.h"
#include "MCUPreset_Load_Save_Dlg.h"
#include "MainGain_Dlg.h"
#include "MixControl.h"
#include "MixerForm.h"
#include "Msg_LinkCH_Dlg.h"
#include "NumSpin.h"
#include "OutEQControls.h"
#include "OutputSelection.h"
#include "PhaseGainForm.h"
#include "PictureButton.h"
#include "PixmapSlider.h"
#include "QMsgBox.h"
#include "SaveDlg.h"
#include "SingleDelayForm.h"
#include "SnapshotStore.h"
#include "SnapshotsDlg.h"
#include "SwitchButton.h"
#include "TunerFixture.h"
#include "UpgradeDlg.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <functional>

using namespace tunertest;

namespace {

// Decides which widgets must carry an accessible name. Scroll bars are skipped, and so is a line
// edit inside a number box, because the box itself is counted. A combo box's line edit does count.
// The other listed widget types count on their own.
bool isControl(const QWidget* w)
{
    if (qobject_cast<const QScrollBar*>(w))
        return false; // part of its view
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
        // A number box's field is the box; a combo box's can take the focus for it.
        return !qobject_cast<const QAbstractSpinBox*>(edit->parentWidget());
    }
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const PixmapSlider*>(w) || qobject_cast<const SwitchButton*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const CCFStatic*>(w);
}

// The name comes from the accessibility layer, not from the widget's own property, and is trimmed
// so a name of only spaces counts as empty. A widget with no interface yields an empty string,
// which verifyNamedOnce reports as unnamed.
QString accessibleName(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

// Builds the path from the top-level widget down to w. For example, a QPushButton named ok inside
// a QDialog named d gives "QDialog(d)/QPushButton(ok)".
QString describe(const QWidget* w)
{
    QStringList path;
    for (const QWidget* p = w; p; p = p->parentWidget())
        path.prepend(
            QStringLiteral("%1(%2)").arg(QLatin1String(p->metaObject()->className()), p->objectName()));
    return path.join(QLatin1Char('/'));
}

// The controls of `root` that are on screen, and `extra` besides.
QList<QWidget*> shownControls(QWidget* root, const QList<QWidget*>& extra = {})
{
    // The extra widgets go in first, even hidden ones. Recursive children follow only when
    // visible, so controls on pages not shown are left out. The contains check keeps an extra
    // widget from being listed twice.
    QList<QWidget*> controls = extra;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->isVisible() && isControl(w) && !controls.contains(w))
            controls.append(w);
    return controls;
}

// Every control named, and no two with one name.
void verifyNamedOnce(const QList<QWidget*>& controls)
{
    // An empty list fails, so a wrong root or a page not yet shown cannot pass with nothing to
    // check.
    QVERIFY(!controls.isEmpty());
    // Maps each name to the first widget that used it, so a duplicate message can show both paths.
    QHash<QString, QWidget*> seen;
    for (QWidget* w : controls) {
        const QString name = accessibleName(w);
        QVERIFY2(!name.isEmpty(), qPrintable(QStringLiteral("no name: ") + describe(w)));
        QVERIFY2(!seen.contains(name), qPrintable(QStringLiteral("\"%1\" twice: %2 and %3")
                                                      .arg(name, describe(seen.value(name)), describe(w))));
        seen.insert(name, w);
    }
}

// Switches the language and lets the widgets hear of it: the application
// posts the change to its windows.
void switchLanguage(int code)
{
    // setLanguage must succeed. Delivering the posted LanguageChange events at once makes the
    // widgets rename themselves before the caller's next check, without running the event loop.
    QVERIFY(Language::instance().setLanguage(code));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

// Opens one dialog over the window.
using OpenDialog = std::function<QDialog*(TunerFixture&)>;

// The mixer shows a cell's slider and step buttons only under the mouse;
// they are named all the same.
QList<QWidget*> mixerTools(TMK360& window)
{
    // Takes the tools from every MixControl on the mixer page whether shown or not. Callers pass
    // them as extra because the visibility filter would otherwise drop them.
    QList<QWidget*> tools;
    auto* mixer = static_cast<MixerForm*>(window.page(PageId::Mixer));
    for (MixControl* cell : mixer->findChildren<MixControl*>())
        tools << cell->slider() << cell->addButton() << cell->reduButton();
    return tools;
}

} // namespace

// Lets the dialog-opening functions serve as a data column.
Q_DECLARE_METATYPE(OpenDialog)

class TestAccessibleNames : public QObject
{
    Q_OBJECT
private slots:
    // Chinese is the baseline language: most expected names in this file are Chinese, and the
    // language-switching tests return to it at their end.
    void initTestCase()
    {
        isolateSettings();
        QVERIFY(Language::instance().setLanguage(Language::Chinese));
    }
    // Clears answers queued for the message box by an earlier test, so each test starts with none
    // pending.
    void init() { QMsgBox::clearNextAnswers(); }

    void everyControlOfAPageIsNamedOnce_data();
    void everyControlOfAPageIsNamedOnce();
    void everyControlOfADialogIsNamedOnce_data();
    void everyControlOfADialogIsNamedOnce();
    void namesFollowTheLanguage_data();
    void namesFollowTheLanguage();
    void namesFollowTheChannelShown_data();
    void namesFollowTheChannelShown();
    void slidersAndSwitchesReportTheirValue();
    void windowAndReadingsAreWhatTheySeem();
    void slidersReadWhatTheirBoxShows_data();
    void slidersReadWhatTheirBoxShows();
    void deleteOnAPresetSlotAsksToDeleteIt();
    void backtabReachesEveryControl_data();
    void backtabReachesEveryControl();
    void terseCaptionsHaveTips_data();
    void terseCaptionsHaveTips();
};

void TestAccessibleNames::everyControlOfAPageIsNamedOnce_data()
{
    QTest::addColumn<int>("page");
    QTest::addRow("home") << int(PageId::Home);
    QTest::addRow("eq") << int(PageId::Eq);
    QTest::addRow("delay") << int(PageId::Delay);
    QTest::addRow("mixer") << int(PageId::Mixer);
}

// The controls are gathered from the whole window, not only the page widget. The navigation and
// title controls must therefore be unique together with the page's own.
void TestAccessibleNames::everyControlOfAPageIsNamedOnce()
{
    QFETCH(int, page);
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    tuner.window->showPage(PageId(page));
    // The title area and navigation bar are part of every page as the user sees it.
    const QList<QWidget*> extra =
        PageId(page) == PageId::Mixer ? mixerTools(*tuner.window) : QList<QWidget*>();
    // On the mixer page the hover-only tools join the check even while hidden; on other pages
    // extra is empty.
    verifyNamedOnce(shownControls(tuner.window.get(), extra));
}

void TestAccessibleNames::everyControlOfADialogIsNamedOnce_data()
{
    QTest::addColumn<OpenDialog>("open");
    using Open = OpenDialog;
    // Each row builds its dialog as a child of the main window and leaves showing it to the test.
    QTest::addRow("encryption") << Open([](TunerFixture& t) -> QDialog* {
        return new EncryPwd_Dlg(t.window->pageContext(), t.window.get());
    });
    QTest::addRow("decryption") << Open([](TunerFixture& t) -> QDialog* {
        // The data is locked before the dialog is built, so the same dialog class opens over a
        // locked state.
        t.window->pageContext().dataLock.lock("Abc123");
        return new EncryPwd_Dlg(t.window->pageContext(), t.window.get());
    });
    QTest::addRow("noise gate") << Open(
        [](TunerFixture& t) -> QDialog* { return new AdvDlg(t.image, t.window.get()); });
    QTest::addRow("amplifier") << Open(
        [](TunerFixture& t) -> QDialog* { return new AMPDialog(t.image, t.window.get()); });
    QTest::addRow("power-off delay") << Open(
        [](TunerFixture& t) -> QDialog* { return new DelayOFFDlg(t.image, t.window.get()); });
    QTest::addRow("store preset") << Open(
        [](TunerFixture& t) -> QDialog* { return new SaveDlg(t.image, 2, t.window.get()); });
    QTest::addRow("snapshots") << Open([](TunerFixture& t) -> QDialog* {
        return new SnapshotsDlg(t.window->snapshots(), t.image, QStringLiteral("x"), t.window.get());
    });
    QTest::addRow("left-right link") << Open(
        [](TunerFixture& t) -> QDialog* { return new Msg_LinkCH_Dlg(t.window.get()); });
    QTest::addRow("firmware upgrade") << Open([](TunerFixture& t) -> QDialog* {
        return new UpgradeDlg(*t.window->firmwareUpgrade(), &t.window->fileDialogs(), t.window.get());
    });
    QTest::addRow("kept tuning") << Open([](TunerFixture& t) -> QDialog* {
        return new KeptTuningDlg(KeptTuningDlg::Situation::OfflineChanges, 1, false, {QStringLiteral("CH-1")},
                                 t.window.get());
    });
    QTest::addRow("filter export") << Open([](TunerFixture& t) -> QDialog* {
        return new FilterExportDlg(t.image, 0, t.window->fileDialogs(), t.window.get());
    });
    QTest::addRow("message box") << Open([](TunerFixture& t) -> QDialog* {
        return new QMsgBox(msgbox::Tip, msgbox::CancelOk, QStringLiteral("?"), t.window.get());
    });
}

// dialog is declared after tuner and so is destroyed first. That removes it from the window's
// children before the fixture tears down the window.
void TestAccessibleNames::everyControlOfADialogIsNamedOnce()
{
    QFETCH(OpenDialog, open);
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    std::unique_ptr<QDialog> dialog(open(tuner));
    dialog->show();
    // Waiting for exposure makes the dialog's controls visible, which shownControls needs to count
    // them.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // Only the dialog's own tree is checked here, not the window behind it.
    verifyNamedOnce(shownControls(dialog.get()));
}

void TestAccessibleNames::namesFollowTheLanguage_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // control holds an object name or one of three keywords that the test resolves to a widget
    // itself.
    const struct
    {
        const char* tag;
        int code;
        const char* control;
        const char* name;
    } rows[] = {
        {"en master volume", Language::English, "QSpin_MainGain", "Master volume"},
        {"en page button", Language::English, "QBtn_delay_gui", "Delay page"},
        {"en band gain", Language::English, "band", "CH-1 band 16 gain"},
        {"en delay", Language::English, "delay", "CH-2 delay (ms)"},
        {"ja master volume", Language::Japanese, "QSpin_MainGain", "マスター音量"},
        {"ja page button", Language::Japanese, "QBtn_delay_gui", "ディレイページ"},
        {"ja band gain", Language::Japanese, "band", "CH-1 バンド16 ゲイン"},
        {"ja delay", Language::Japanese, "delay", "CH-2 ディレイ（ms）"},
        {"zh master volume", Language::Chinese, "QSpin_MainGain", "总音量"},
        {"zh page button", Language::Chinese, "QBtn_delay_gui", "延时页面"},
        {"zh band gain", Language::Chinese, "band", "CH-1 波段16 增益"},
        {"zh delay", Language::Chinese, "delay", "CH-2 延时（毫秒）"},
        // Named as what it chooses, not read out as the entry it shows.
        {"zh preset box", Language::Chinese, "QCom_Sys_PG", "系统预设"},
        {"zh preset box field", Language::Chinese, "preset field", "系统预设 当前选择"},
        {"en preset box", Language::English, "QCom_Sys_PG", "System preset"},
        {"en preset box field", Language::English, "preset field", "System preset current choice"},
        {"ja preset box", Language::Japanese, "QCom_Sys_PG", "システムプリセット"},
        {"ja preset box field", Language::Japanese, "preset field", "システムプリセット 現在の選択"},
    };
    // The tag goes in as a "%s" argument so it is never read as a format string. Names are decoded
    // as UTF-8 because the Japanese and Chinese ones are not Latin-1.
    for (const auto& row : rows)
        QTest::addRow("%s", row.tag) << row.code << QString::fromLatin1(row.control)
                                     << QString::fromUtf8(row.name);
}

void TestAccessibleNames::namesFollowTheLanguage()
{
    QFETCH(int, code);
    QFETCH(QString, control);
    QFETCH(QString, name);
    TunerFixture tuner;
    const auto* eq = static_cast<EQForm*>(tuner.window->page(PageId::Eq));
    const auto* delays = static_cast<DelayForm*>(tuner.window->page(PageId::Delay));
    QWidget* widget = tuner.window->findChild<QWidget*>(control);
    // The strips and rows count from zero: strip(15) is band 16 and row(1) is CH-2, as the
    // expected names show.
    if (control == QLatin1String("band"))
        widget = eq->strip(15)->gainBox();
    else if (control == QLatin1String("delay"))
        widget = delays->row(1)->millisecondsBox();
    else if (control == QLatin1String("preset field"))
        widget = tuner.window->findChild<ComBoxBtn*>(QStringLiteral("QCom_Sys_PG"))->lineEdit();
    // Every keyword and object name must lead to a widget before any switch of language.
    QVERIFY(widget);
    // Away first, so that the switch to Chinese is a change too.
    switchLanguage(code == Language::English ? Language::Japanese : Language::English);
    switchLanguage(code);
    QCOMPARE(accessibleName(widget), name);
    // The language is a single shared instance that outlives the fixture, so Chinese is restored
    // for the tests that follow.
    switchLanguage(Language::Chinese);
}

void TestAccessibleNames::namesFollowTheChannelShown_data()
{
    // The channel is zero-based: 6 selects CH-7 and 11 selects CH-12.
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addRow("band gain CH-7") << 6 << "band" << QStringLiteral("CH-7 波段5 增益");
    QTest::addRow("band Q CH-12") << 11 << "Q" << QStringLiteral("CH-12 波段5 Q值");
    QTest::addRow("high-pass CH-3") << 2 << "high-pass" << QStringLiteral("CH-3 高通滤波器频率");
    QTest::addRow("low-pass slope CH-4") << 3 << "low-pass" << QStringLiteral("CH-4 低通滤波器斜率");
    QTest::addRow("channel gain CH-9") << 8 << "gain" << QStringLiteral("CH-9 通道增益");
    QTest::addRow("curve CH-2") << 1 << "curve" << QStringLiteral("CH-2 均衡曲线");
}

void TestAccessibleNames::namesFollowTheChannelShown()
{
    QFETCH(int, channel);
    QFETCH(QString, control);
    QFETCH(QString, name);
    TunerFixture tuner;
    auto* eq = static_cast<EQForm*>(tuner.window->page(PageId::Eq));
    // strip(4) is the fifth band, which appears as 5 in the expected names. Every widget is looked
    // up once, while CH-1 is selected.
    const QHash<QString, QWidget*> controls = {
        {QStringLiteral("band"), eq->strip(4)->gainBox()},
        {QStringLiteral("Q"), eq->strip(4)->bandwidthBox()},
        {QStringLiteral("high-pass"), eq->highPassPanel()->findChild<QWidget*>(QStringLiteral("QSP_HiFreq"))},
        {QStringLiteral("low-pass"), eq->lowPassPanel()->findChild<QWidget*>(QStringLiteral("spinBox_oct"))},
        {QStringLiteral("gain"),
         eq->gainPhasePanel()->findChild<QWidget*>(QStringLiteral("spinBox_CH_Gain"))},
        {QStringLiteral("curve"), static_cast<QWidget*>(eq->curve())},
    };
    // An unknown keyword gives null from value() and fails on the next line.
    QWidget* widget = controls.value(control);
    QVERIFY(widget);
    // The name is read first with channel 0 selected. It must start with "CH-1 " and is kept to
    // compare after returning.
    const QString before = accessibleName(widget);
    QVERIFY(before.startsWith(QStringLiteral("CH-1 ")));
    // Changing the channel alone must rename the same widget, without any language event.
    tuner.window->selection().setCurrentChannel(channel);
    QCOMPARE(accessibleName(widget), name);
    // Back on channel 0 the name must match the first reading exactly.
    tuner.window->selection().setCurrentChannel(0);
    QCOMPARE(accessibleName(widget), before);
}

void TestAccessibleNames::slidersAndSwitchesReportTheirValue()
{
    TunerFixture tuner;
    auto* volume = tuner.window->findChild<PixmapSlider*>(QStringLiteral("QSlider_Gain"));
    QVERIFY(volume);
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(volume);
    QCOMPARE(slider->role(), QAccessible::Slider);
    QAccessibleValueInterface* value = slider->valueInterface();
    QVERIFY(value);
    // Setting one step below the maximum through the accessibility interface must move the widget
    // itself. The Value text must then report that raw number.
    value->setCurrentValue(value->maximumValue().toInt() - 1);
    QCOMPARE(volume->value(), volume->maximum() - 1);
    QCOMPARE(slider->text(QAccessible::Value), QString::number(volume->maximum() - 1));

    // The switch is exposed as a group of two radio-button children, indexed by the switch's
    // value.
    auto* mode = tuner.window->findChild<SwitchButton*>(QStringLiteral("widget_model_switch"));
    QVERIFY(mode);
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(mode);
    QCOMPARE(group->childCount(), 2);
    QAccessibleInterface* active = group->child(1);
    QCOMPARE(active->role(), QAccessible::RadioButton);
    QCOMPARE(active->text(QAccessible::Name), QStringLiteral("主动输入"));
    const int before = mode->value();
    // before is taken as 0 or 1. For example, value 0 picks child 1, which must be unchecked
    // before the press.
    QAccessibleInterface* other = group->child(1 - before);
    QVERIFY(!other->state().checked);
    other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press must move the switch itself and mark the pressed child checked. The group's Value
    // text must then read that segment's caption.
    QCOMPARE(mode->value(), 1 - before);
    QVERIFY(other->state().checked);
    QCOMPARE(group->text(QAccessible::Value), mode->segmentText(1 - before));
}

// The tuner is a window, not a dialog, and the temperature is a reading
// that says "--" until the first one, not a number box holding -1.
void TestAccessibleNames::windowAndReadingsAreWhatTheySeem()
{
    // The fixture is shown but never connected, so no temperature has been read yet.
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(tuner.window.get());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("VQD-R260"));

    auto* temperature = tuner.window->findChild<NumSpin*>(QStringLiteral("spinBox_temp"));
    QVERIFY(temperature);
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(temperature);
    // A box holding a reading is expected to be static text with no value interface, so a screen
    // reader cannot set it.
    QCOMPARE(reading->role(), QAccessible::StaticText);
    QVERIFY(!reading->valueInterface());
    QCOMPARE(reading->text(QAccessible::Value), QStringLiteral("--"));
}

void TestAccessibleNames::slidersReadWhatTheirBoxShows_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");
    // The positions are codes of the sliders' own: the level left after the
    // attenuation, the gain in dB above -60, the phase as 20 and a step for
    // each 2°, a filter type's place, the delay in samples at 48 kHz.
    QTest::addRow("main source attenuation") << "attenuation" << 70 << QStringLiteral("70%");
    // 57 is 3 steps below 60, so -3dB. The phase 56 is 36 steps above 20 at 2° each, so 72°. 240
    // samples at 48 kHz is 5 ms.
    QTest::addRow("channel gain") << "gain" << 57 << QStringLiteral("-3dB");
    QTest::addRow("phase") << "phase" << 56 << QStringLiteral("72°");
    QTest::addRow("high-pass filter type") << "filter type" << 2 << QStringLiteral("巴特沃斯");
    QTest::addRow("high-pass slope") << "slope" << 3 << QStringLiteral("-24dB/Oct");
    QTest::addRow("delay in samples") << "delay" << 240 << QStringLiteral("5.000 ms");
}

void TestAccessibleNames::slidersReadWhatTheirBoxShows()
{
    QFETCH(QString, slider);
    QFETCH(int, position);
    QFETCH(QString, shown);
    TunerFixture tuner;
    // The fixture is connected before the sliders are set.
    QVERIFY(tuner.connect());
    auto* home = static_cast<HomeForm*>(tuner.window->page(PageId::Home));
    auto* eq = static_cast<EQForm*>(tuner.window->page(PageId::Eq));
    auto* delays = static_cast<DelayForm*>(tuner.window->page(PageId::Delay));
    // Finds a PixmapSlider by object name under one panel. A missing name gives null, which the
    // check after the lookup catches.
    const auto in = [](QWidget* panel, const char* name) {
        return panel->findChild<PixmapSlider*>(QLatin1String(name));
    };
    const QHash<QString, PixmapSlider*> sliders = {
        {QStringLiteral("attenuation"), home->mainSourcePanel()->attenuationSlider()},
        {QStringLiteral("gain"), in(eq->gainPhasePanel(), "QSlider_CH_Gain")},
        {QStringLiteral("phase"), in(eq->gainPhasePanel(), "QSlider_Phase")},
        {QStringLiteral("filter type"), in(eq->highPassPanel(), "QSlider_type")},
        {QStringLiteral("slope"), in(eq->highPassPanel(), "QSlider_oct")},
        {QStringLiteral("delay"), in(delays->row(0), "QSlider_Delay")},
    };
    PixmapSlider* widget = sliders.value(slider);
    QVERIFY(widget);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    // The number stays the slider's own: that is what a screen reader sets.
    iface->valueInterface()->setCurrentValue(position);
    // The value reported back is the raw position, while the Value text is the formatted reading
    // that the slider's box shows.
    QCOMPARE(iface->valueInterface()->currentValue().toInt(), position);
    QCOMPARE(iface->text(QAccessible::Value), shown);
}

void TestAccessibleNames::deleteOnAPresetSlotAsksToDeleteIt()
{
    // The keyboard's way to what a right click on a slot does.
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    auto* home = static_cast<HomeForm*>(tuner.window->page(PageId::Home));
    PictureButton* slot = home->presetPanel()->slotButton(2);
    // The slot gets the focus as if reached by Tab, so the key goes to it as a keyboard user's
    // would.
    slot->setFocus(Qt::TabFocusReason);
    // Cancel is queued so the question is answered and the slot is not deleted.
    QMsgBox::setNextAnswer(QMsgBox::Cancel);
    const int shown = QMsgBox::shownCount();
    QTest::keyClick(slot, Qt::Key_Delete);
    // The count before and after proves exactly one message box opened for the key.
    QCOMPARE(QMsgBox::shownCount(), shown + 1);
    QVERIFY(QMsgBox::lastShown().text.contains(QStringLiteral("预置2")));
    // No answer left pending shows that this message box took the queued Cancel.
    QCOMPARE(QMsgBox::pendingAnswers(), 0);
}

void TestAccessibleNames::backtabReachesEveryControl_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("names");
    // Controls of the title area and navigation bar, expected on every page. Each row adds a
    // sample of its page's own; the test checks these are reached, not that nothing else is.
    const QStringList title = {
        QStringLiteral("文件菜单"), QStringLiteral("选项菜单"),   QStringLiteral("数据加密"),
        QStringLiteral("调音A"),    QStringLiteral("最小化窗口"), QStringLiteral("USB连接"),
        QStringLiteral("EQ页面"),   QStringLiteral("总音量静音"), QStringLiteral("总音量 滑块")};
    QTest::addRow("home") << int(PageId::Home)
                          << title + QStringList{QStringLiteral("主音源：蓝牙"), QStringLiteral("系统预设"),
                                                 QStringLiteral("调用或保存预置"), QStringLiteral("预置位6")};
    QTest::addRow("eq") << int(PageId::Eq)
                        << title +
                               QStringList{
                                   QStringLiteral("CH-1 静音"),           QStringLiteral("CH-12 扬声器类型"),
                                   QStringLiteral("CH-1 波段31 直通"),    QStringLiteral("左右联调"),
                                   QStringLiteral("CH-1 高通滤波器关闭"), QStringLiteral("CH-1 反相"),
                                   QStringLiteral("显示CH-5曲线"),        QStringLiteral("CH-1 相位 滑块")};
    QTest::addRow("delay") << int(PageId::Delay)
                           << title + QStringList{QStringLiteral("CH-12 延时 滑块"),
                                                  QStringLiteral("CH-3 不加入延时群组")};
    QTest::addRow("mixer") << int(PageId::Mixer) << title + QStringList{QStringLiteral("合频输入模式")};
}

void TestAccessibleNames::backtabReachesEveryControl()
{
    // Tab picks the next output in the main window, so Shift+Tab is the
    // keyboard's way round the window.
    QFETCH(int, page);
    QFETCH(QStringList, names);
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    tuner.window->showPage(PageId(page));
    // The walk starts and ends at the master volume box. The box is taken from the main gain area
    // so the same widget serves every page.
    QWidget* start = tuner.window->mainGain()->findChild<QWidget*>(QStringLiteral("QSpin_MainGain"));
    start->setFocus(Qt::TabFocusReason);
    QVERIFY(start->hasFocus());
    QSet<QString> reached;
    // The mixer alone has four stops in each of its 192 cells.
    for (int i = 0; i < 5000; ++i) {
        // Each press goes to whichever widget holds the focus now, so the walk follows the real
        // focus chain.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QWidget* focus = QApplication::focusWidget();
        if (focus == start)
            break;
        // Qt on Linux reports a combo box's current text as its name; the name set is the widget's.
        reached.insert(focus->accessibleName().isEmpty() ? accessibleName(focus) : focus->accessibleName());
    }
    // Leaving the loop by the bound, not by reaching the start, fails here.
    QCOMPARE(QApplication::focusWidget(), start);
    for (const QString& name : names)
        QVERIFY2(reached.contains(name), qPrintable(name));
}

void TestAccessibleNames::terseCaptionsHaveTips_data()
{
    QTest::addColumn<QString>("control");
    // Several of these object names are shared by many widgets, such as one per band.
    QTest::addRow("left/right link") << "QBtn_RL_Link";
    QTest::addRow("lock output map") << "QBtn_CHLock";
    QTest::addRow("reset output map") << "QB_Reset_map";
    QTest::addRow("reset EQ") << "QBtn_EQ_Reset";
    QTest::addRow("bypass all EQ") << "QBtn_EQ_Bypass";
    QTest::addRow("room EQ menu") << "QB_RoomEQ";
    QTest::addRow("band frequencies") << "QSpin_Freq";
    QTest::addRow("band Qs") << "QSpin_EQBW";
    QTest::addRow("band gains") << "QSpin_EQDB";
    QTest::addRow("band bypasses") << "QB_ByPass";
}

// Each of them (all 31 of a band's boxes) says what it does in every
// language, and the tip changes with the language as the caption does.
void TestAccessibleNames::terseCaptionsHaveTips()
{
    QFETCH(QString, control);
    TunerFixture tuner;
    // findChildren with a name returns every widget of the EQ page sharing that object name, and
    // each one is checked.
    const QList<QWidget*> widgets = tuner.window->page(PageId::Eq)->findChildren<QWidget*>(control);
    QVERIFY(!widgets.isEmpty());
    QSet<QString> tips;
    // Each language is switched in turn, and every widget must have a tooltip in each. The loop
    // ends in Chinese, the baseline.
    for (const int code : {Language::English, Language::Japanese, Language::Chinese}) {
        switchLanguage(code);
        for (QWidget* w : widgets)
            QVERIFY2(!w->toolTip().isEmpty(), qPrintable(describe(w)));
        tips.insert(widgets.first()->toolTip());
    }
    // Three distinct tips, one taken from the first widget per language, show that the tip changed
    // with every switch.
    QCOMPARE(tips.size(), 3);
}

// Builds the application object and runs the private slots in order, each _data table feeding its
// test.
QTEST_MAIN(TestAccessibleNames)
#include "test_accessiblenames.moc"
