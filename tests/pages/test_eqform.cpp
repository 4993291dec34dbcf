// The EQ page built alone on a simulated processor, driven as a user drives
// it: roles, linking, band boxes, bypass, mode, the output map reset and the
// data lock, checked in the image and in the frames the processor takes.
#include "CCFStatic.h"
#include "CH_Map_Button.h"
#include "CH_OutRoute.h"
#include "Channel_LineDlg.h"
#include "EQForm.h"
#include "Language.h"
#include "Msg_LinkCH_Dlg.h"
#include "NumSpin.h"
#include "OutEQControls.h"
#include "PageFixture.h"
#include "PictureButton.h"
#include "QMsgBox.h"
#include "RoomEqButton.h"
#include "ScaleFactor.h"
#include "SpeakerRoles.h"
#include "Theme.h"
#include "WireFrame.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QWheelEvent>

using namespace vqd;

namespace {

// The slot is called directly with the action that the button's menu holds under the name
// Role_<role>, so no menu has to be opened. If no such action exists, QVERIFY fails the test and
// leaves this helper early.
void chooseRole(EQForm& page, int channel, int role)
{
    CH_Map_Button* button = page.route(channel)->roleButton();
    QAction* action = button->menu()->findChild<QAction*>(QStringLiteral("Role_%1").arg(role));
    QVERIFY(action);
    button->CH_Map_Changed(action);
}

// Typed text is taken when the box loses the focus.
void typeInto(NumSpin* box, const QString& text)
{
    // selectAll makes the typed text replace the shown value instead of being inserted into it.
    QLineEdit* edit = box->findChild<QLineEdit*>();
    box->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    box->clearFocus();
    // clearFocus only sends a focus-out when the box really had the focus, which needs an active
    // window. The event is sent by hand so the typed text is taken on pages that were never shown.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(box, &out);
}

void click(QAbstractButton* button)
{
    // A real press and release, so the button emits clicked, and a checkable button toggles before
    // its handler runs.
    QTest::mouseClick(button, Qt::LeftButton);
}

// The 8-byte record of a band as the processor stores it.
QByteArray bandRecord(int hz, int gain, int width)
{
    // Each 16-bit field is written low byte first, in the order frequency, gain, width, then two
    // zero bytes. For example 63 Hz, gain 565 and width 133 give 63 0 53 2 133 0 0 0.
    return wireBytes({hz & 0xFF, hz >> 8, gain & 0xFF, gain >> 8, width & 0xFF, width >> 8, 0, 0});
}

} // namespace

// Each test builds its own PageFixture and page, so image, selection and processor state start
// fresh in every test and in every data row.
class TestEQForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // User-scope QSettings are pointed at a temporary directory, so nothing the page saves
        // touches the real settings of the machine running the tests.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    void cleanup()
    {
        // Runs after every test function and data row. Answers queued for the message boxes and
        // the link dialog but never taken would otherwise be taken by the next test.
        QMsgBox::clearNextAnswers();
        Msg_LinkCH_Dlg::clearNextAnswers();
    }

    void roleChoicePairsAndLinkCarriesTheGain()
    {
        PageFixture f;
        // Every role is emptied first, so output 1 is free to take the partner role.
        for (int c = 0; c < layout::OutputCount; ++c)
            f.image.system().setRole(c, roles::Null);
        EQForm page(f.context);
        chooseRole(page, 0, 1); // front left tweeter
        QCOMPARE(f.image.system().role(0), 1);
        QCOMPARE(f.image.system().role(1), 7); // its right partner, on the next output
        // Choosing the role also sets the high-pass of both outputs of the pair, not only the one
        // clicked.
        QCOMPARE(f.image.output(0).highPassFrequency(), 5000);
        QCOMPARE(f.image.output(1).highPassFrequency(), 5000);

        // The link dialog takes this queued direction instead of waiting for a user.
        Msg_LinkCH_Dlg::setNextAnswer(OutputConfiguration::LinkDirection::LeftToRight);
        click(page.findChild<QPushButton*>(QStringLiteral("QBtn_RL_Link")));
        QVERIFY(f.selection.configuration().leftRightLinked());
        QVERIFY(f.image.links().linked(0, 1));

        // +2.0 dB on output 0 moves its partner, already at +11.0 dB, to the top of the range.
        f.image.output(1).setBandGain(4, 710);
        // Gain codes are tenths of a dB above 600, which is 0 dB. Typing 2.0 on output 0 gives 600
        // + 20 = 620. The partner moves by the same +20, from 710 to 730, and stops at 720, which
        // is +12.0 dB.
        typeInto(page.strip(4)->gainBox(), QStringLiteral("2.0"));
        QCOMPARE(f.image.output(0).bandGain(4), 620);
        QCOMPARE(f.image.output(1).bandGain(4), 720);
    }

    void bypassOfAFlatChannelAsksNothing()
    {
        PageFixture f;
        EQForm page(f.context);
        // All bands are flat in a fresh fixture, so the page reports that there is nothing to
        // bypass.
        QVERIFY(!page.bypassAvailable());
        const int shown = QMsgBox::shownCount();
        click(page.findChild<QPushButton*>(QStringLiteral("QBtn_EQ_Bypass")));
        // The message-box count is unchanged, so the click asked no question.
        QCOMPARE(QMsgBox::shownCount(), shown);
    }

    void bypassThenRestoreGivesBackTheCodes()
    {
        PageFixture f;
        f.image.output(0).setBandGain(2, 650);
        f.image.output(0).setBandGain(10, 530);
        EQForm page(f.context);
        auto* bypass = page.findChild<QPushButton*>(QStringLiteral("QBtn_EQ_Bypass"));
        // A page whose bands are not flat starts with the bypass button checked, meaning the EQ is
        // in effect.
        QVERIFY(bypass->isChecked());
        // Answers the confirmation that the bypass click shows.
        QMsgBox::setNextAnswer(QMsgBox::Next);
        click(bypass);
        // Every band is flattened to 600 (0 dB), whatever its code was.
        QCOMPARE(f.image.output(0).bandGain(2), 600);
        QCOMPARE(f.image.output(0).bandGain(10), 600);
        QVERIFY(!bypass->isChecked());
        // The bypass asks the window for one hold-off of 1000 ms, which the fixture's window
        // records.
        QCOMPARE(f.window.holdOffs, QVector<int>{1000});
        QMsgBox::setNextAnswer(QMsgBox::Next);
        // A second confirmed click puts back each band's own code, 650 and 530. The page kept them
        // while the bands were flat.
        click(bypass);
        QCOMPARE(f.image.output(0).bandGain(2), 650);
        QCOMPARE(f.image.output(0).bandGain(10), 530);
        QVERIFY(bypass->isChecked());
    }

    void bandBypassFollowsTheLink()
    {
        PageFixture f;
        EQForm page(f.context);
        // The link and the gains are changed in the image after the page was built, so refresh()
        // is needed for the page to see them.
        f.image.links().setGroup(1, 0);
        f.image.output(0).setBandGain(6, 640);
        f.image.output(1).setBandGain(6, 560);
        page.refresh();
        // Bypassing band 6 flattens the same band on both linked outputs.
        click(page.strip(6)->bypassButton());
        QCOMPARE(f.image.output(0).bandGain(6), 600);
        QCOMPARE(f.image.output(1).bandGain(6), 600);
        // Undoing the bypass gives each output its own earlier code, 640 and 560, not one shared
        // value.
        click(page.strip(6)->bypassButton());
        QCOMPARE(f.image.output(0).bandGain(6), 640);
        QCOMPARE(f.image.output(1).bandGain(6), 560);
    }

    void modeSwitch_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("graphic");
        QTest::addColumn<int>("frequency");
        // A yes switches to graphic mode and puts band 17 back to 1000 Hz. A no leaves parametric
        // mode and the 1100 Hz of the image.
        QTest::addRow("yes restores the band frequencies") << int(QMsgBox::Next) << true << 1000;
        QTest::addRow("no changes nothing") << int(QMsgBox::Skip) << false << 1100;
    }
    void modeSwitch()
    {
        QFETCH(int, answer);
        QFETCH(bool, graphic);
        QFETCH(int, frequency);
        PageFixture f;
        // Band 17 is moved off 1000 Hz so that a restore of the band frequencies can be seen.
        f.image.output(0).setBandFrequency(17, 1100);
        EQForm page(f.context);
        QMsgBox::setNextAnswer(answer);
        click(page.findChild<QRadioButton*>(QStringLiteral("QRB_GEQ")));
        QCOMPARE(f.image.output(0).graphicEq(), graphic);
        QCOMPARE(f.image.output(0).bandFrequency(17), frequency);
        // In graphic mode the frequency box is disabled. After a refused switch it stays editable,
        // and the radio button stays unchecked.
        QCOMPARE(page.strip(17)->frequencyBox()->isEnabled(), !graphic);
        QCOMPARE(page.findChild<QRadioButton*>(QStringLiteral("QRB_GEQ"))->isChecked(), graphic);
    }

    void outputMapReset_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("masterBefore");
        QTest::addColumn<int>("masterAfter");
        QTest::addColumn<int>("role0");
        // The rows show that a master of 27 is lowered to 10 and a master of 8 is left as it is.
        // The confirm answer sets the default roles (role 1 on output 0), the clear answer empties
        // all roles to 0, and the skip answer changes nothing.
        QTest::addRow("confirm lowers a loud master") << int(QMsgBox::Next) << 27 << 10 << 1;
        QTest::addRow("confirm keeps a quiet master") << int(QMsgBox::Next) << 8 << 8 << 1;
        QTest::addRow("clear empties every role") << int(QMsgBox::Cancel) << 27 << 10 << 0;
        QTest::addRow("cancel changes nothing") << int(QMsgBox::Skip) << 27 << 27 << 5;
    }
    void outputMapReset()
    {
        QFETCH(int, answer);
        QFETCH(int, masterBefore);
        QFETCH(int, masterAfter);
        QFETCH(int, role0);
        PageFixture f;
        f.image.system().setMasterGain(masterBefore);
        f.image.system().setRole(0, 5);
        EQForm page(f.context);
        QMsgBox::setNextAnswer(answer);
        click(page.findChild<QPushButton*>(QStringLiteral("QB_Reset_map")));
        // In this layout the Cancel answer is the clear choice and Skip is the cancel choice, as
        // the data rows use them.
        QCOMPARE(QMsgBox::lastShown().layout, int(msgbox::ClearCancelConfirm));
        QCOMPARE(f.image.system().masterGain(), masterAfter);
        QCOMPARE(f.image.system().role(0), role0);
    }

    void lockedDataShowsTheDefaults()
    {
        PageFixture f;
        f.image.output(0).setBandGain(3, 650);
        EQForm page(f.context);
        // Before the lock the box shows the stored code 650.
        QCOMPARE(page.strip(3)->gainBox()->value(), 650);
        for (int c = 0; c < layout::OutputCount; ++c)
            f.image.output(c).setLockMarker(true);
        // The lock is read from the markers in the image. Nothing here changes the stored 650, so
        // the 600 below is what the locked page shows in its place.
        f.dataLock.refreshFromImage();
        QCOMPARE(page.strip(3)->gainBox()->value(), 600);
        QVERIFY(!page.strip(3)->bypassButton()->isChecked());
        // The curve is drawn locked as well.
        QVERIFY(page.curve()->isLocked());
    }

    void channelButtonSelectsTheSharedChannel()
    {
        PageFixture f;
        f.image.output(5).setBandGain(9, 700);
        EQForm page(f.context);
        // The channel button writes the shared selection. The strips then show output 5's bands,
        // such as its 700 on band 9, and only route 5 is marked selected.
        click(page.route(5)->channelButton());
        QCOMPARE(f.selection.currentChannel(), 5);
        QCOMPARE(page.strip(9)->gainBox()->value(), 700);
        QVERIFY(page.route(5)->isSelected());
        QVERIFY(!page.route(0)->isSelected());
    }

    void stripBoxesStoreTheirCodes_data()
    {
        QTest::addColumn<int>("box");       // 0 frequency, 1 Q, 2 gain
        QTest::addColumn<QString>("input"); // typed text, or "up", "wheel up", "wheel down"
        QTest::addColumn<int>("hz");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("gain");
        // Band 6 of output 2 starts at 63 Hz, code 133 (Q 1.007), 0 dB.
        QTest::addRow("frequency typed") << 0 << "55" << 55 << 133 << 600;
        QTest::addRow("frequency up arrow") << 0 << "up" << 64 << 133 << 600;
        QTest::addRow("frequency wheel up") << 0 << "wheel up" << 64 << 133 << 600;
        QTest::addRow("Q typed, to the nearest entry of the table") << 1 << "2.0" << 63 << 67 << 600;
        QTest::addRow("Q up arrow, one code") << 1 << "up" << 63 << 134 << 600;
        QTest::addRow("Q wheel down") << 1 << "wheel down" << 63 << 132 << 600;
        QTest::addRow("gain typed") << 2 << "-3.5" << 63 << 133 << 565;
        QTest::addRow("gain up arrow, one gain step") << 2 << "up" << 63 << 133 << 601;
        QTest::addRow("gain wheel down") << 2 << "wheel down" << 63 << 133 << 599;
    }

    void stripBoxesStoreTheirCodes()
    {
        QFETCH(int, box);
        QFETCH(QString, input);
        QFETCH(int, hz);
        QFETCH(int, width);
        QFETCH(int, gain);
        PageFixture f;
        EQForm page(f.context);
        // The page is shown and activated, because arrow keys and the wheel act only on a box that
        // has the focus.
        page.show();
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        // The channel is chosen after the page is built, so the strips must follow the selection
        // to edit output 2.
        f.selection.setCurrentChannel(2);
        OutEQControls* strip = page.strip(5);
        NumSpin* target = box == 0   ? strip->frequencyBox()
                          : box == 1 ? strip->bandwidthBox()
                                     : strip->gainBox();
        if (input == QLatin1String("up")) {
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Up);
        } else if (input.startsWith(QLatin1String("wheel"))) {
            target->setFocus();
            QVERIFY(target->hasFocus()); // the wheel steps a box only while it has the focus
            const QPoint at = target->rect().center();
            // 120 is one notch of a standard wheel in Qt's angle delta, in eighths of a degree.
            const int delta = input.endsWith(QLatin1String("up")) ? 120 : -120;
            // The pixel delta is left empty and only the angle delta is set.
            QWheelEvent notch(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(target, &notch);
        } else {
            typeInto(target, input);
        }
        // The block is read back from the image after the edit, so the box's stored codes are
        // checked and not only its display.
        const OutputBlock block = f.image.output(2);
        QCOMPARE(block.bandFrequency(5), hz);
        QCOMPARE(block.bandWidth(5), width);
        QCOMPARE(block.bandGain(5), gain);
        // The box's value is the stored code itself, not a Hz, Q or dB figure.
        QCOMPARE(target->value(), box == 0 ? hz : box == 1 ? width : gain);
    }

    void typedGainReachesTheProcessor()
    {
        PageFixture f;
        // Connects the fixture to its simulated processor, so edits are sent as frames.
        QVERIFY(f.connect());
        EQForm page(f.context);
        f.selection.setCurrentChannel(2);
        // The log is cleared so that only frames caused by the typed gain are searched.
        f.transport.processor().clearLog();
        typeInto(page.strip(5)->gainBox(), QStringLiteral("-3.5"));
        QCOMPARE(f.image.output(2).bandGain(5), 565);
        // Output 2, record 5: its factory frequency 63 Hz, gain 565 (-3.5 dB), bandwidth 133.
        const QByteArray record = bandRecord(63, 565, 133);
        // Sending is asynchronous, so the check retries until the processor holds the record.
        // Record 5 starts at byte 5 * 8 = 40 of the output block.
        QTRY_VERIFY(f.transport.processor().outputBlock(2).mid(5 * 8, 8) == record);
        bool written = false;
        for (const QByteArray& frame : f.transport.processor().requestLog())
            written = written || (quint8(frame[4]) == 0xA1 && frame[7] == 4 && frame[8] == 2 &&
                                  frame[9] == 5 && frame.mid(14, 8) == record);
        QVERIFY(written);
    }

    // A measurement is loaded for the output shown, stays with it (and with
    // the tool, over a new page), follows the output shown and is cleared; a
    // file that is not a measurement is refused with the line and nothing changes.
    void measurementFollowsItsOutput()
    {
        QTemporaryDir files;
        const QString good = files.filePath(QStringLiteral("ch3.txt"));
        QFile g(good);
        QVERIFY(g.open(QIODevice::WriteOnly));
        // A comment line, a column header and four rows of frequency, level and phase. The 84 dB
        // rows fall in the 200 Hz to 2 kHz span used for levelling.
        g.write("* measured at the driver's seat\nFreq(Hz) SPL(dB) Phase(degrees)\n"
                "20 80 0\n200 84 0\n2000 84 0\n20000 78 0\n");
        g.close();
        const QString bad = files.filePath(QStringLiteral("bad.csv"));
        QFile b(bad);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write("frequency,dB\n100,80\nloud,81\n");
        b.close();

        PageFixture f;
        f.selection.setCurrentChannel(2);
        {
            // The page lives only in this block, so the measurement checked after it has outlived
            // the page that loaded it.
            EQForm page(f.context);
            QVERIFY(!page.curve()->hasMeasurement());
            // The fixture's file dialog returns this path on its next open.
            f.window.dialogs.nextOpen = good;
            page.roomEqButton()->loadMeasurement();
            QVERIFY(page.curve()->hasMeasurement());
            // Levelled on 200 Hz - 2 kHz: 84 dB there becomes 0 dB.
            QVERIFY(qAbs(page.curve()->predictedResult()[120] - page.curve()->filter().totalResponse()[120]) <
                    1e-9);

            // Changing the output shown hides output 2's measurement, and output 3 has none.
            f.selection.setCurrentChannel(3);
            QVERIFY(!page.curve()->hasMeasurement());
            f.window.dialogs.nextOpen = bad;
            // Answers the error box shown for the refused file.
            QMsgBox::setNextAnswer(QMsgBox::Next);
            page.roomEqButton()->loadMeasurement();
            QVERIFY(QMsgBox::lastShown().text.contains(QStringLiteral("bad.csv: line 3")));
            QVERIFY(!page.curve()->hasMeasurement());
        }
        // Kept with the tool: a new page on output 3 shows it again.
        f.selection.setCurrentChannel(2);
        // A new page on output 2 finds the measurement loaded through the first page.
        EQForm page(f.context);
        QVERIFY(page.curve()->hasMeasurement());
        page.roomEqButton()->clearMeasurement();
        QVERIFY(!page.curve()->hasMeasurement());
        // Leaving output 2 and coming back does not bring the measurement back, so clearing
        // removed it rather than hiding it.
        f.selection.setCurrentChannel(3);
        f.selection.setCurrentChannel(2);
        QVERIFY(!page.curve()->hasMeasurement());
    }

    // Each band strip stands under its band's frequency on the curve once the
    // curve leaves every strip its width (a maximised window); on a narrower
    // curve they stand side by side, in band order, inside the row.
    void stripsStandUnderTheirBands_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("aligned");
        // The two 1.25 rows are the scale-1 sizes times 1.25, for example 1280 x 700 becomes 1600
        // x 875.
        QTest::newRow("1, maximised on 1920x1080") << 1.0 << QSize(1920, 1000) << true;
        QTest::newRow("1, 2560x1440") << 1.0 << QSize(2560, 1360) << true;
        QTest::newRow("1.25, 2560x1440") << 1.25 << QSize(2560, 1360) << true;
        QTest::newRow("1, designed size") << 1.0 << QSize(1280, 700) << false;
        QTest::newRow("1.25, designed size") << 1.25 << QSize(1600, 875) << false;
    }
    void stripsStandUnderTheirBands()
    {
        QFETCH(double, scale);
        QFETCH(QSize, size);
        QFETCH(bool, aligned);
        ScaleFactor::set(scale);
        PageFixture f;
        EQForm page(f.context);
        page.resize(size);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Back from larger, as after un-maximising, and up again: the strips follow both ways.
        for (const QSize& s : {size + QSize(400, 100), size}) {
            page.resize(s);
            // Lets the layouts act on the resize before the positions are read.
            QCoreApplication::processEvents();
            const CCFStatic* curve = page.curve();
            QRect previous;
            for (int b = 0; b < out::BandCount; ++b) {
                const QWidget* strip = page.strip(b);
                // The strip's rectangle in page coordinates.
                const QRect r(strip->mapTo(&page, QPoint()), strip->size());
                // Where band b's default frequency falls on the curve, in page coordinates, as the
                // curve's left edge plus its x for that frequency.
                const double bandX = curve->mapTo(&page, QPoint()).x() +
                                     curve->filter().curveX(ParameterImage::defaultBandFrequency(b));
                if (aligned)
                    QVERIFY2(qAbs(r.center().x() + 0.5 - bandX) <= 2.0,
                             qPrintable(QStringLiteral("band %1: strip centre %2, curve %3")
                                            .arg(b + 1)
                                            .arg(r.center().x())
                                            .arg(bandX)));
                // Every strip lies inside the page, and each one starts right of the one before
                // it, so the strips are in band order and do not overlap.
                QVERIFY(r.left() >= 0 && r.right() < page.width());
                if (b > 0)
                    QVERIFY2(r.left() > previous.right(), qPrintable(QStringLiteral("band %1").arg(b + 1)));
                previous = r;
            }
            // The titles stay left of band 1, not under it.
            const QWidget* title = page.findChild<QLabel*>(QStringLiteral("EQ_Freq_Title"));
            // The right edge of the title label must not pass the left edge of band 1's strip.
            QVERIFY(title->mapTo(&page, QPoint(title->width(), 0)).x() <=
                    page.strip(0)->mapTo(&page, QPoint()).x());
        }
        // The global scale is put back for the tests that follow.
        ScaleFactor::set(1.0);
    }

    // The EQ step box shows its longest entry and its arrow uncut, in each
    // language at scale 1 and 1.25, with the theme's style sheet and fonts,
    // on the page at its smallest.
    void stepBoxShowsItsLongestEntry_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<double>("scale");
        // Three languages, each at two scales, make six rows.
        for (int language : {Language::Chinese, Language::English, Language::Japanese})
            for (double scale : {1.0, 1.25})
                QTest::addRow("language %d, scale %.2f", language, scale) << language << scale;
    }
    void stepBoxShowsItsLongestEntry()
    {
        QFETCH(int, language);
        QFETCH(double, scale);
        QVERIFY(Language::instance().setLanguage(language));
        Theme::useFontsFor(language);
        ScaleFactor::set(scale);
        qApp->setStyleSheet(Theme::styleSheet(scale));
        {
            PageFixture f;
            EQForm page(f.context);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            // The page at its smallest, where the step box has the least room.
            page.resize(page.minimumSizeHint());
            QCoreApplication::processEvents();
            QComboBox* box = page.linePanel()->stepBox();
            // Nothing of it is cut off by the panels it sits in.
            QCOMPARE(box->visibleRegion().boundingRect(), box->rect());
            for (int i = 0; i < box->count(); ++i) {
                // For each entry the style is asked for its field and arrow rectangles, as if that
                // entry were the current one.
                QStyleOptionComboBox option;
                option.initFrom(box);
                option.currentText = box->itemText(i);
                option.subControls = QStyle::SC_All;
                const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                 QStyle::SC_ComboBoxEditField, box);
                const QRect arrow =
                    box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
                QVERIFY2(field.width() >= box->fontMetrics().horizontalAdvance(box->itemText(i)),
                         qPrintable(QStringLiteral("%1 in %2 px").arg(box->itemText(i)).arg(field.width())));
                QVERIFY(box->rect().contains(arrow));
                // The field may end at most on the arrow's first column, so the text and the arrow
                // do not overlap.
                QVERIFY(field.right() < arrow.left() + 1);
            }
        }
        // Clears the style sheet, scale and language so later tests start with no style sheet, at
        // scale 1, in Chinese with its fonts.
        qApp->setStyleSheet(QString());
        ScaleFactor::set(1.0);
        QVERIFY(Language::instance().setLanguage(Language::Chinese));
        Theme::useFontsFor(Language::Chinese);
    }

private:
    // Holds the redirected settings for the whole run and is removed with the test object.
    QTemporaryDir m_settings;
};

// Creates the application and runs each private slot as a test, with every data row.
QTEST_MAIN(TestEQForm)
#include "test_eqform.moc"
