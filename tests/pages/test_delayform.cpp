// The delay page built alone on a simulated processor and driven through its
// boxes, sliders and buttons: delays in three units, delay groups, the role
// choice and page reset that end them, the car picture's mute buttons and the
// data lock, checked in the image and in the frames the processor takes.
#include "CH_Map_Button.h"
#include "CH_OutRoute.h"
#include "DelayForm.h"
#include "EQForm.h"
#include "ManualClock.h"
#include "MuteButton.h"
#include "NumSpin.h"
#include "PageFixture.h"
#include "PictureButton.h"
#include "PixmapSlider.h"
#include "QMsgBox.h"
#include "SingleDelayForm.h"
#include "SpeakerForm.h"
#include "WireFrame.h"

#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace vqd;

namespace {

// Typed text is taken when the box loses the focus.
void typeInto(NumSpin* box, const QString& text)
{
    QLineEdit* edit = box->findChild<QLineEdit*>();
    box->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    box->clearFocus();
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(box, &focusOut);
}

// A row's delay set the way a user sets it: typed into one of its boxes ("ms",
// "cm", "inch") or moved on the slider ("slider", the text is the sample count).
void setDelay(SingleDelayForm* row, const QString& control, const QString& text)
{
    if (control == QLatin1String("ms"))
        typeInto(row->millisecondsBox(), text);
    else if (control == QLatin1String("cm"))
        typeInto(row->centimetresBox(), text);
    else if (control == QLatin1String("inch"))
        typeInto(row->inchesBox(), text);
    else
        row->slider()->setValue(text.toInt());
}

void clickGroup(DelayForm& page, int channel, int button)
{
    QTest::mouseClick(page.row(channel)->groupButton(button), Qt::LeftButton);
}

// Button 2 of the row (group 3) on CH-1 and CH-2.
void groupFirstTwo(DelayForm& page)
{
    clickGroup(page, 0, 2);
    clickGroup(page, 1, 2);
}

void chooseRole(EQForm& page, int channel, int role)
{
    CH_Map_Button* button = page.route(channel)->roleButton();
    QAction* action = button->menu()->findChild<QAction*>(QStringLiteral("Role_%1").arg(role));
    QVERIFY(action);
    button->CH_Map_Changed(action);
}

// A click on a speaker counts once the button's double-click time has passed.
void clickSpeaker(SpeakerForm* car, ManualClock& clock, int role)
{
    QTest::mouseClick(car->button(role), Qt::LeftButton);
    clock.advance(MuteButton::clickDelayMs);
}

int visibleSpeakers(SpeakerForm* car)
{
    int n = 0;
    for (int role = 1; role <= SpeakerForm::ButtonCount; ++role)
        n += car->button(role)->isVisibleTo(car) ? 1 : 0;
    return n;
}

} // namespace

class TestDelayForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    void cleanup() { QMsgBox::clearNextAnswers(); }

    void typedDelayMovesTheRow_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("samples");
        QTest::addColumn<QString>("ms");
        QTest::addColumn<QString>("cm");
        QTest::addColumn<QString>("inch");
        // 346 m/s at 25 degrees: 5 ms is 173 cm.
        QTest::addRow("5 ms") << "ms"
                              << "5.000" << 240 << "5.000"
                              << "173"
                              << "68";
        QTest::addRow("25 ms is the top") << "ms"
                                          << "25" << 960 << "20.000"
                                          << "692"
                                          << "273";
        QTest::addRow("100 cm") << "cm"
                                << "100" << 139 << "2.896"
                                << "100"
                                << "39";
        QTest::addRow("40 inch") << "inch"
                                 << "40" << 141 << "2.938"
                                 << "102"
                                 << "40";
        QTest::addRow("slider") << "slider"
                                << "480" << 480 << "10.000"
                                << "346"
                                << "136";
    }
    void typedDelayMovesTheRow()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(int, samples);
        PageFixture f;
        DelayForm page(f.context);
        SingleDelayForm* row = page.row(0);
        setDelay(row, control, text);
        QCOMPARE(f.image.output(0).delay(), samples);
        QCOMPARE(row->millisecondsBox()->value(), samples);
        QCOMPARE(row->centimetresBox()->value(), samples);
        QCOMPARE(row->inchesBox()->value(), samples);
        QCOMPARE(row->slider()->value(), samples);
        QTEST(row->millisecondsBox()->text(), "ms");
        QTEST(row->centimetresBox()->text(), "cm");
        QTEST(row->inchesBox()->text(), "inch");
        QCOMPARE(f.image.output(1).delay(), 0);
    }

    void groupMovesEveryMemberAndStopsAtTheEnds_data()
    {
        QTest::addColumn<int>("edited");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("firstCh1");
        QTest::addColumn<int>("firstCh2");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("secondCh1");
        QTest::addColumn<int>("secondCh2");
        // CH-1 at 100 and CH-2 at 900 samples: +100 pins CH-2 at 960, and going
        // back moves it down from there, the offset lost.
        QTest::addRow("ms") << 0 << "ms"
                            << "4.167" << 200 << 960 << "2.083" << 100 << 860;
        QTest::addRow("cm") << 0 << "cm"
                            << "144" << 200 << 960 << "72" << 100 << 860;
        QTest::addRow("inch") << 0 << "inch"
                              << "57" << 201 << 960 << "28" << 99 << 858;
        QTest::addRow("slider") << 0 << "slider"
                                << "200" << 200 << 960 << "100" << 100 << 860;
        // CH-2 down to 50 pins CH-1 at 0; back up moves it from there.
        QTest::addRow("down to 0") << 1 << "slider"
                                   << "50" << 0 << 50 << "150" << 100 << 150;
        QTest::addRow("down to 0 in ms") << 1 << "ms"
                                         << "1.042" << 0 << 50 << "3.125" << 100 << 150;
    }
    void groupMovesEveryMemberAndStopsAtTheEnds()
    {
        QFETCH(int, edited);
        QFETCH(QString, control);
        QFETCH(QString, first);
        QFETCH(QString, second);
        PageFixture f;
        f.image.output(0).setDelay(100);
        f.image.output(1).setDelay(900);
        f.image.output(2).setDelay(300);
        DelayForm page(f.context);
        groupFirstTwo(page);
        QCOMPARE(f.image.links().delayGroup(0), 3);
        QCOMPARE(f.image.links().delayGroup(1), 3);

        setDelay(page.row(edited), control, first);
        QTEST(f.image.output(0).delay(), "firstCh1");
        QTEST(f.image.output(1).delay(), "firstCh2");
        // The other row shows where its member went.
        QTEST(page.row(1)->slider()->value(), "firstCh2");
        QTEST(page.row(0)->millisecondsBox()->value(), "firstCh1");
        setDelay(page.row(edited), control, second);
        QTEST(f.image.output(0).delay(), "secondCh1");
        QTEST(f.image.output(1).delay(), "secondCh2");
        QTEST(page.row(1)->centimetresBox()->value(), "secondCh2");
        QCOMPARE(f.image.output(2).delay(), 300); // not in the group
    }

    void channelsWithoutGroupMoveAlone()
    {
        PageFixture f;
        for (int c = 0; c < layout::OutputCount; ++c)
            f.image.output(c).setDelay(400);
        DelayForm page(f.context);
        setDelay(page.row(0), QStringLiteral("slider"), QStringLiteral("500"));
        QCOMPARE(f.image.output(0).delay(), 500);
        QCOMPARE(page.row(0)->lastChange(), 100);
        for (int c = 1; c < layout::OutputCount; ++c)
            QCOMPARE(f.image.output(c).delay(), 400);
    }

    void roleChoiceEndsTheGroupsUntilTheyAreClickedAgain()
    {
        PageFixture f;
        EQForm eq(f.context);
        DelayForm page(f.context);
        groupFirstTwo(page);
        chooseRole(eq, 5, 20); // any output, any role
        page.refresh();        // as the main window does after a role choice
        setDelay(page.row(0), QStringLiteral("slider"), QStringLiteral("120"));
        QCOMPARE(f.image.output(0).delay(), 120);
        QCOMPARE(f.image.output(1).delay(), 0);
        // The buttons still show the old group, but the highlighting follows the groups.
        QVERIFY(page.row(0)->groupButton(2)->isChecked());
        QVERIFY(page.row(1)->groupButton(2)->isChecked());
        QVERIFY(!page.row(1)->isSelected());

        groupFirstTwo(page);
        QVERIFY(page.row(1)->isSelected());
        setDelay(page.row(0), QStringLiteral("slider"), QStringLiteral("150"));
        QCOMPARE(f.image.output(1).delay(), 30);
    }

    void xTakesTheChannelOutOfItsGroup()
    {
        PageFixture f;
        DelayForm page(f.context);
        groupFirstTwo(page);
        QVERIFY(page.row(0)->isSelected());          // CH-1 is the current channel
        QVERIFY(page.row(1)->isSelected());          // and CH-2 is in its group
        QVERIFY(page.car()->button(7)->isChecked()); // CH-2's speaker, a front right tweeter

        clickGroup(page, 1, 6);
        QCOMPARE(f.image.links().delayGroup(1), 0);
        for (int b = 0; b < SingleDelayForm::GroupButtonCount; ++b)
            QVERIFY(!page.row(1)->groupButton(b)->isChecked());
        QVERIFY(!page.row(1)->isSelected());
        QVERIFY(!page.car()->button(7)->isChecked());
        QVERIFY(page.car()->button(1)->isChecked());
        setDelay(page.row(0), QStringLiteral("slider"), QStringLiteral("90"));
        QCOMPARE(f.image.output(1).delay(), 0);
    }

    void groupButtonsAreExclusive()
    {
        PageFixture f;
        DelayForm page(f.context);
        clickGroup(page, 4, 0);
        clickGroup(page, 4, 5);
        QCOMPARE(f.image.links().delayGroup(4), 6);
        for (int b = 0; b < SingleDelayForm::GroupButtonCount; ++b)
            QCOMPARE(page.row(4)->groupButton(b)->isChecked(), b == 5);
    }

    void pageResetClearsGroupsAndButtons()
    {
        PageFixture f;
        DelayForm page(f.context);
        groupFirstTwo(page);
        f.selection.resetEqPage();
        for (int c : {0, 1}) {
            QCOMPARE(f.image.links().delayGroup(c), 0);
            for (int b = 0; b < SingleDelayForm::GroupButtonCount; ++b)
                QVERIFY(!page.row(c)->groupButton(b)->isChecked());
        }
        QVERIFY(!page.row(1)->isSelected());
        setDelay(page.row(0), QStringLiteral("slider"), QStringLiteral("90"));
        QCOMPARE(f.image.output(1).delay(), 0);
    }

    void clickingARowSelectsTheSharedChannel()
    {
        PageFixture f;
        DelayForm page(f.context);
        QSignalSpy changed(&f.selection, &OutputSelection::currentChannelChanged);
        clickGroup(page, 3, 1);
        clickGroup(page, 7, 1); // CH-4 and CH-8 in group 2
        QTest::mousePress(page.row(3), Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(f.selection.currentChannel(), 3);
        QCOMPARE(changed.count(), 1);
        for (int c = 0; c < layout::OutputCount; ++c)
            QCOMPARE(page.row(c)->isSelected(), c == 3 || c == 7);
        // CH-4 drives role 8 and CH-8 role 16 in the factory tuning.
        for (int role = 1; role <= SpeakerForm::ButtonCount; ++role)
            QCOMPARE(page.car()->button(role)->isChecked(), role == 8 || role == 16);

        // A press on a box picks its row as well.
        QTest::mouseClick(page.row(5)->centimetresBox()->findChild<QLineEdit*>(), Qt::LeftButton);
        QCOMPARE(f.selection.currentChannel(), 5);

        // The EQ page's selection moves the highlight too.
        f.selection.setCurrentChannel(10);
        QVERIFY(!page.row(3)->isSelected());
        QVERIFY(page.row(10)->isSelected());
        QVERIFY(page.car()->button(22)->isChecked());
    }

    void speakerClickMutesAndUnmutesItsOutput()
    {
        PageFixture f;
        ManualClock clock;
        DelayForm page(f.context);
        page.car()->setClock(clock);
        QSignalSpy muted(&page, &DelayForm::channelMuteChanged);
        MuteButton* speaker = page.car()->button(2); // front left midrange, CH-3
        QCOMPARE(page.car()->channelOf(2), 2);
        QVERIFY(speaker->pictures().hasMuteSet());

        clickSpeaker(page.car(), clock, 2);
        QVERIFY(!f.image.output(2).channelOn());
        QVERIFY(speaker->isMute());
        QCOMPARE(muted.count(), 1);
        QCOMPARE(muted.at(0).at(0).toInt(), 2);
        QCOMPARE(f.selection.currentChannel(), 0); // a click mutes, it does not select
        QVERIFY(!speaker->isChecked());

        clickSpeaker(page.car(), clock, 2);
        QVERIFY(f.image.output(2).channelOn());
        QVERIFY(!speaker->isMute());
    }

    void carShowsOneButtonPerRoleInUse()
    {
        PageFixture f;
        ManualClock clock;
        f.image.system().setRole(0, 0);  // no speaker
        f.image.system().setRole(1, 40); // not a role the car knows
        f.image.system().setRole(5, 2);  // the same role as CH-3
        f.image.output(5).setChannelOn(false);
        DelayForm page(f.context);
        page.car()->setClock(clock);
        SpeakerForm* car = page.car();
        QVERIFY(!car->button(1)->isVisibleTo(car));
        QVERIFY(!car->button(7)->isVisibleTo(car));
        QVERIFY(!car->button(9)->isVisibleTo(car)); // was CH-6's role
        QCOMPARE(visibleSpeakers(car), 9);
        // The later output has the button, with its mute state.
        QCOMPARE(car->channelOf(2), 5);
        QVERIFY(car->button(2)->isMute());
        clickSpeaker(car, clock, 2);
        QVERIFY(f.image.output(5).channelOn());
        QVERIFY(f.image.output(2).channelOn());
        clickSpeaker(car, clock, 2);
        QVERIFY(!f.image.output(5).channelOn());
        QVERIFY(f.image.output(2).channelOn());
    }

    void eqMuteAndRoleChangesReachTheCar()
    {
        PageFixture f;
        EQForm eq(f.context);
        DelayForm page(f.context);
        connect(&eq, &EQForm::channelPicturesChanged, &page, &DelayForm::refreshSpeakers);
        QTest::mouseClick(eq.route(4)->muteButton(), Qt::LeftButton);
        QVERIFY(page.car()->button(3)->isMute()); // CH-5, front left low
        chooseRole(eq, 4, 24);
        QVERIFY(!page.car()->button(3)->isVisibleTo(page.car()));
        QCOMPARE(page.car()->channelOf(24), 4);
        QVERIFY(page.car()->button(24)->isMute());
    }

    void lockedDataShowsZero()
    {
        PageFixture f;
        f.image.output(3).setDelay(300);
        DelayForm page(f.context);
        QCOMPARE(page.row(3)->millisecondsBox()->value(), 300);
        for (int c = 0; c < layout::OutputCount; ++c)
            f.image.output(c).setLockMarker(true);
        f.dataLock.refreshFromImage();
        SingleDelayForm* row = page.row(3);
        for (NumSpin* box : {row->millisecondsBox(), row->centimetresBox(), row->inchesBox()})
            QCOMPARE(box->value(), 0);
        QCOMPARE(row->slider()->value(), 0);
        QCOMPARE(f.image.output(3).delay(), 300); // showing 0 is not storing it
        // Nothing to edit from the shown 0: a step would move the hidden delay.
        QVERIFY(!row->millisecondsBox()->isEnabled());
        QVERIFY(!row->slider()->isEnabled());
        QVERIFY(!row->groupButton(0)->isEnabled());
        QVERIFY(page.focusBoxes().isEmpty());
        for (int c = 0; c < layout::OutputCount; ++c)
            f.image.output(c).setLockMarker(false);
        f.dataLock.refreshFromImage();
        QCOMPARE(row->inchesBox()->value(), 300);
        QVERIFY(row->inchesBox()->isEnabled());
    }

    void keyboardOrderRunsThroughTheRowsByChannel()
    {
        PageFixture f;
        DelayForm page(f.context);
        const QList<NumSpin*> boxes = page.focusBoxes();
        QCOMPARE(boxes.size(), 3 * layout::OutputCount);
        for (int c = 0; c < layout::OutputCount; ++c) {
            QCOMPARE(boxes[3 * c], page.row(c)->millisecondsBox());
            QCOMPARE(boxes[3 * c + 1], page.row(c)->centimetresBox());
            QCOMPARE(boxes[3 * c + 2], page.row(c)->inchesBox());
        }
    }

    void groupedMoveReachesTheProcessor()
    {
        PageFixture f;
        QVERIFY(f.connect());
        DelayForm page(f.context);
        groupFirstTwo(page);
        f.transport.processor().clearLog();
        typeInto(page.row(1)->centimetresBox(), QStringLiteral("100"));
        // Record 31: channel on, polarity, gain 600, delay 139, EQ mode, link byte.
        const QByteArray record = wireBytes({1, 0, 0x58, 0x02, 139, 0, 0, 0});
        const QByteArray first = wireFrame(0xA1, 0, 4, 0, 31, record);
        const QByteArray second = wireFrame(0xA1, 0, 4, 1, 31, record);
        QTRY_VERIFY(f.transport.processor().requestLog().contains(first) &&
                    f.transport.processor().requestLog().contains(second));
    }

private:
    QTemporaryDir m_settings;
};

QTEST_MAIN(TestDelayForm)
#include "test_delayform.moc"
