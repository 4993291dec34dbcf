// A screen reader's toggle on a checkable button does what a click does: the
// page switches, the source is chosen, and the buttons show it. Qt's own
// toggle only flipped the check mark. The frames these actions send are in
// the window-to-wire table beside the clicks'.
#include "AudioSetDlg.h"
#include "EQForm.h"
#include "HomeForm.h"
#include "Language.h"
#include "QMsgBox.h"
#include "SourceButton.h"
#include "TunerFixture.h"

#include <QAccessible>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <functional>

using namespace tunertest;

namespace {

using Find = std::function<QAbstractButton*(TunerFixture&)>;
using Shown = std::function<void(TunerFixture&)>;

// Searches the whole window tree by object name and yields null when no QPushButton carries that
// name.
QPushButton* navButton(TunerFixture& tuner, const char* name)
{
    return tuner.window->findChild<QPushButton*>(QLatin1String(name));
}

// The Home page is cast to HomeForm unchecked. The tile is looked up by source code in the main
// source panel, so a code with no tile gives whatever button() returns for it.
SourceButton* mainSource(TunerFixture& tuner, int code)
{
    return static_cast<HomeForm*>(tuner.window->page(PageId::Home))->mainSourcePanel()->button(code);
}

// Only the button of the page shown is checked.
void verifyPageShown(TunerFixture& tuner, PageId page)
{
    // Both sides go through int, so a failure prints plain numbers rather than enum values.
    QCOMPARE(int(tuner.window->currentPage()), int(page));
    QVERIFY(tuner.window->page(page)->isVisible());
    // Position i in this array is taken as page i. The order must follow the numeric PageId
    // values: the Eq row expects index 1 to be the Eq button.
    const char* names[] = {"QBtn_home_gui", "QBtn_eq_gui", "QBtn_delay_gui", "QBtn_mixer_gui"};
    // Each of the four buttons must be checked exactly when its index is the shown page. The
    // message names the button that broke the rule.
    for (int i = 0; i < 4; ++i)
        QVERIFY2(navButton(tuner, names[i])->isChecked() == (i == int(page)), names[i]);
}

// Only the tile of the chosen main source is checked.
void verifyMainSource(TunerFixture& tuner, int chosen)
{
    // Only these two sources are checked. The chosen one must be checked and the other must not,
    // so a click that leaves both checked fails.
    for (int code : {SourcePanel::HighLevel, SourcePanel::Bluetooth})
        QVERIFY2(mainSource(tuner, code)->isChecked() == (code == chosen), qPrintable(QString::number(code)));
}

} // namespace

// These declarations let the std::function types serve as QTest data columns and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(Find)
Q_DECLARE_METATYPE(Shown)

class TestAccessibleActions : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all rows. A false return from setLanguage fails the whole case here, before
    // any row.
    void initTestCase()
    {
        isolateSettings();
        QVERIFY(Language::instance().setLanguage(Language::Chinese));
    }
    // Runs before every row. The EQ mode row queues a message-box answer inside its find, and
    // clearing here keeps a leftover answer from reaching the next row.
    void init() { QMsgBox::clearNextAnswers(); }

    void toggleDoesWhatAClickDoes_data();
    void toggleDoesWhatAClickDoes();
    void pressStillClicks();
};

// Each row gives the page to start from, how to reach the button, the accessible role it must
// report, and the check to run after the toggle.
void TestAccessibleActions::toggleDoesWhatAClickDoes_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<Find>("find");
    QTest::addColumn<int>("role");
    QTest::addColumn<Shown>("shown");

    // The navigation buttons and the source tiles are all expected to report the check-box role.
    const int check = QAccessible::CheckBox;
    QTest::addRow("EQ page button") << int(PageId::Home) << Find([](TunerFixture& t) {
        return navButton(t, "QBtn_eq_gui");
    }) << check << Shown([](TunerFixture& t) { verifyPageShown(t, PageId::Eq); });
    QTest::addRow("mixer page button from the EQ page")
        << int(PageId::Eq) << Find([](TunerFixture& t) { return navButton(t, "QBtn_mixer_gui"); }) << check
        << Shown([](TunerFixture& t) { verifyPageShown(t, PageId::Mixer); });
    // A click on the page shown keeps it, checked.
    QTest::addRow("button of the page shown")
        << int(PageId::Delay) << Find([](TunerFixture& t) { return navButton(t, "QBtn_delay_gui"); }) << check
        << Shown([](TunerFixture& t) { verifyPageShown(t, PageId::Delay); });
    QTest::addRow("main source tile")
        << int(PageId::Home) << Find([](TunerFixture& t) { return mainSource(t, SourcePanel::Bluetooth); })
        << check << Shown([](TunerFixture& t) { verifyMainSource(t, SourcePanel::Bluetooth); });
    // The source already chosen must stay chosen. A plain flip of the check mark would uncheck it,
    // so this row tells a click from a toggle.
    QTest::addRow("main source tile already chosen")
        << int(PageId::Home) << Find([](TunerFixture& t) { return mainSource(t, SourcePanel::HighLevel); })
        << check << Shown([](TunerFixture& t) { verifyMainSource(t, SourcePanel::HighLevel); });
    // The answer is queued before the button is returned, because the confirmation box opens
    // during doAction and must find it waiting.
    QTest::addRow("EQ mode radio button") << int(PageId::Eq) << Find([](TunerFixture& t) -> QAbstractButton* {
        QMsgBox::setNextAnswer(QMsgBox::Next);
        return t.window->page(PageId::Eq)->findChild<QRadioButton*>(QStringLiteral("QRB_GEQ"));
    }) << int(QAccessible::RadioButton) << Shown([](TunerFixture& t) {
        // The mode switch asks first; the answer was taken.
        QCOMPARE(QMsgBox::pendingAnswers(), 0);
        // After the switch, the PEQ radio button must be unchecked, which shows the other mode
        // took effect.
        QVERIFY(
            !t.window->page(PageId::Eq)->findChild<QRadioButton*>(QStringLiteral("QRB_PEQ"))->isChecked());
    });
}

// Every row builds a fresh fixture, shows and connects it, then moves to the start page. Rows
// therefore share no widget state.
void TestAccessibleActions::toggleDoesWhatAClickDoes()
{
    QFETCH(int, startPage);
    QFETCH(Find, find);
    QFETCH(int, role);
    QFETCH(Shown, shown);
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    QVERIFY(tuner.connect());
    tuner.window->showPage(PageId(startPage));
    QAbstractButton* button = find(tuner);
    QVERIFY(button);

    // The role is checked before the actions, so a button that Qt reports in another role fails at
    // this point.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    // The first action is the one a screen reader's "activate" invokes.
    QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::toggleAction());
    // The spy is attached before the action fires. wait() then runs the event loop until the click
    // arrives, which allows the click to be delivered later.
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(clicked.wait());
    // Exactly one click: a toggle that also fired a second click would show two here.
    QCOMPARE(clicked.count(), 1);
    shown(tuner);
    // A failed QCOMPARE or QVERIFY inside the lambda only leaves the lambda, so the test function
    // must check for the failure and stop itself.
    if (QTest::currentTestFailed())
        return;
    // The accessible checked state must agree with the widget after the click. A screen reader
    // reads the state from here.
    QCOMPARE(iface->state().checked, button->isChecked());
}

// Checks the opposite case. A button reporting the plain Button role keeps pressAction as its
// first action, and that press must still emit clicked.
void TestAccessibleActions::pressStillClicks()
{
    // A plain button keeps Qt's press, a click shown as one.
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    auto* button = tuner.window->findChild<QPushButton*>(QStringLiteral("btnMenu_Min"));
    QVERIFY(button);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(clicked.wait());
}

// Builds the application object and runs the private slots in order, each _data table feeding its
// test.
QTEST_MAIN(TestAccessibleActions)
#include "test_accessibleactions.moc"
