// The gain and phase panel of the EQ page, driven through its own boxes,
// sliders and buttons on a page context with a simulated processor.
#include "CustomButton.h"
#include "ManualClock.h"
#include "PanelDriver.h"
#include "PhaseGainForm.h"
#include "PictureButton.h"
#include "PixmapSlider.h"

#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace vqd;
using namespace paneltest;

namespace {

// The panel on a fixture, with its controls found by the names the EQ
// page's form gives them.
struct Panel
{
    // The form is built on the fixture's context, so a Panel must not outlive the fixture it was
    // made from.
    explicit Panel(PageFixture& f) : form(f.context) {}
    // findChild searches the form's whole child tree by object name and returns null if no child
    // has that name.
    template <typename T> T* child(const char* name) { return form.findChild<T*>(QLatin1String(name)); }
    NumSpin* gainBox() { return child<NumSpin>("spinBox_CH_Gain"); }
    PixmapSlider* gainSlider() { return child<PixmapSlider>("QSlider_CH_Gain"); }
    NumSpin* phaseBox() { return child<NumSpin>("spinBox_Phase"); }
    PixmapSlider* phaseSlider() { return child<PixmapSlider>("QSlider_Phase"); }
    PictureButton* polarity() { return child<PictureButton>("QBtn_Phase"); }
    QLabel* phaseTitle() { return child<QLabel>("label_phase_Title"); }

    PhaseGainForm form;
};

} // namespace

class TestPhaseGainForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }

    void gainSetupFollowsTheRole_data();
    void gainSetupFollowsTheRole();
    void gainChangeUnmutes();
    void linkedGainMovesByTheDifference_data();
    void linkedGainMovesByTheDifference();
    void linkedPhaseMovesByTheDifference_data();
    void linkedPhaseMovesByTheDifference();
    void polarityIsNotLinked();
    void phaseTitleFollowsTheRole_data();
    void phaseTitleFollowsTheRole();
    void lockedDataShowsNeutralValues();
    void editsReachTheProcessor();

private:
    QTemporaryDir m_settings;
};

void TestPhaseGainForm::gainSetupFollowsTheRole_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("gain");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("sliderMaximum");
    QTest::addColumn<int>("sliderValue");
    QTest::addColumn<int>("afterPlus");

    // Decibel roles show (gain - 600) / 10 dB on a slider of 0..66 at gain / 10, and step by 10:
    // 600 shows 0dB with the slider at 60, and plus gives 610.
    QTest::addRow("front left tweeter in decibels") << 1 << 600 << QStringLiteral("0dB") << 66 << 60 << 610;
    // Level roles show gain / 40 on a slider of 0..15, and step by 40: 360 / 40 = 9, and plus
    // gives 400.
    QTest::addRow("left subwoofer in levels") << 22 << 360 << QStringLiteral("9") << 15 << 9 << 400;
    QTest::addRow("right subwoofer in levels") << 23 << 360 << QStringLiteral("9") << 15 << 9 << 400;
    QTest::addRow("subwoofer in levels") << 24 << 560 << QStringLiteral("14") << 15 << 14 << 600;
    // (125 - 600) / 10 = -47.5 dB, while the slider takes the integer 125 / 10 = 12; plus gives
    // 135.
    QTest::addRow("front left subwoofer in decibels")
        << 3 << 125 << QStringLiteral("-47.5dB") << 66 << 12 << 135;
}

void TestPhaseGainForm::gainSetupFollowsTheRole()
{
    QFETCH(int, role);
    QFETCH(int, gain);
    QFETCH(QString, shown);
    QFETCH(int, sliderMaximum);
    QFETCH(int, sliderValue);
    QFETCH(int, afterPlus);
    PageFixture f;
    // The role and gain are set before the panel exists, and channel 4 is selected afterwards, so
    // the panel reads them when the channel changes.
    f.image.system().setRole(4, role);
    f.image.output(4).setChannelGain(gain);
    Panel panel(f);
    f.selection.setCurrentChannel(4);
    QCOMPARE(panel.gainBox()->text(), shown);
    QCOMPARE(panel.gainSlider()->maximum(), sliderMaximum);
    QCOMPARE(panel.gainSlider()->value(), sliderValue);

    // The manual clock replaces real waiting: after each click the test advances it by
    // firstClickMs and only then checks the gain.
    ManualClock clock;
    auto* add = panel.child<CustomButton>("QBtn_DelayAdd");
    add->setClock(clock);
    QTest::mouseClick(add, Qt::LeftButton);
    clock.advance(CustomButton::firstClickMs);
    QCOMPARE(f.image.output(4).channelGain(), afterPlus);
    // The slider follows the stepped gain with the role's divisor: 610 / 10 = 61 on a decibel
    // role, 400 / 40 = 10 on a level role.
    QCOMPARE(panel.gainSlider()->value(), afterPlus / (sliderMaximum == 15 ? 40 : 10));

    auto* redu = panel.child<CustomButton>("QBtn_DelayRedu");
    redu->setClock(clock);
    QTest::mouseClick(redu, Qt::LeftButton);
    clock.advance(CustomButton::firstClickMs);
    // Minus takes off exactly the step that plus added, so the gain is back where it started.
    QCOMPARE(f.image.output(4).channelGain(), gain);
}

void TestPhaseGainForm::gainChangeUnmutes()
{
    PageFixture f;
    // Output 1 joins output 0's group while output 2 stays outside it; all three start muted.
    f.image.links().setGroup(1, 0);
    f.image.output(0).setChannelOn(false);
    f.image.output(1).setChannelOn(false);
    f.image.output(2).setChannelOn(false);
    Panel panel(f);
    QSignalSpy unmuted(&panel.form, &PhaseGainForm::channelUnmuted);

    // Slider 50 gives gain 500, shown as (500 - 600) / 10 = -10dB. This turns on outputs 0 and 1,
    // the linked pair, emitting channelUnmuted for 0 and then for 1, while output 2 stays muted.
    panel.gainSlider()->setValue(50);
    QCOMPARE(f.image.output(0).channelGain(), 500);
    QCOMPARE(panel.gainBox()->text(), QStringLiteral("-10dB"));
    QVERIFY(f.image.output(0).channelOn());
    QVERIFY(f.image.output(1).channelOn());
    QVERIFY(!f.image.output(2).channelOn());
    QCOMPARE(unmuted.count(), 2);
    QCOMPARE(unmuted.at(0).at(0).toInt(), 0);
    QCOMPARE(unmuted.at(1).at(0).toInt(), 1);

    // The same gain again changes nothing, and a muted output stays muted.
    f.image.output(0).setChannelOn(false);
    // Typing -10 gives 500 again, the gain already held, so output 0, muted again by hand, stays
    // muted and no signal is emitted.
    typeInto(panel.gainBox(), QStringLiteral("-10"));
    QVERIFY(!f.image.output(0).channelOn());
    QCOMPARE(unmuted.count(), 2);
}

void TestPhaseGainForm::linkedGainMovesByTheDifference_data()
{
    QTest::addColumn<int>("partnerGain");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("partnerExpected");

    // Output 0 starts at 600 (0 dB).
    QTest::addRow("moved up by the difference") << 400 << QStringLiteral("3") << 630 << 430;
    // The typed 5 dB gives 650, a rise of 50, but the partner stops at 660 (slider 66) instead of
    // 640 + 50 = 690.
    QTest::addRow("stopped at the top of the range") << 640 << QStringLiteral("5") << 650 << 660;
    // The typed -50 dB gives 100, a fall of 500; the partner would reach 300 - 500 = -200 and
    // stops at 0.
    QTest::addRow("stopped at the bottom of the range") << 300 << QStringLiteral("-50") << 100 << 0;
}

void TestPhaseGainForm::linkedGainMovesByTheDifference()
{
    QFETCH(int, partnerGain);
    QFETCH(QString, typed);
    QFETCH(int, gain);
    QFETCH(int, partnerExpected);
    PageFixture f;
    f.image.links().setGroup(1, 0);
    f.image.output(0).setChannelGain(600);
    f.image.output(1).setChannelGain(partnerGain);
    // Output 2 is outside the group and acts as the control: it must stay at 600.
    f.image.output(2).setChannelGain(600);
    Panel panel(f);

    typeInto(panel.gainBox(), typed);
    QCOMPARE(f.image.output(0).channelGain(), gain);
    QCOMPARE(panel.gainSlider()->value(), gain / 10);
    QCOMPARE(f.image.output(1).channelGain(), partnerExpected);
    QCOMPARE(f.image.output(2).channelGain(), 600);
}

void TestPhaseGainForm::linkedPhaseMovesByTheDifference_data()
{
    QTest::addColumn<bool>("bySlider");
    QTest::addColumn<int>("partnerPhase");
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("partnerExpected");

    // Output 0 starts at 100 (160 degrees).
    QTest::addRow("slid up by the difference") << true << 150 << 120 << 170;
    // Phase values show as (value - 20) * 2 degrees, so 100 is 160°. Sliding to 190 adds 90; the
    // partner would reach 240 and stops at 200, i.e. 360°.
    QTest::addRow("slid up, stopped at 360 degrees") << true << 150 << 190 << 200;
    QTest::addRow("slid down by the difference") << true << 150 << 20 << 70;
    // Typing 60° gives 60 / 2 + 20 = 50, a fall of 50; the partner would reach 10 and stops at 20,
    // i.e. 0°.
    QTest::addRow("typed down, stopped at 0 degrees") << false << 60 << 50 << 20;
}

void TestPhaseGainForm::linkedPhaseMovesByTheDifference()
{
    QFETCH(bool, bySlider);
    QFETCH(int, partnerPhase);
    QFETCH(int, phase);
    QFETCH(int, partnerExpected);
    PageFixture f;
    f.image.links().setGroup(1, 0);
    f.image.output(0).setPhaseAngle(100);
    f.image.output(1).setPhaseAngle(partnerPhase);
    Panel panel(f);
    QCOMPARE(panel.phaseBox()->text(), QStringLiteral("160°"));

    // The typed branch converts the expected phase back into degrees, for example 50 becomes (50 -
    // 20) * 2 = 60.
    if (bySlider)
        panel.phaseSlider()->setValue(phase);
    else
        typeInto(panel.phaseBox(), QString::number((phase - 20) * 2));
    QCOMPARE(f.image.output(0).phaseAngle(), phase);
    QCOMPARE(panel.phaseBox()->value(), phase);
    QCOMPARE(panel.phaseSlider()->value(), phase);
    QCOMPARE(f.image.output(1).phaseAngle(), partnerExpected);
}

void TestPhaseGainForm::polarityIsNotLinked()
{
    PageFixture f;
    f.image.links().setGroup(1, 0);
    Panel panel(f);
    QCOMPARE(panel.polarity()->text(), QStringLiteral("正相"));
    QTest::mouseClick(panel.polarity(), Qt::LeftButton);
    // Only the current output flips; its linked partner keeps its polarity.
    QVERIFY(f.image.output(0).inverted());
    QVERIFY(!f.image.output(1).inverted());
    QCOMPARE(panel.polarity()->text(), QStringLiteral("反相"));
    QTest::mouseClick(panel.polarity(), Qt::LeftButton);
    QVERIFY(!f.image.output(0).inverted());
    QCOMPARE(panel.polarity()->text(), QStringLiteral("正相"));
}

void TestPhaseGainForm::phaseTitleFollowsTheRole_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("title");

    // The seven roles in the first list get one title; every other role tried gets the other.
    for (int role : {3, 9, 14, 17, 22, 23, 24})
        QTest::addRow("bass role %d", role) << role << QStringLiteral("低音相位");
    for (int role : {0, 1, 2, 5, 12, 31})
        QTest::addRow("role %d", role) << role << QStringLiteral("相位");
}

void TestPhaseGainForm::phaseTitleFollowsTheRole()
{
    QFETCH(int, role);
    QFETCH(QString, title);
    PageFixture f;
    // The role is set before the panel exists and the channel is selected afterwards, as in the
    // gain-setup test.
    f.image.system().setRole(6, role);
    Panel panel(f);
    f.selection.setCurrentChannel(6);
    QCOMPARE(panel.phaseTitle()->text(), title);
}

void TestPhaseGainForm::lockedDataShowsNeutralValues()
{
    PageFixture f;
    f.image.output(0).setChannelGain(420);
    f.image.output(0).setPhaseAngle(77);
    f.image.output(0).setInverted(true);
    f.image.output(10).setChannelGain(120); // role 22
    Panel panel(f);
    QCOMPARE(panel.polarity()->text(), QStringLiteral("反相"));

    // A lock marker on any output, here 3, locks the data once refreshFromImage runs. The panel
    // then shows neutral values: gain 600 with the slider at 66, phase 20, and polarity off.
    f.image.output(3).setLockMarker(true);
    f.dataLock.refreshFromImage();
    QCOMPARE(panel.gainBox()->value(), 600);
    QCOMPARE(panel.gainSlider()->value(), 66);
    QCOMPARE(panel.phaseBox()->value(), 20);
    QCOMPARE(panel.phaseSlider()->value(), 20);
    QVERIFY(!panel.polarity()->isChecked());
    QCOMPARE(panel.polarity()->text(), QStringLiteral("正相"));
    f.selection.setCurrentChannel(10);
    // The level-role channel shows 15, the top of its 0..15 range, on both its box and its slider.
    QCOMPARE(panel.gainBox()->text(), QStringLiteral("15"));
    QCOMPARE(panel.gainSlider()->value(), 15);
    // Showing them wrote nothing.
    QCOMPARE(f.image.output(0).channelGain(), 420);
    QCOMPARE(f.image.output(10).channelGain(), 120);
}

void TestPhaseGainForm::editsReachTheProcessor()
{
    PageFixture f;
    QVERIFY(f.connect());
    // Output 5 joins output 4's group, so edits made on channel 4 also move channel 5.
    f.image.links().setGroup(5, 4);
    Panel panel(f);
    f.selection.setCurrentChannel(4);
    SimProcessor& processor = f.transport.processor();
    // The sends caused by selecting the channel are waited out and then the log is cleared, so
    // only the edits below are compared.
    QVERIFY(waitSent(processor));
    processor.clearLog();
    // Snapshots taken before any edit of records 31 and 35 for both outputs; each expected write
    // is one of these with only the edited bytes changed.
    const QByteArray channel4 = processorRecord(processor, 4, 31);
    const QByteArray channel5 = processorRecord(processor, 5, 31);
    const QByteArray phase4 = processorRecord(processor, 4, 35);
    const QByteArray phase5 = processorRecord(processor, 5, 35);

    // Record 31: channel on, polarity, gain (u16), ...; record 35 starts with the phase angle.
    const int gain4 = quint8(channel4[2]) | quint8(channel4[3]) << 8;
    const int gain5 = quint8(channel5[2]) | quint8(channel5[3]) << 8;
    // Two slider steps below the current gain: for example 605 gives 605 / 10 - 2 = 58, so output
    // 4 becomes 580 and output 5 moves by 580 - 605.
    panel.gainSlider()->setValue(gain4 / 10 - 2);
    QVERIFY(waitSent(processor));
    const int moved4 = (gain4 / 10 - 2) * 10;
    const int moved5 = gain5 + moved4 - gain4;
    QByteArray gainWrite4 = channel4;
    // Byte 0 is expected to be 1 in both gain writes, because a gain change turns the channel on.
    gainWrite4[0] = 1;
    gainWrite4[2] = char(moved4 & 0xFF);
    gainWrite4[3] = char(moved4 >> 8);
    QByteArray gainWrite5 = channel5;
    gainWrite5[0] = 1;
    gainWrite5[2] = char(moved5 & 0xFF);
    gainWrite5[3] = char(moved5 >> 8);

    QTest::mouseClick(panel.polarity(), Qt::LeftButton);
    QVERIFY(waitSent(processor));
    // The polarity write starts from the record as the gain edit left it and flips only byte 1,
    // and only for output 4.
    QByteArray polarityWrite4 = gainWrite4;
    polarityWrite4[1] = char(channel4[1] ? 0 : 1);

    typeInto(panel.phaseBox(), QStringLiteral("40")); // 20 + 40 / 2 = 40
    QVERIFY(waitSent(processor));
    QByteArray phaseWrite4 = phase4;
    phaseWrite4[2] = 40;
    QByteArray phaseWrite5 = phase5;
    // The partner moves by the same difference, 40 minus output 4's earlier phase, and is held
    // within 20..200, the 0..360° range.
    phaseWrite5[2] = char(qBound(20, quint8(phase5[2]) + 40 - quint8(phase4[2]), 200));

    const QVector<OutputWrite> expected{{4, 31, gainWrite4},
                                        {5, 31, gainWrite5},
                                        {4, 31, polarityWrite4},
                                        {4, 35, phaseWrite4},
                                        {5, 35, phaseWrite5}};
    // The five writes must come in this order: both gain writes, then output 4's polarity, then
    // both phase writes, with output 4 before output 5 in each linked pair.
    QCOMPARE(outputWrites(processor), expected);
}

QTEST_MAIN(TestPhaseGainForm)
#include "test_phasegainform.moc"
