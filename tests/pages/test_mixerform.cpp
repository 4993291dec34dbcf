// The Mixer page driven through its cells and the input-mode switch on a
// page context with a simulated processor.
#include "CustomButton.h"
#include "ManualClock.h"
#include "MixControl.h"
#include "MixRouteWidget.h"
#include "MixerForm.h"
#include "PanelDriver.h"
#include "PixmapSlider.h"
#include "SwitchButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>

using namespace vqd;
using namespace paneltest;

namespace {

// Drags the thumb from where it is to where `value` sits, with real mouse events.
void dragThumb(PixmapSlider* slider, int value)
{
    // Every event is placed at the slider's mid-height, with x taken from thumbCentre. The press
    // lands on the thumb where it sits now, the move carries the left button as held, and the
    // release ends with no buttons held.
    const auto send = [slider](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(x, slider->height() / 2), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(slider, &event);
    };
    send(QEvent::MouseButtonPress, slider->thumbCentre(slider->value()), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, slider->thumbCentre(value), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, slider->thumbCentre(value), Qt::LeftButton, Qt::NoButton);
}

// The pointer comes over a cell: its step buttons and slider come up.
void hover(MixControl* cell)
{
    // The enter event is placed at local point (1,1), with the matching global point. The check at
    // the end makes the hover a precondition for whatever the caller does next.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), cell->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(cell, &enter);
    QVERIFY(cell->toolsShown());
}

void leave(MixControl* cell)
{
    // What Qt keeps for the pointer's place, as a real leave would.
    cell->setAttribute(Qt::WA_UnderMouse, false);
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(cell, &event);
}

// Reads one output's sixteen input levels straight from the image, bypassing the page.
QList<int> levels(const ParameterImage& image, int output)
{
    QList<int> l;
    for (int i = 0; i < 16; ++i)
        l.append(image.output(output).mixerLevel(i));
    return l;
}

// What output `output`'s column shows: box and slider agree, or -1.
QList<int> shown(const MixerForm& page, int output)
{
    QList<int> l;
    for (int i = 0; i < 16; ++i) {
        MixControl* cell = page.cell(output, i);
        // A -1 marks a box and slider that disagree. Comparing this list with levels() therefore
        // also catches a cell whose two controls have drifted apart.
        l.append(cell->box()->value() == cell->slider()->value() ? cell->box()->value() : -1);
    }
    return l;
}

// The working system record and group 0, to see that nothing changed.
QByteArray snapshot(const ParameterImage& image)
{
    // The lock is held while the raw bytes are copied. The result is the system record followed by
    // group 0 in one array.
    const ImageLock lock(image);
    return QByteArray(reinterpret_cast<const char*>(image.systemBytes(lock)), layout::SystemSize) +
           QByteArray(reinterpret_cast<const char*>(image.groupBytes(lock, 0)), layout::GroupSize);
}

QList<int> allAt(int level)
{
    return QVector<int>(16, level).toList();
}

// For example, {0, 8, 12, 14} gives 100 at those four indices and 0 at the other twelve.
QList<int> fedAt100(const QList<int>& inputs)
{
    QList<int> l;
    for (int i = 0; i < 16; ++i)
        l.append(inputs.contains(i) ? 100 : 0);
    return l;
}

void clickSegment(SwitchButton* sw, int segment)
{
    // Segment 0 is clicked at a quarter of the width. Any other segment number is clicked at three
    // quarters.
    const int x = segment == 0 ? sw->width() / 4 : sw->width() * 3 / 4;
    QTest::mouseClick(sw, Qt::LeftButton, {}, QPoint(x, sw->height() / 2));
}

const QList<int> Even{0, 2, 4, 6, 8, 10, 12, 14};
const QList<int> Odd{1, 3, 5, 7, 9, 11, 13, 15};
const QList<int> All{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The four ways the data-driven tests change a cell's level.
enum class Edit
{
    Typed,
    Slid,
    Add,
    Redu
};

} // namespace

// Needed so that QTest::addColumn<Edit> and QFETCH can carry Edit values through QVariant.
Q_DECLARE_METATYPE(Edit)

class TestMixerForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Same redirection as the crossover tests: settings written by the page go to the
        // temporary directory.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }

    void levelEditKeepsTheCellInStep_data();
    void levelEditKeepsTheCellInStep();
    void levelEditSendsThatOutputsRecordOnly_data();
    void levelEditSendsThatOutputsRecordOnly();
    void inputModeRebuildsTheRouting_data();
    void inputModeRebuildsTheRouting();
    void factoryRolesInActiveMode();
    void selectedSegmentClickedAgainChangesNothing();
    void lockedDataShowsZero();
    void refreshCapsTheLevel();
    void clickedBoxHighlightsItsCell();
    void toolsComeUpUnderThePointer();
    void inputNamesFollowTheLanguage();

private:
    QTemporaryDir m_settings;
};

void TestMixerForm::levelEditKeepsTheCellInStep_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("level");

    QTest::addRow("typed") << Edit::Typed << 100 << 42;
    // The Typed case with level 100 types 140, so this row checks that 140 is brought down to 100.
    // Traced for the step rows: 99 plus one gives 100, 100 stays, 1 minus one gives 0, and 0
    // stays.
    QTest::addRow("typed over the top is clamped") << Edit::Typed << 10 << 100;
    QTest::addRow("slider dragged") << Edit::Slid << 0 << 50;
    QTest::addRow("plus held for one step") << Edit::Add << 99 << 100;
    QTest::addRow("plus at the top stays") << Edit::Add << 100 << 100;
    QTest::addRow("minus held for one step") << Edit::Redu << 1 << 0;
    QTest::addRow("minus at the bottom stays") << Edit::Redu << 0 << 0;
}

void TestMixerForm::levelEditKeepsTheCellInStep()
{
    QFETCH(Edit, edit);
    QFETCH(int, start);
    QFETCH(int, level);
    PageFixture f;
    // Set before the page is built, so the cell shows `start` from construction.
    f.image.output(7).setMixerLevel(10, start);
    MixerForm page(f.context);
    MixControl* cell = page.cell(7, 10);
    QCOMPARE(cell->box()->value(), start);
    const QList<int> before = levels(f.image, 7);

    ManualClock clock;
    switch (edit) {
    case Edit::Typed:
        typeInto(cell->box(), level == 100 ? QStringLiteral("140") : QString::number(level));
        break;
    case Edit::Slid:
        // The slider and step buttons show only while the pointer is over the cell, so hover comes
        // first.
        hover(cell);
        dragThumb(cell->slider(), level);
        break;
    case Edit::Add:
    case Edit::Redu: {
        hover(cell);
        CustomButton* button = edit == Edit::Add ? cell->addButton() : cell->reduButton();
        button->setClock(clock);
        // Press, advance the injected clock by one firstClickMs, then release: exactly one step is
        // taken.
        QTest::mousePress(button, Qt::LeftButton);
        clock.advance(CustomButton::firstClickMs);
        QTest::mouseRelease(button, Qt::LeftButton);
        break;
    }
    }
    QCOMPARE(f.image.output(7).mixerLevel(10), level);
    QCOMPARE(cell->box()->value(), level);
    QCOMPARE(cell->slider()->value(), level);
    // The whole column is compared, so an edit that spills into another input fails.
    QList<int> expected = before;
    expected[10] = level;
    QCOMPARE(levels(f.image, 7), expected);
}

void TestMixerForm::levelEditSendsThatOutputsRecordOnly_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("record");

    // Outputs and inputs are zero-based while the row names count from one. Inputs 2 and 7 go in
    // record 33, and inputs 8 and 15 in record 34.
    QTest::addRow("high level 3 into output 1, typed") << Edit::Typed << 0 << 2 << 33;
    QTest::addRow("high level 8 into output 6, slid") << Edit::Slid << 5 << 7 << 33;
    QTest::addRow("low level 1 into output 12, plus") << Edit::Add << 11 << 8 << 34;
    QTest::addRow("Bluetooth right into output 9, minus") << Edit::Redu << 8 << 15 << 34;
}

void TestMixerForm::levelEditSendsThatOutputsRecordOnly()
{
    QFETCH(Edit, edit);
    QFETCH(int, output);
    QFETCH(int, input);
    QFETCH(int, record);
    PageFixture f;
    QVERIFY(f.connect());
    // Starting at 60: three plus steps give 63, three minus steps give 57, and a slide toward 80
    // must end above 60.
    f.image.output(output).setMixerLevel(input, 60);
    MixerForm page(f.context);
    SimProcessor& processor = f.transport.processor();
    QVERIFY(waitSent(processor));
    processor.clearLog();
    const QByteArray before = processorRecord(processor, output, record);

    MixControl* cell = page.cell(output, input);
    ManualClock clock;
    int level = 0;
    switch (edit) {
    case Edit::Typed:
        typeInto(cell->box(), QStringLiteral("35"));
        level = 35;
        break;
    case Edit::Slid:
        hover(cell);
        dragThumb(cell->slider(), 80);
        level = cell->slider()->value(); // as near to 80 as the short groove resolves
        QVERIFY(level > 60);
        break;
    case Edit::Add:
    case Edit::Redu: {
        hover(cell);
        CustomButton* button = edit == Edit::Add ? cell->addButton() : cell->reduButton();
        button->setClock(clock);
        QTest::mousePress(button, Qt::LeftButton);
        clock.advance(CustomButton::firstClickMs);
        clock.advance(2 * CustomButton::repeatMs); // held: two more steps
        QTest::mouseRelease(button, Qt::LeftButton);
        clock.advance(CustomButton::repeatMs); // released: no more
        level = edit == Edit::Add ? 63 : 57;
        break;
    }
    }
    QVERIFY(waitSent(processor));
    QByteArray written = before;
    // The expected record is the snapshot with one byte replaced, at position (MixerLevels +
    // input) mod 8.
    written[(out::MixerLevels + input) % 8] = char(level);
    const QVector<OutputWrite> writes = outputWrites(processor);
    // A held button takes three steps, and the link may send one before the
    // next is taken: one write, or one per step, all of that record, the last with the final level.
    const int mostWrites = edit == Edit::Add || edit == Edit::Redu ? 3 : 1;
    QVERIFY2(!writes.isEmpty() && writes.size() <= mostWrites, qPrintable(QString::number(writes.size())));
    for (const OutputWrite& w : writes)
        QVERIFY(w.channel == output && w.record == record);
    QCOMPARE(writes.last(), (OutputWrite{output, record, written}));
    // The simulated processor's own output block must hold the level at MixerLevels + input.
    QCOMPARE(quint8(processor.outputBlock(output)[out::MixerLevels + input]), quint8(level));
}

void TestMixerForm::inputModeRebuildsTheRouting_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("expected"); // output 3's levels afterwards

    QTest::addRow("front left tweeter, active: even inputs") << 1 << 1 << fedAt100(Even);
    QTest::addRow("front right woofer, active: odd inputs") << 9 << 1 << fedAt100(Odd);
    QTest::addRow("rear left, active: even inputs") << 13 << 1 << fedAt100(Even);
    QTest::addRow("subwoofer, active: all inputs") << 24 << 1 << fedAt100(All);
    QTest::addRow("front left tweeter, passive") << 1 << 0 << fedAt100({0, 8, 12, 14});
    QTest::addRow("front left full range, passive") << 6 << 0 << fedAt100({0, 8, 12, 14});
    QTest::addRow("front right tweeter, passive") << 7 << 0 << fedAt100({1, 9, 13, 15});
    QTest::addRow("no role, active: nothing") << 0 << 1 << fedAt100({});
    QTest::addRow("unknown role, active: left alone") << 40 << 1 << allAt(55);
    // Role 40 is outside the handled roles, so neither mode touches the 55s set below.
    QTest::addRow("unknown role, passive: left alone") << 40 << 0 << allAt(55);
}

void TestMixerForm::inputModeRebuildsTheRouting()
{
    QFETCH(int, role);
    QFETCH(int, mode);
    QFETCH(QList<int>, expected);
    PageFixture f;
    // The page starts in the other mode so that the click is a real change. All sixteen levels
    // start at 55, so untouched rows stay at allAt(55).
    f.image.system().setMixerInputMode(1 - mode);
    f.image.system().setRole(3, role);
    for (int i = 0; i < 16; ++i)
        f.image.output(3).setMixerLevel(i, 55);
    MixerForm page(f.context);
    QCOMPARE(page.modeSwitch()->value(), 1 - mode);

    clickSegment(page.modeSwitch(), mode);
    QCOMPARE(f.image.system().mixerInputMode(), mode);
    QCOMPARE(page.modeSwitch()->value(), mode);
    QCOMPARE(levels(f.image, 3), expected);
    // The cells must be rebuilt to match the image, not just the image itself.
    QCOMPARE(shown(page, 3), expected);
}

void TestMixerForm::factoryRolesInActiveMode()
{
    PageFixture f;
    MixerForm page(f.context);
    clickSegment(page.modeSwitch(), 1);
    // Roles 1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 22, 23: left and right
    // speakers in turn, then the two subwoofers.
    for (int c = 0; c < 10; ++c) {
        // Even-numbered outputs 0 to 8 take the even inputs, odd-numbered outputs 1 to 9 the odd
        // ones, and outputs 10 and 11 every input.
        const QList<int> expected = fedAt100(c % 2 == 0 ? Even : Odd);
        QCOMPARE(levels(f.image, c), expected);
        QCOMPARE(shown(page, c), expected);
    }
    QCOMPARE(levels(f.image, 10), fedAt100(All));
    QCOMPARE(levels(f.image, 11), fedAt100(All));

    clickSegment(page.modeSwitch(), 0);
    // Back in passive mode, the even-numbered outputs 0, 2 and 4 all show inputs 0, 8, 12 and 14
    // at 100.
    for (int c : {0, 2, 4})
        QCOMPARE(shown(page, c), fedAt100({0, 8, 12, 14}));
}

void TestMixerForm::selectedSegmentClickedAgainChangesNothing()
{
    PageFixture f;
    for (int c = 0; c < 12; ++c)
        for (int i = 0; i < 16; ++i)
            f.image.output(c).setMixerLevel(i, (c + i) % 101);
    const QByteArray before = snapshot(f.image);
    MixerForm page(f.context);
    // The page is expected to start in mode 0, so this re-selects the segment already chosen. The
    // image bytes must stay exactly the same.
    clickSegment(page.modeSwitch(), 0);
    QCOMPARE(page.modeSwitch()->value(), 0);
    QCOMPARE(snapshot(f.image), before);
}

void TestMixerForm::lockedDataShowsZero()
{
    PageFixture f;
    for (int c = 0; c < 12; ++c)
        for (int i = 0; i < 16; ++i)
            f.image.output(c).setMixerLevel(i, 1 + (c * 16 + i) % 100);
    MixerForm page(f.context);
    f.image.output(5).setLockMarker(true);
    // Locking output 5 alone blanks all twelve columns.
    f.dataLock.refreshFromImage();
    for (int c = 0; c < 12; ++c)
        QCOMPARE(shown(page, c), allAt(0));

    f.image.output(5).setLockMarker(false);
    f.dataLock.refreshFromImage();
    for (int c = 0; c < 12; ++c)
        QCOMPARE(shown(page, c), levels(f.image, c));
}

void TestMixerForm::refreshCapsTheLevel()
{
    PageFixture f;
    MixerForm page(f.context);
    // Written after the page is built and above the 100 maximum, so refresh has to read and cap
    // it.
    f.image.output(2).setMixerLevel(4, 230);
    page.refresh();
    QCOMPARE(page.cell(2, 4)->box()->value(), 100);
    QCOMPARE(page.cell(2, 4)->slider()->value(), 100);
    QCOMPARE(f.image.output(2).mixerLevel(4), 230); // shown capped, not rewritten
}

void TestMixerForm::clickedBoxHighlightsItsCell()
{
    PageFixture f;
    MixerForm page(f.context);
    page.show();
    // Clicks on the line edits need a shown, exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    MixControl* cell = page.cell(4, 9);
    QLineEdit* edit = cell->box()->findChild<QLineEdit*>();
    QTest::mouseClick(edit, Qt::LeftButton);
    QVERIFY(cell->isHighlighted());
    // Only the last clicked box's cell is highlighted. Clicking input 8 moves the highlight off
    // input 9.
    QVERIFY(!page.cell(4, 8)->isHighlighted());
    QTest::mouseClick(page.cell(4, 8)->box()->findChild<QLineEdit*>(), Qt::LeftButton);
    QVERIFY(!cell->isHighlighted());
    QVERIFY(page.cell(4, 8)->isHighlighted());
}

void TestMixerForm::toolsComeUpUnderThePointer()
{
    PageFixture f;
    MixerForm page(f.context);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QApplication::setActiveWindow(&page);
    // An active window is needed for the focus checks further down.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    MixControl* cell = page.cell(6, 3);
    const auto toolsVisible = [cell] {
        return cell->addButton()->isVisible() && cell->reduButton()->isVisible() &&
               cell->slider()->isVisible();
    };
    QVERIFY(!toolsVisible());
    hover(cell);
    QVERIFY(toolsVisible());
    QVERIFY(!page.cell(6, 4)->toolsShown());
    leave(cell);
    QVERIFY(!toolsVisible());

    // Held past the cell's edge, a step button stays until it is let go.
    ManualClock clock;
    hover(cell);
    // The clock is set after hover, once the step button is up.
    cell->addButton()->setClock(clock);
    QTest::mousePress(cell->addButton(), Qt::LeftButton);
    leave(cell);
    QVERIFY(toolsVisible());
    clock.advance(CustomButton::firstClickMs);
    QTest::mouseRelease(cell->addButton(), Qt::LeftButton);
    // QTRY_VERIFY lets the event loop run until the tools are hidden after the release.
    QTRY_VERIFY(!toolsVisible());
    // The button took one step, so the level is now 1.
    QCOMPARE(f.image.output(6).mixerLevel(3), 1);

    // A slider with the keyboard stays up for the arrow keys and the wheel.
    hover(cell);
    // Clicking the thumb's centre gives the slider focus without moving its value.
    QTest::mouseClick(cell->slider(), Qt::LeftButton, {}, cell->slider()->thumbRect().center());
    QVERIFY(cell->slider()->hasFocus());
    leave(cell);
    QVERIFY(toolsVisible());
    // A box reached from the keyboard brings up its text field for typing;
    // the others keep their boxes in the keyboard order without one.
    MixControl* first = page.cell(11, 15);
    QVERIFY(first->box()->isVisible());
    QVERIFY(!first->box()->findChild<QLineEdit*>()->isVisible());
    first->box()->setFocus();
    QTRY_VERIFY(!toolsVisible());
    QVERIFY(first->box()->findChild<QLineEdit*>()->isVisible());
    QVERIFY(first->toolsShown());
    // 192 boxes is 12 outputs times 16 inputs. Every cell keeps its box in the keyboard order.
    QCOMPARE(page.focusBoxes().size(), 192);
}

void TestMixerForm::inputNamesFollowTheLanguage()
{
    PageFixture f;
    MixerForm page(f.context);
    // Labels are checked at the first and last index of each input group, in the page's default
    // language.
    QCOMPARE(page.inputLabel(0)->text(), QStringLiteral("高电平1"));
    QCOMPARE(page.inputLabel(7)->text(), QStringLiteral("高电平8"));
    QCOMPARE(page.inputLabel(8)->text(), QStringLiteral("低电平1"));
    QCOMPARE(page.inputLabel(11)->text(), QStringLiteral("低电平4"));
    QCOMPARE(page.inputLabel(12)->text(), QStringLiteral("数字左"));
    QCOMPARE(page.inputLabel(15)->text(), QStringLiteral("蓝牙右"));
    // A cell's tooltip carries its input's name.
    QCOMPARE(page.cell(3, 13)->toolTip(), QStringLiteral("数字右"));
    // Route 11 is labelled counting from one, as CH-12.
    QCOMPARE(page.route(11)->findChild<QLabel*>()->text(), QStringLiteral("CH-12"));
}

QTEST_MAIN(TestMixerForm)
#include "test_mixerform.moc"
