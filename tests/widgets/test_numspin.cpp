/*
 * Checks NumSpin, a spin box that stores an integer code for each value kind and shows that code
 * converted into a unit, together with the accessibility layer installed in initTestCase.
 * FakeEnvironment implements NumSpinEnvironment with plain fields for the EQ gain step and the
 * connection state, and it counts factory resets. Data-driven tests trace codes to shown text and
 * back: typed text is applied only when focus leaves, stepping follows rules for each kind, and an
 * out-of-range value raises a data-error QMsgBox whose answer is queued beforehand with
 * setNextAnswer. Screen readers get the shown number in its unit, or static text for read-only
 * readings.
 */
#include "AccessibleControls.h"
#include "NumSpin.h"
#include "NumSpinEnvironment.h"
#include "QMsgBox.h"

#include <QAccessible>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace vqd;

namespace {
// Here step answers eqGainStep and connected answers isConnected, while resets counts calls to
// requestFactoryReset.
struct FakeEnvironment : NumSpinEnvironment
{
    int step = 1;
    bool connected = false;
    int resets = 0;
    int eqGainStep() const override { return step; }
    bool isConnected() const override { return connected; }
    void requestFactoryReset() override { ++resets; }
};
} // namespace

class TestNumSpin : public QObject
{
    Q_OBJECT
private slots:
    // Installed once for the whole run, before any box is asked for its accessible interface.
    void initTestCase() { installAccessibleControls(); }
    // Empties any answers that an outOfRangeReport row left queued.
    void cleanup() { QMsgBox::clearNextAnswers(); }

    // A screen reader hears, and sets, the number the box shows, in its unit:
    // not the stored code behind it.
    void accessibleValue_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("shown");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("set");     // what the screen reader sets
        QTest::addColumn<int>("codeAfter");  // the code it lands on
        // Attenuation is shown as 100 minus the code: code 42 reads 58, and setting 70 stores 30.
        QTest::addRow("attenuation, backwards") << 9 << 42 << 58.0 << 0.0 << 100.0 << 70.0 << 30;
        // Channel gain and EQ gain both use 10 codes per dB around 600: code 565 is −3.5 dB, and
        // 2.0 dB is code 620.
        QTest::addRow("channel gain in dB") << 3 << 600 << 0.0 << -60.0 << 6.0 << -3.5 << 565;
        QTest::addRow("eq gain in dB") << 2 << 565 << -3.5 << -12.0 << 12.0 << 2.0 << 620;
        // Phase uses half a code per degree, counted from 20: code 65 is 90°, and 180° is code
        // 110.
        QTest::addRow("phase in degrees") << 13 << 65 << 90.0 << 0.0 << 360.0 << 180.0 << 110;
        // Delay uses 48 codes per millisecond: code 48 is 1 ms, and 2.5 ms is code 120.
        QTest::addRow("delay in ms") << 4 << 48 << 1.0 << 0.0 << 20.0 << 2.5 << 120;
    }
    void accessibleValue()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(double, shown);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, set);
        QFETCH(int, codeAfter);
        NumSpin box;
        box.setKind(kind);
        box.setValue(code);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&box);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::SpinBox);
        QAccessibleValueInterface* value = a->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toDouble(), shown);
        // The Value text must match what the box displays, unit included.
        QCOMPARE(a->text(QAccessible::Value), box.text());
        QCOMPARE(value->minimumValue().toDouble(), minimum);
        QCOMPARE(value->maximumValue().toDouble(), maximum);
        // spinValue_Changed is overloaded, so the single-int form is picked explicitly.
        QSignalSpy changed(&box, qOverload<int>(&NumSpin::spinValue_Changed));
        value->setCurrentValue(set);
        QCOMPARE(box.value(), codeAfter);
        // Setting the value through the interface emits exactly one change.
        QCOMPARE(changed.count(), 1);
        // Reading the value back gives the number that was set, so the conversion to a code and
        // back loses nothing.
        QCOMPARE(value->currentValue().toDouble(), set);
    }

    // The temperature is a reading: a dash until the first one, and nothing to set.
    void readingIsNotAControl()
    {
        NumSpin box;
        box.setKind(18);
        box.setRange(-1, 150);
        // Because −1 is the range minimum, the box shows the special value text "--" there instead
        // of a number.
        box.setSpecialValueText(QStringLiteral("--"));
        box.setValue(-1);
        box.setReadOnly(true);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&box);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::StaticText);
        QVERIFY(!a->valueInterface());
        QCOMPARE(a->text(QAccessible::Value), QStringLiteral("--"));
        box.setValue(41);
        QCOMPARE(a->text(QAccessible::Value), QStringLiteral("41°C"));
    }

    void shows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addRow("eq gain 0 dB") << 2 << 600 << "0.0";
        QTest::addRow("eq gain cut") << 2 << 565 << "-3.5";
        // Channel gain shows whole dB with its unit, while EQ gain shows one decimal and no unit.
        QTest::addRow("channel gain 0 dB") << 3 << 600 << "0dB";
        QTest::addRow("channel gain floor") << 3 << 0 << "-60dB";
        QTest::addRow("bandwidth as Q") << 0 << 133 << "1.007";
        QTest::addRow("crossover") << 7 << 120 << "120Hz";
        QTest::addRow("delay ms at the maximum") << 4 << 960 << "20.000";
        // Code 0 of the inverted percentage reads 100%.
        QTest::addRow("inverted percentage") << 9 << 0 << "100%";
        QTest::addRow("phase") << 13 << 65 << "90°";
        QTest::addRow("slope") << 19 << 3 << "-24dB/Oct";
        // Slope code 8 shows a caption and raises no data-error box.
        QTest::addRow("slope off is no data error") << 19 << 8 << "关闭";
        QTest::addRow("temperature") << 18 << 41 << "41°C";
    }
    void shows()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QString, text);
        // Comparing shownCount before and after proves that none of these codes raised a
        // data-error box.
        const int shownBefore = QMsgBox::shownCount();
        NumSpin box;
        box.setKind(kind);
        box.setValue(code);
        QCOMPARE(box.value(), code);
        QCOMPARE(box.text(), text);
        QCOMPARE(QMsgBox::shownCount(), shownBefore);
    }

    void typing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");
        QTest::addRow("eq gain") << 2 << 600 << "-3.5" << 565;
        // −12.5 dB lands on 600 − 125 = 475.
        QTest::addRow("channel gain") << 3 << 600 << "-12.5" << 475;
        QTest::addRow("typed Q") << 0 << 0 << "1.0" << 134;
        // 5 ms gives 5 × 48 = 240, and 25 ms is above the 20 ms maximum, so it clamps to 960.
        QTest::addRow("delay ms") << 4 << 0 << "5" << 240;
        QTest::addRow("delay above 20 ms") << 4 << 0 << "25" << 960;
        QTest::addRow("frequency above range is clamped") << 1 << 1000 << "30000" << 20000;
        // An empty field reads as 0, which clamps up to the frequency minimum of 20.
        QTest::addRow("empty reads as zero, clamped") << 1 << 1000 << "" << 20;
    }
    void typing()
    {
        QFETCH(int, kind);
        QFETCH(int, start);
        QFETCH(QString, typed);
        QFETCH(int, code);
        QWidget window;
        auto* box = new NumSpin(&window);
        auto* other = new QLineEdit(&window);
        other->move(0, 40);
        box->setKind(kind);
        box->setValue(start);
        // The route should come back as the second argument of the two-int change signal.
        box->setRoute(7);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy changed(box, QOverload<int, int>::of(&NumSpin::spinValue_Changed));
        QSignalSpy focusOut(box, &NumSpin::spinFocusOut);
        box->setFocus();
        // Selecting all and pressing Backspace empties the editor, so the typed text replaces the
        // old value.
        box->findChild<QLineEdit*>()->selectAll();
        QTest::keyClick(box->findChild<QLineEdit*>(), Qt::Key_Backspace);
        QTest::keyClicks(box->findChild<QLineEdit*>(), typed);
        QCOMPARE(box->value(), start); // nothing is applied while typing
        // Moving focus away applies the typed text and emits spinFocusOut once.
        other->setFocus();
        QCOMPARE(box->value(), code);
        QCOMPARE(focusOut.count(), 1);
        // The change signal is checked only when the code moves.
        if (code != start) {
            QCOMPARE(changed.count(), 1);
            QCOMPARE(changed.at(0).at(0).toInt(), code);
            QCOMPARE(changed.at(0).at(1).toInt(), 7);
        }
    }

    void arrowStepsFromTypedText()
    {
        QWidget window;
        auto* box = new NumSpin(&window);
        box->setKind(ValueKind::MasterVolume);
        box->setValue(3);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        auto* edit = box->findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClicks(edit, "20");
        // Up steps from the typed 20, not from the stored 3, so the value becomes 21.
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(box->value(), 21);
    }

    void lettersAreRefused()
    {
        NumSpin box;
        box.setKind(1);
        QString text = "12a";
        int pos = 3;
        // A letter makes the text Invalid, while a sign and a decimal point are accepted.
        QCOMPARE(box.validate(text, pos), QValidator::Invalid);
        text = "-12.5";
        QCOMPARE(box.validate(text, pos), QValidator::Acceptable);
    }

    void stepping_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("gainStep");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("code");
        // With a step of 5, EQ gain goes up from 603 to 605, the next multiple of 5, rather than
        // to 608.
        QTest::addRow("eq gain on step 5") << 2 << 5 << 603 << 1 << 605;
        QTest::addRow("eq gain on step 10, down") << 2 << 10 << 600 << -1 << 590;
        // One step of channel gain is 1 dB, which is 10 codes.
        QTest::addRow("channel gain by 1 dB") << 3 << 1 << 600 << 1 << 610;
        // Crossover moves by 1 up to 50 and through a table above it, so 120 goes up to 125.
        QTest::addRow("crossover by ones below 50") << 7 << 1 << 49 << 2 << 51;
        QTest::addRow("crossover by table above 50") << 7 << 1 << 120 << 1 << 125;
        QTest::addRow("inverted percentage goes the other way") << 9 << 1 << 10 << 1 << 9;
        // Master volume tops out at 35, so stepping up from there changes nothing and emits
        // nothing.
        QTest::addRow("clamped at the top") << 8 << 1 << 35 << 1 << 35;
    }
    void stepping()
    {
        QFETCH(int, kind);
        QFETCH(int, gainStep);
        QFETCH(int, start);
        QFETCH(int, steps);
        QFETCH(int, code);
        FakeEnvironment environment;
        environment.step = gainStep;
        NumSpin box;
        box.setEnvironment(&environment);
        box.setKind(kind);
        box.setValue(start);
        QSignalSpy changed(&box, QOverload<int>::of(&NumSpin::spinValue_Changed));
        box.stepBy(steps);
        QCOMPARE(box.value(), code);
        // A change signal comes only when the code actually moves.
        QCOMPARE(changed.count(), code == start ? 0 : 1);
    }

    void outOfRangeReport_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("resets");
        QTest::addRow("ignore") << int(QMsgBox::Skip) << true << 0;
        QTest::addRow("restore while connected") << int(QMsgBox::Next) << true << 1;
        // A restore answer asks for a reset only while the device is connected.
        QTest::addRow("restore while not connected") << int(QMsgBox::Next) << false << 0;
    }
    void outOfRangeReport()
    {
        QFETCH(int, answer);
        QFETCH(bool, connected);
        QFETCH(int, resets);
        FakeEnvironment environment;
        environment.connected = connected;
        NumSpin box;
        box.setEnvironment(&environment);
        box.setKind(8); // master volume 0..35
        // The answer is queued before setValue, because the box is raised inside setValue, as
        // pendingAnswers dropping to 0 shows.
        QMsgBox::setNextAnswer(answer);
        box.setValue(40);
        QCOMPARE(QMsgBox::pendingAnswers(), 0);
        const auto shown = QMsgBox::lastShown();
        QCOMPARE(shown.text, QStringLiteral("检测到数据错误！"));
        // The informative text names the setting and the raw value of 40 that was out of range.
        QCOMPARE(shown.informativeText, QStringLiteral("主音量Pos数据错误：40"));
        // Layout 4 has two buttons, answered in these rows as Skip to ignore and Next to restore.
        QCOMPARE(shown.layout, 4);
        QCOMPARE(environment.resets, resets);
        QCOMPARE(box.value(), 35); // taken clamped in every case
    }

    void wheelNeedsFocus()
    {
        QWidget window;
        auto* box = new NumSpin(&window);
        auto* other = new QLineEdit(&window);
        other->move(0, 40);
        box->setKind(8);
        box->setValue(10);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        // One upward wheel notch (angle delta 120) at a point inside the box.
        QWheelEvent up(QPointF(5, 5), QPointF(box->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(box, &up);
        // Without focus the wheel changes nothing; with focus one notch adds one step.
        QCOMPARE(box->value(), 10);
        box->setFocus();
        QCoreApplication::sendEvent(box, &up);
        QCOMPARE(box->value(), 11);
    }

    // A box given the focus by the window (Enter moves on to the next box) or
    // by a key takes what is typed in place of its value, as after Tab; the
    // caret is never left before the first digit of a centred box.
    void keyboardFocusSelectsTheValue_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("selected");
        QTest::addRow("from the program") << int(Qt::OtherFocusReason) << true;
        QTest::addRow("Tab") << int(Qt::TabFocusReason) << true;
        QTest::addRow("shortcut") << int(Qt::ShortcutFocusReason) << true;
        QTest::addRow("mouse") << int(Qt::MouseFocusReason) << false;
    }
    void keyboardFocusSelectsTheValue()
    {
        QFETCH(int, reason);
        QFETCH(bool, selected);
        QWidget window;
        auto* other = new QLineEdit(&window);
        auto* box = new NumSpin(&window);
        box->move(0, 40);
        box->setKind(3);
        box->setValue(600);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus starts on the other widget, so the box then gains focus freshly, with the reason
        // under test.
        other->setFocus();
        box->setFocus(Qt::FocusReason(reason));
        // Keyboard and program focus select all of the shown "0dB", while mouse focus selects none
        // of it.
        QCOMPARE(box->findChild<QLineEdit*>()->selectedText() == "0dB", selected);
        if (!selected)
            return;
        // Typing −6 replaces the selection, and Return applies it as 600 − 60 = 540.
        QTest::keyClicks(box, "-6");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->value(), 540);
    }

    void clickCarriesTheRoute()
    {
        NumSpin box;
        box.setRoute(3);
        QSignalSpy clicked(&box, QOverload<int>::of(&NumSpin::spinClicked));
        // The click goes to the inner line edit, and the signal carries the route set above.
        QTest::mouseClick(box.findChild<QLineEdit*>(), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 3);
    }
};

QTEST_MAIN(TestNumSpin)
#include "test_numspin.moc"
