// The crossover panels of the EQ page, driven through their own boxes,
// sliders and buttons on a page context with a simulated processor.
#include "CrossoverMemory.h"
#include "CustomButton.h"
#include "HPFForm.h"
#include "ManualClock.h"
#include "PanelDriver.h"
#include "PictureButton.h"
#include "PixmapSlider.h"
#include "ValueScales.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace vqd;
using namespace paneltest;

namespace {

// A crossover panel on the shared channel 0 of a fixture, with its controls
// found by the names the EQ page's form gives them.
struct Panel
{
    // The lowPass flag switches the form to the low-pass row before the test touches it. Rows that
    // pass false drive the form exactly as constructed, which every test here treats as the
    // high-pass row.
    explicit Panel(PageFixture& f, bool lowPass = false) : form(f.context)
    {
        if (lowPass)
            form.setLowPass();
    }
    // findChild returns null when no child has the name, so every accessor below depends on the
    // object names the form assigns. The high-pass and low-pass panels are searched by the same
    // names.
    template <typename T> T* child(const char* name) { return form.findChild<T*>(QLatin1String(name)); }
    NumSpin* box() { return child<NumSpin>("QSP_HiFreq"); }
    PixmapSlider* slider() { return child<PixmapSlider>("QSlider_freq"); }
    PictureButton* onOff() { return child<PictureButton>("QB_HiFreq_switch"); }
    PictureButton* type() { return child<PictureButton>("QBtn_type"); }
    PixmapSlider* typeSlider() { return child<PixmapSlider>("QSlider_type"); }
    NumSpin* slopeBox() { return child<NumSpin>("spinBox_oct"); }
    PixmapSlider* slopeSlider() { return child<PixmapSlider>("QSlider_oct"); }

    // Built from the fixture's context, so the fixture must outlive the Panel. Each test declares
    // its PageFixture before its Panel, so the Panel is destroyed first.
    HPFForm form;
};

// Writes both frequencies straight into the image without going through any form. Tests call it
// before building the Panel, so the form shows these values from construction.
void setCrossover(ParameterImage& image, int channel, int highPass, int lowPass)
{
    image.output(channel).setHighPassFrequency(highPass);
    image.output(channel).setLowPassFrequency(lowPass);
}

} // namespace

class TestHPFForm : public QObject
{
    Q_OBJECT
private slots:
    // QSettings::setPath only affects QSettings objects created afterwards, so it runs before any
    // test builds a form. Whatever the forms store in user-scope native settings then goes to the
    // temporary directory.
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }

    void frequencyStopsAtTheOtherFilter_data();
    void frequencyStopsAtTheOtherFilter();
    void switchBringsBackThePreviousFrequency_data();
    void switchBringsBackThePreviousFrequency();
    void switchCannotTurnOnWithNothingRemembered();
    void stepButtonsMoveAlongTheSliderTable();
    void linkedOutputTakesTheSameFrequency();
    void typeButtonCyclesAndSlopeZeroHasNoType();
    void lockedDataShowsTheDefaults();
    void followsTheSharedChannel();
    void crossoverEditReachesTheProcessor();

private:
    // The directory and everything written under it are removed when the test object is destroyed.
    QTemporaryDir m_settings;
};

void TestHPFForm::frequencyStopsAtTheOtherFilter_data()
{
    QTest::addColumn<bool>("lowPass");
    QTest::addColumn<bool>("bySlider");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("expected");

    // The channel's high-pass is at 200 Hz and its low-pass at 5000 Hz.
    QTest::addRow("high-pass typed above the low-pass") << false << false << 8000 << 5000;
    // Traced for the high-pass rows: 8000 typed or slid against a 5000 low-pass lands on 5000,
    // while 4999 is below it and is kept. For the low-pass rows, 100 against a 200 high-pass is
    // raised to 200.
    QTest::addRow("high-pass slid above the low-pass") << false << true << 8000 << 5000;
    QTest::addRow("high-pass typed just below the low-pass") << false << false << 4999 << 4999;
    QTest::addRow("low-pass typed below the high-pass") << true << false << 100 << 200;
    QTest::addRow("low-pass slid below the high-pass") << true << true << 100 << 200;
}

void TestHPFForm::frequencyStopsAtTheOtherFilter()
{
    QFETCH(bool, lowPass);
    QFETCH(bool, bySlider);
    QFETCH(int, frequency);
    QFETCH(int, expected);
    PageFixture f;
    setCrossover(f.image, 0, 200, 5000);
    Panel panel(f, lowPass);
    // The spy is attached after the Panel is built, so building the form is not counted. Only the
    // edit is.
    QSignalSpy changed(&panel.form, &HPFForm::hlpChanged);

    if (bySlider)
        panel.slider()->setValue(scales::crossoverSliderIndex(frequency));
    else
        typeInto(panel.box(), QString::number(frequency));

    const OutputBlock block = f.image.output(0);
    QCOMPARE(lowPass ? block.lowPassFrequency() : block.highPassFrequency(), expected);
    // The filter the test did not edit must keep its starting value.
    QCOMPARE(lowPass ? block.highPassFrequency() : block.lowPassFrequency(), lowPass ? 200 : 5000);
    QCOMPARE(panel.box()->value(), expected);
    QCOMPARE(panel.slider()->value(), scales::crossoverSliderIndex(expected));
    const CrossoverMemory& memory = f.selection.crossoverMemory();
    // The memory stores the clamped value, not the requested one. For example, an 8000 Hz request
    // against a 5000 Hz low-pass is remembered as 5000.
    QCOMPARE(lowPass ? memory.lowPass(0) : memory.highPass(0), expected);
    // A clamped edit still emits exactly one change, and its argument names the row that was
    // edited.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), lowPass ? HPFForm::LowPassRow : HPFForm::HighPassRow);
}

void TestHPFForm::switchBringsBackThePreviousFrequency_data()
{
    QTest::addColumn<bool>("lowPass");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("otherWhileOff");
    QTest::addColumn<int>("expectedOn");

    // High-pass and low-pass start at 200 and 5000 Hz.
    QTest::addRow("high-pass back at its frequency") << false << 315 << 5000 << 315;
    // A frequency restored by the switch is bounded by the other filter's current value. Here 3000
    // was remembered, the low-pass moved to 2000 while the high-pass was off, so switching back on
    // gives 2000. In the last row, the low-pass remembered 1000 and the high-pass sits at 1600, so
    // the low-pass comes back at 1600.
    QTest::addRow("high-pass back no higher than the low-pass") << false << 3000 << 2000 << 2000;
    QTest::addRow("low-pass back at its frequency") << true << 4000 << 200 << 4000;
    QTest::addRow("low-pass back no lower than the high-pass") << true << 1000 << 1600 << 1600;
}

void TestHPFForm::switchBringsBackThePreviousFrequency()
{
    QFETCH(bool, lowPass);
    QFETCH(int, previous);
    QFETCH(int, otherWhileOff);
    QFETCH(int, expectedOn);
    PageFixture f;
    setCrossover(f.image, 0, 200, 5000);
    Panel panel(f, lowPass);
    // Typing first puts `previous` into the crossover memory, which the switch restores later.
    typeInto(panel.box(), QString::number(previous));
    // The switch is checked when the filter is off, so unchecked here means the filter is on.
    QVERIFY(!panel.onOff()->isChecked());
    const auto filter = [&] {
        const OutputBlock block = f.image.output(0);
        return lowPass ? block.lowPassFrequency() : block.highPassFrequency();
    };

    QSignalSpy changed(&panel.form, &HPFForm::hlpChanged);
    // Turning the filter off writes the off constant for its own kind into the image. The box and
    // slider follow that value, not the remembered one.
    QTest::mouseClick(panel.onOff(), Qt::LeftButton);
    const int off = lowPass ? CrossoverMemory::LowPassOff : CrossoverMemory::HighPassOff;
    QCOMPARE(filter(), off);
    QVERIFY(panel.onOff()->isChecked());
    QCOMPARE(panel.box()->value(), off);
    QCOMPARE(panel.slider()->value(), scales::crossoverSliderIndex(off));

    // The other filter is moved in the image, not through this panel. The bound applied on
    // switching back on must therefore come from the image as it is at that moment.
    if (lowPass)
        f.image.output(0).setHighPassFrequency(otherWhileOff);
    else
        f.image.output(0).setLowPassFrequency(otherWhileOff);
    QTest::mouseClick(panel.onOff(), Qt::LeftButton);
    QCOMPARE(filter(), expectedOn);
    QVERIFY(!panel.onOff()->isChecked());
    QCOMPARE(panel.box()->value(), expectedOn);
    // One change for switching off and one for switching on.
    QCOMPARE(changed.count(), 2);
    // The switch itself does not change what it brings back.
    const CrossoverMemory& memory = f.selection.crossoverMemory();
    // In the 3000/2000 row, the image now holds 2000 while the memory still reads 3000.
    QCOMPARE(lowPass ? memory.lowPass(0) : memory.highPass(0), previous);
}

void TestHPFForm::switchCannotTurnOnWithNothingRemembered()
{
    PageFixture f;
    setCrossover(f.image, 0, 20, 5000);
    Panel panel(f);
    panel.form.refresh(true); // remembers the 20 Hz of the switched-off filter
    // A 20 Hz high-pass shows as switched off.
    QVERIFY(panel.onOff()->isChecked());
    QSignalSpy changed(&panel.form, &HPFForm::hlpChanged);
    // With only the off value remembered, there is nothing to restore. The click leaves the switch
    // checked and the image at 20, and it emits no change.
    QTest::mouseClick(panel.onOff(), Qt::LeftButton);
    QVERIFY(panel.onOff()->isChecked());
    QCOMPARE(f.image.output(0).highPassFrequency(), 20);
    QCOMPARE(changed.count(), 0);
}

void TestHPFForm::stepButtonsMoveAlongTheSliderTable()
{
    PageFixture f;
    setCrossover(f.image, 0, 120, 20000); // between the slider's 100 and 125
    Panel panel(f);
    ManualClock clock;
    auto* add = panel.child<CustomButton>("QBtn_DelayAdd");
    auto* redu = panel.child<CustomButton>("QBtn_DelayRedu");
    add->setClock(clock);
    redu->setClock(clock);

    // Each click is followed by advancing the injected clock by firstClickMs before the image is
    // read. Any step the button times from that clock has come due by then.
    QTest::mouseClick(add, Qt::LeftButton);
    clock.advance(CustomButton::firstClickMs);
    // From 120, one plus gives 140 and two minuses then give 100. Steps follow the slider table's
    // entries, not a fixed number of hertz.
    QCOMPARE(f.image.output(0).highPassFrequency(), 140);
    QTest::mouseClick(redu, Qt::LeftButton);
    clock.advance(CustomButton::firstClickMs);
    QTest::mouseClick(redu, Qt::LeftButton);
    clock.advance(CustomButton::firstClickMs);
    QCOMPARE(f.image.output(0).highPassFrequency(), 100);
    QCOMPARE(panel.box()->value(), 100);

    // Held down, it keeps stepping, and stops at the end of the table.
    f.image.output(0).setHighPassFrequency(16000);
    // The image was written directly, so refresh is needed for the form and its controls to start
    // from 16000.
    panel.form.refresh(false);
    QTest::mousePress(add, Qt::LeftButton);
    clock.advance(CustomButton::firstClickMs);
    QCOMPARE(f.image.output(0).highPassFrequency(), 18000);
    // After the first step from 16000 to 18000, four repeat intervals would allow four more steps.
    // Only one step, to 20000, remains in the table, so the value must stop at the last slider
    // index.
    clock.advance(4 * CustomButton::repeatMs);
    QTest::mouseRelease(add, Qt::LeftButton);
    QCOMPARE(panel.slider()->value(), scales::CrossoverSliderCount - 1);
    QCOMPARE(f.image.output(0).highPassFrequency(), 20000);
}

void TestHPFForm::linkedOutputTakesTheSameFrequency()
{
    PageFixture f;
    setCrossover(f.image, 0, 200, 5000);
    setCrossover(f.image, 1, 300, 8000);
    setCrossover(f.image, 2, 100, 6000);
    // Links output 1 with output 0. Output 2 stays unlinked and acts as the control that must not
    // change.
    f.image.links().setGroup(1, 0);
    Panel panel(f, true);

    typeInto(panel.box(), QStringLiteral("3000"));
    QCOMPARE(f.image.output(0).lowPassFrequency(), 3000);
    QCOMPARE(f.image.output(1).lowPassFrequency(), 3000); // the value, not the difference
    QCOMPARE(f.image.output(2).lowPassFrequency(), 6000);
    QCOMPARE(f.selection.crossoverMemory().lowPass(1), 3000);

    // Switched off and on again, both come back to what they had.
    QTest::mouseClick(panel.onOff(), Qt::LeftButton);
    // The linked output is switched off with the panel's channel and also goes to 20000.
    QCOMPARE(f.image.output(1).lowPassFrequency(), 20000);
    QTest::mouseClick(panel.onOff(), Qt::LeftButton);
    QCOMPARE(f.image.output(1).lowPassFrequency(), 3000);

    QTest::mouseClick(panel.type(), Qt::LeftButton);
    QCOMPARE(f.image.output(1).lowPassType(), f.image.output(0).lowPassType());
    // The type click and the slope change both reach the linked output. Output 2 must still have
    // its default slope.
    panel.slopeSlider()->setValue(5);
    QCOMPARE(f.image.output(1).lowPassSlope(), 5);
    QCOMPARE(f.image.output(2).lowPassSlope(),
             f.image.output(2, ParameterImage::Copy::Default).lowPassSlope());
}

void TestHPFForm::typeButtonCyclesAndSlopeZeroHasNoType()
{
    PageFixture f;
    f.image.output(0).setHighPassType(0);
    f.image.output(0).setHighPassSlope(3);
    Panel panel(f);
    QSignalSpy changed(&panel.form, &HPFForm::hlpChanged);
    // Type 0 with slope 3 shows the first name of the cycle.
    QCOMPARE(panel.type()->text(), QStringLiteral("宁克-锐"));

    const QVector<QPair<int, QString>> cycle{
        {2, QStringLiteral("巴特沃斯")}, {1, QStringLiteral("贝塞尔")}, {0, QStringLiteral("宁克-锐")}};
    // Each click steps the type down by one and wraps: 0 to 2, 2 to 1, 1 to 0. The type slider
    // moves to the same index each time.
    for (const auto& [type, name] : cycle) {
        QTest::mouseClick(panel.type(), Qt::LeftButton);
        QCOMPARE(f.image.output(0).highPassType(), type);
        QCOMPARE(panel.type()->text(), name);
        QCOMPARE(panel.typeSlider()->value(), type);
    }
    panel.typeSlider()->setValue(1);
    QCOMPARE(f.image.output(0).highPassType(), 1);
    QCOMPARE(panel.type()->text(), QStringLiteral("贝塞尔"));
    // Four changes: three type clicks and one type-slider move.
    QCOMPARE(changed.count(), 4);

    // A first-order filter has no type; typing its slope sets the slider too.
    typeInto(panel.slopeBox(), QStringLiteral("-6"));
    // Typing the text -6 lands on stored slope 0. The slope slider is moved to match.
    QCOMPARE(f.image.output(0).highPassSlope(), 0);
    QCOMPARE(panel.slopeSlider()->value(), 0);
    // With slope 0 the type controls are disabled, and the type slider shows 0 whatever type is
    // stored.
    QCOMPARE(panel.type()->text(), QStringLiteral("空"));
    QVERIFY(!panel.type()->isEnabled());
    QVERIFY(!panel.typeSlider()->isEnabled());
    QCOMPARE(panel.typeSlider()->value(), 0);
    QCOMPARE(f.image.output(0).highPassType(), 1); // kept for when the slope rises again
    panel.slopeSlider()->setValue(2);
    QCOMPARE(panel.slopeBox()->value(), 2);
    QVERIFY(panel.type()->isEnabled());
    QCOMPARE(panel.type()->text(), QStringLiteral("贝塞尔"));
    // Six changes: the four above, the typed slope and the slid slope.
    QCOMPARE(changed.count(), 6);
}

void TestHPFForm::lockedDataShowsTheDefaults()
{
    PageFixture f;
    const OutputBlock defaults = f.image.output(0, ParameterImage::Copy::Default);
    setCrossover(f.image, 0, 20, defaults.lowPassFrequency());
    f.image.output(0).setHighPassSlope(0);
    Panel panel(f);
    QCOMPARE(panel.box()->value(), 20);

    // With the lock marker set and the lock state refreshed from the image, the panel shows the
    // default copy's values instead of the working ones.
    f.image.output(0).setLockMarker(true);
    f.dataLock.refreshFromImage();
    QCOMPARE(panel.box()->value(), defaults.highPassFrequency());
    QCOMPARE(panel.slopeBox()->value(), defaults.highPassSlope());
    QCOMPARE(panel.onOff()->isChecked(), defaults.highPassFrequency() == 20);
    // This holds only if the defaults differ from the 20 Hz and slope 0 set up above. Without
    // that, the comparisons before it would pass even if the panel never switched to the defaults.
    QVERIFY(defaults.highPassFrequency() != 20 && defaults.highPassSlope() != 0);
    QVERIFY(panel.type()->isEnabled());
}

void TestHPFForm::followsTheSharedChannel()
{
    PageFixture f;
    setCrossover(f.image, 0, 200, 5000);
    setCrossover(f.image, 5, 20, 2500);
    Panel panel(f, true);
    // The panel follows the shared current channel. Its box shows channel 5's low-pass right away,
    // and the edit goes to channel 5 only.
    f.selection.setCurrentChannel(5);
    QCOMPARE(panel.box()->value(), 2500);
    typeInto(panel.box(), QStringLiteral("2000"));
    QCOMPARE(f.image.output(5).lowPassFrequency(), 2000);
    QCOMPARE(f.image.output(0).lowPassFrequency(), 5000);
}

void TestHPFForm::crossoverEditReachesTheProcessor()
{
    PageFixture f;
    QVERIFY(f.connect());
    f.image.links().setGroup(3, 2);
    Panel panel(f);
    f.selection.setCurrentChannel(2);
    // The connect and the channel change send records of their own. Waiting for them and then
    // clearing the log leaves only the edit's writes to compare.
    QVERIFY(waitSent(f.transport.processor()));
    f.transport.processor().clearLog();
    // Snapshots of record 32 taken before the edit. The expected records differ from these only in
    // the changed bytes.
    const QByteArray before2 = processorRecord(f.transport.processor(), 2, 32);
    const QByteArray before3 = processorRecord(f.transport.processor(), 3, 32);

    typeInto(panel.box(), QStringLiteral("300")); // 300 Hz = 0x012c
    QVERIFY(waitSent(f.transport.processor()));

    // Record 32: high-pass frequency, type, slope, then the low-pass's.
    QByteArray expected2 = before2;
    // 300 is stored low byte first in the record's first two bytes.
    expected2[0] = char(0x2c);
    expected2[1] = char(0x01);
    QByteArray expected3 = before3;
    expected3[0] = char(0x2c);
    expected3[1] = char(0x01);
    // Output 3 is linked to output 2, so it gets the same bytes. QCOMPARE on the vector also
    // checks that output 2's write comes first.
    const QVector<OutputWrite> expected{{2, 32, expected2}, {3, 32, expected3}};
    QCOMPARE(outputWrites(f.transport.processor()), expected);
}

// QTEST_MAIN supplies the application object and runs every private slot. The moc include is
// needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestHPFForm)
#include "test_hpfform.moc"
