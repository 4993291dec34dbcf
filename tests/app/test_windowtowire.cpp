// A user action on the main window, carried out with real key, wheel and mouse
// events, against the request frames the simulated processor takes because of
// it. Every page adds its actions to this table.
//
// The expected frames are written out from the processor's frame layout and
// the factory values of the system record (master gain 27, amplifier off,
// noise gate 55, attenuation 100, master on, no power-off delay), not taken
// from the tool's own codec.
#include "AMPDialog.h"
#include "CCFStatic.h"
#include "CH_OutRoute.h"
#include "DataLock.h"
#include "EQForm.h"
#include "EncryPwd_Dlg.h"
#include "HPFForm.h"
#include "MainGain_Dlg.h"
#include "NumSpin.h"
#include "OptionsMenuBtn.h"
#include "OutEQControls.h"
#include "PageContext.h"
#include "PhaseGainForm.h"
#include "PictureButton.h"
#include "PixmapSlider.h"
#include "PresetDocument.h"
#include "QMsgBox.h"
#include "QtPresetFileDialogs.h"
#include "RoomEqButton.h"
#include "ShortcutsDlg.h"
#include "TunerFixture.h"
#include "WireActions.h"
#include "WireFrame.h"
#include "WireRows.h"

#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <cmath>

using namespace tunertest;

namespace {

// System item 5 (bytes 8..15) written with master gain 27 and master on: the factory values.
const char* const MasterOnFrame = "7c7c7ceea10100090500000008001b00003700640100edaa";
// The same with master on 0.
const char* const MasterOffFrame = "7c7c7ceea10100090500000008001b00003700640000ecaa";

MainGain_Dlg* masterBar(TunerFixture& tuner)
{
    return tuner.window->mainGain();
}

void typeMasterVolume(TunerFixture& tuner)
{
    NumSpin* spin = masterBar(tuner)->spin();
    spin->setFocus();
    QLineEdit* edit = spin->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("20"));
    // Typed text is taken when the box loses the focus.
    masterBar(tuner)->slider()->setFocus();
}

void wheelMasterVolume(TunerFixture& tuner)
{
    NumSpin* spin = masterBar(tuner)->spin();
    spin->setFocus();
    const QPoint at = spin->rect().center();
    QWheelEvent notch(at, spin->mapToGlobal(at), QPoint(), QPoint(0, QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(spin, &notch);
}

void clickMasterMute(TunerFixture& tuner)
{
    QTest::mouseClick(masterBar(tuner)->muteButton(), Qt::LeftButton);
}

void optionsEntry(TunerFixture& tuner, const char* entry)
{
    OptionsMenuBtn* options = tuner.window->optionsButton();
    QVERIFY(clickMenuEntry(options, options->menu(), entry));
}

void switchAmplifierOn(TunerFixture& tuner)
{
    bool switched = false;
    whenModal(tuner.window.get(), [&switched](QWidget* modal) {
        auto* dialog = qobject_cast<AMPDialog*>(modal);
        if (!dialog)
            return;
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("QBtn_NoiseSwitch")),
                          Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("QB_CloseDlg")), Qt::LeftButton);
        switched = true;
    });
    optionsEntry(tuner, "Act_Amp");
    QVERIFY(switched);
}

// The keyboard shortcuts, from the options menu or by F1: a dialog that sends nothing.
void showShortcuts(TunerFixture& tuner, bool byKey)
{
    bool shown = false;
    whenModal(tuner.window.get(), [&shown](QWidget* modal) {
        auto* dialog = qobject_cast<ShortcutsDlg*>(modal);
        if (!dialog)
            return;
        shown = true;
        dialog->reject();
    });
    if (byKey)
        QTest::keyClick(tuner.window.get(), Qt::Key_F1);
    else
        optionsEntry(tuner, "Act_Shortcuts");
    QVERIFY(shown);
}

void answerFactoryReset(TunerFixture& tuner, int answer)
{
    QMsgBox::setNextAnswer(answer);
    optionsEntry(tuner, "Act_Reset");
}

void loadPresetFile(TunerFixture& tuner, const QString& path)
{
    QtPresetFileDialogs::setNextFileName(path);
    QWidget* fileButton = tuner.window->findChild<QPushButton*>(QStringLiteral("QB_File_Menu"));
    QVERIFY(fileButton);
    QVERIFY(clickMenuEntry(fileButton, tuner.window->findChild<QMenu*>(QStringLiteral("FILEMENU")),
                           "Act_OpenSingle"));
}

// The encryption button's dialog, answered with `password`, typed again as
// `repeat` (the same when not given), and OK; closed if it stays open.
void lockWithPassword(TunerFixture& tuner, const QString& password, const QString& repeat = QString())
{
    whenModal(tuner.window.get(), [password, repeat](QWidget* modal) {
        auto* dialog = qobject_cast<EncryPwd_Dlg*>(modal);
        if (!dialog)
            return;
        QTest::keyClicks(dialog->passwordEdit(), password);
        QTest::keyClicks(dialog->repeatEdit(), repeat.isEmpty() ? password : repeat);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("QB_next")), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::mouseClick(tuner.window->findChild<QPushButton*>(QStringLiteral("QBtn_Encry")), Qt::LeftButton);
}

// The encryption button's dialog on data locked with "Tun3Up": the lock is
// on the processor before the log starts; then "清空数据…" and `answer` in the
// box that asks again.
void clearLockedData(TunerFixture& tuner, int answer)
{
    tuner.window->pageContext().dataLock.lock("Tun3Up");
    QVERIFY(tuner.waitIdle());
    tuner.clearLog();
    whenModal(tuner.window.get(), [answer](QWidget* modal) {
        auto* dialog = qobject_cast<EncryPwd_Dlg*>(modal);
        if (!dialog)
            return;
        QMsgBox::setNextAnswer(answer);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("QB_clear")), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject(); // the box said no: the user closes the dialog
    });
    QTest::mouseClick(tuner.window->findChild<QPushButton*>(QStringLiteral("QBtn_Encry")), Qt::LeftButton);
}

EQForm* eqPage(TunerFixture& tuner)
{
    return showPage<EQForm>(tuner, PageId::Eq);
}

// Band 19 of CH-1 (1250 Hz, 0 dB) dragged on the curve to the level of `db`
// and to `hz` sideways: pointed at, pressed, moved once and released. One
// move, so that the link cannot send a step between.
void dragBandOnCurve(TunerFixture& tuner, double hz, double db)
{
    CCFStatic* curve = eqPage(tuner)->curve();
    const EQFilter& plot = curve->filter();
    const QPoint from(int(std::lround(plot.curveX(1250))),
                      int(std::lround(plot.handleRect(18).center().y())));
    // At the level or a pixel above it, never past it: the drag stores the level itself.
    const QPoint to(int(std::lround(plot.curveX(hz))),
                    db == 0.0 ? from.y() : int(std::floor(plot.curveY(db))));
    const auto send = [curve](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, curve->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(curve, &event);
    };
    send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(curve->selectedRow(), 18);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

} // namespace

class TestWindowToWire : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void actionSendsFrames_data();
    void actionSendsFrames();

private:
    QTemporaryDir m_files;
};

void TestWindowToWire::initTestCase()
{
    isolateSettings();
    QVERIFY(m_files.isValid());
}

void TestWindowToWire::init()
{
    QMsgBox::clearNextAnswers();
    QtPresetFileDialogs::clearNextFileNames();
}

void TestWindowToWire::actionSendsFrames_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QByteArrayList>("frames");

    // System item 5 carries master gain (bytes 8..9), amplifier switch (10),
    // noise gate (11), attenuation (13), master on (14), power-off delay (15).
    QTest::addRow("master volume typed into its number box")
        << Action(typeMasterVolume)
        << QByteArrayList{hex("7c7c7ceea10100090500000008001400003700640100e2aa")};
    QTest::addRow("master volume wheeled one notch up")
        << Action(wheelMasterVolume)
        << QByteArrayList{hex("7c7c7ceea10100090500000008001c00003700640100eaaa")};
    QTest::addRow("master mute clicked") << Action(clickMasterMute) << QByteArrayList{hex(MasterOffFrame)};
    QTest::addRow("master mute toggled by a screen reader")
        << Action([](TunerFixture& t) { toggleAccessibly(masterBar(t)->muteButton()); })
        << QByteArrayList{hex(MasterOffFrame)};
    QTest::addRow("built-in amplifier switched on in its dialog")
        << Action(switchAmplifierOn)
        << QByteArrayList{hex("7c7c7ceea10100090500000008001b00013700640100ecaa")};
    // System id 96 with eight zero bytes, then the reads of connecting: the
    // window shows what the processor holds after the reset.
    QTest::addRow("factory reset confirmed")
        << Action([](TunerFixture& t) { answerFactoryReset(t, QMsgBox::Next); })
        << (QByteArrayList{hex("7c7c7ceea10100096000000008000000000000000000c1aa")} + connectTimeReads());
    QTest::addRow("factory reset refused")
        << Action([](TunerFixture& t) { answerFactoryReset(t, QMsgBox::Cancel); }) << QByteArrayList{};
    QTest::addRow("keyboard shortcuts shown from the options menu")
        << Action([](TunerFixture& t) { showShortcuts(t, false); }) << QByteArrayList{};
    QTest::addRow("keyboard shortcuts shown by F1")
        << Action([](TunerFixture& t) { showShortcuts(t, true); }) << QByteArrayList{};

    // The EQ page. An output's record b (0..30) is its band b: frequency, gain
    // and bandwidth codes, little-endian, and two zero bytes. Record 31 holds
    // channel on, polarity, channel gain, delay, EQ mode and link byte.
    QTest::addRow("EQ band gain typed into a band strip")
        << Action([](TunerFixture& t) { typeInto(eqPage(t)->strip(4)->gainBox(), QStringLiteral("2.0")); })
        << QByteArrayList{wireFrame(0xA1, 0, 4, 0, 4, wireBytes({50, 0, 0x6c, 0x02, 133, 0, 0, 0})),
                          customName()};
    QTest::addRow("EQ output muted in the channel list") << Action([](TunerFixture& t) {
        QTest::mouseClick(eqPage(t)->route(2)->muteButton(), Qt::LeftButton);
    }) << QByteArrayList{wireFrame(0xA1, 0, 4, 2, 31, wireBytes({0, 0, 0x58, 0x02, 0, 0, 0, 0}))};
    QTest::addRow("EQ switched to graphic mode") << Action([](TunerFixture& t) {
        QMsgBox::setNextAnswer(QMsgBox::Next);
        QTest::mouseClick(eqPage(t)->findChild<QRadioButton*>(QStringLiteral("QRB_GEQ")), Qt::LeftButton);
    }) << QByteArrayList{wireFrame(0xA1, 0, 4, 0, 31, wireBytes({1, 0, 0x58, 0x02, 0, 0, 1, 0}))};
    QTest::addRow("EQ switched to graphic mode by a screen reader") << Action([](TunerFixture& t) {
        QMsgBox::setNextAnswer(QMsgBox::Next);
        toggleAccessibly(eqPage(t)->findChild<QRadioButton*>(QStringLiteral("QRB_GEQ")));
    }) << QByteArrayList{wireFrame(0xA1, 0, 4, 0, 31, wireBytes({1, 0, 0x58, 0x02, 0, 0, 1, 0}))};
    // Band 19 of CH-1 on the curve: record 18, 1250 Hz (0x04e2), bandwidth code 133.
    QTest::addRow("EQ band dragged straight down on the curve")
        << Action([](TunerFixture& t) { dragBandOnCurve(t, 1250, -6.0); })
        << QByteArrayList{wireFrame(0xA1, 0, 4, 0, 18, wireBytes({0xe2, 0x04, 0x1c, 0x02, 133, 0, 0, 0})),
                          customName()};
    // Sideways the band goes to the grid point the processor computes it at: 2000 Hz (0x07d0).
    QTest::addRow("EQ band dragged sideways on the curve")
        << Action([](TunerFixture& t) { dragBandOnCurve(t, 2000, 0.0); })
        << QByteArrayList{wireFrame(0xA1, 0, 4, 0, 18, wireBytes({0xd0, 0x07, 0x58, 0x02, 133, 0, 0, 0})),
                          customName()};
    // A measurement stays with the tool: loading or clearing one sends nothing.
    QTest::addRow("EQ measurement loaded from the room-EQ menu") << Action([](TunerFixture& t) {
        static QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("seat.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("frequency,dB\n20,70\n20000,70\n") > 0);
        file.close();
        QtPresetFileDialogs::setNextFileName(path);
        RoomEqButton* button = eqPage(t)->roomEqButton();
        QVERIFY(clickMenuEntry(button, button->menu(), "Act_LoadMeasurement"));
        QVERIFY(eqPage(t)->curve()->hasMeasurement());
        QVERIFY(clickMenuEntry(button, button->menu(), "Act_ClearMeasurement"));
        QVERIFY(!eqPage(t)->curve()->hasMeasurement());
    }) << QByteArrayList{};

    // The crossover and gain/phase panels of the EQ page, on output 0 (a
    // front left tweeter: high-pass 5000 Hz, Linkwitz-Riley, slope 1; low-pass
    // 20000 Hz, slope 0; gain 600). Record 32 holds both filters, record 35
    // the phase angle after byte 280 (20).
    QTest::addRow("EQ high-pass frequency typed into its panel")
        << Action([](TunerFixture& t) {
               typeInto(eqPage(t)->highPassPanel()->findChild<NumSpin*>(QStringLiteral("QSP_HiFreq")),
                        QStringLiteral("4000"));
           })
        << QByteArrayList{wireFrame(0xA1, 0, 4, 0, 32, wireBytes({0xa0, 0x0f, 0, 1, 0x20, 0x4e, 0, 0})),
                          customName()};
    QTest::addRow("EQ channel gain typed into its panel") << Action([](TunerFixture& t) {
        typeInto(eqPage(t)->gainPhasePanel()->findChild<NumSpin*>(QStringLiteral("spinBox_CH_Gain")),
                 QStringLiteral("-3"));
    }) << QByteArrayList{wireFrame(0xA1, 0, 4, 0, 31, wireBytes({1, 0, 0x3a, 0x02, 0, 0, 0, 0}))};
    QTest::addRow("EQ polarity inverted") << Action([](TunerFixture& t) {
        QTest::mouseClick(eqPage(t)->gainPhasePanel()->findChild<QPushButton*>(QStringLiteral("QBtn_Phase")),
                          Qt::LeftButton);
    }) << QByteArrayList{wireFrame(0xA1, 0, 4, 0, 31, wireBytes({1, 1, 0x58, 0x02, 0, 0, 0, 0}))};
    QTest::addRow("EQ phase angle typed into its panel") << Action([](TunerFixture& t) {
        typeInto(eqPage(t)->gainPhasePanel()->findChild<NumSpin*>(QStringLiteral("spinBox_Phase")),
                 QStringLiteral("90"));
    }) << QByteArrayList{wireFrame(0xA1, 0, 4, 0, 35, wireBytes({20, 0, 65, 0, 0, 0, 0, 0})), customName()};

    // A preset of the factory image with two edits: the delay of output 2 and the gain of output 5.
    ParameterImage source;
    source.initialise();
    {
        const ImageLock lock(source);
        quint8* out2 = source.outputBytes(lock, 2);
        out2[252] = 123; // delay, 123 samples
        quint8* out5 = source.outputBytes(lock, 5);
        out5[250] = quint8(300 & 0xFF); // channel gain code 300
        out5[251] = quint8(300 >> 8);
    }
    const QString path = m_files.filePath(QStringLiteral("wire.jssh"));
    QVERIFY(PresetDocument(source).write(path, true));
    // Master off, every output block of group 0 whole (296 bytes, data id 0),
    // master on, then the file's name as the name of the current program.
    QByteArrayList fileFrames{hex(MasterOffFrame)};
    {
        const ImageLock lock(source);
        for (int channel = 0; channel < 12; ++channel)
            fileFrames << wireFrame(
                0xA1, 0, 4, channel, 0,
                QByteArray(reinterpret_cast<const char*>(source.outputBytes(lock, channel)), 296));
    }
    fileFrames << hex(MasterOnFrame)
               << hex("7c7c7ceea101000900000000100077697265000000000000000000000000b0aa");
    QTest::addRow("preset file loaded from the file menu")
        << Action([path](TunerFixture& t) { loadPresetFile(t, path); }) << fileFrames;

    // The data lock: record 36 of every output holds its lock marker (byte
    // 288, "!" or a space), a reserved space, and in output 0 the password.
    QByteArrayList lockFrames;
    for (int channel = 0; channel < 12; ++channel) {
        const QByteArray password = channel == 0 ? QByteArray("Tun3Up") : QByteArray("     ").append('\0');
        lockFrames << wireFrame(0xA1, 0, 4, channel, 36, QByteArray("! ").append(password));
    }
    QTest::addRow("data locked with a password")
        << Action([](TunerFixture& t) { lockWithPassword(t, QStringLiteral("Tun3Up")); }) << lockFrames;
    QTest::addRow("data lock refused: the password typed again differs") << Action([](TunerFixture& t) {
        QMsgBox::setNextAnswer(QMsgBox::Next); // the mismatch notice
        lockWithPassword(t, QStringLiteral("Tun3Up"), QStringLiteral("Tun3Uq"));
        QVERIFY(!t.window->dataLock().isLocked());
    }) << QByteArrayList{};
    // Clearing puts every output back to its role's defaults, which for the
    // factory tuning is the factory tuning, unlocked, as one transfer.
    ParameterImage factory;
    factory.initialise();
    QByteArrayList clearFrames{hex(MasterOffFrame)};
    {
        const ImageLock lock(factory);
        for (int channel = 0; channel < 12; ++channel)
            clearFrames << wireFrame(
                0xA1, 0, 4, channel, 0,
                QByteArray(reinterpret_cast<const char*>(factory.outputBytes(lock, channel)), 296));
    }
    clearFrames << hex(MasterOnFrame);
    QTest::addRow("locked data cleared from the lock dialog")
        << Action([](TunerFixture& t) { clearLockedData(t, QMsgBox::Next); }) << clearFrames;
    QTest::addRow("locked data kept: the clear box answered no")
        << Action([](TunerFixture& t) { clearLockedData(t, QMsgBox::Cancel); }) << QByteArrayList{};

    addDelayPageRows();
    addHomePageRows();
    addMixerPageRows();
    addPresetPanelRows();
    addKeptTuningRows();
    addRoomEqRows();
    addUndoRows();
    addLinkRows();
}

void TestWindowToWire::actionSendsFrames()
{
    QFETCH(Action, action);
    QFETCH(QByteArrayList, frames);
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    QVERIFY(tuner.connect());
    QVERIFY(tuner.waitIdle());
    tuner.clearLog();

    action(tuner);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(tuner.waitIdle());
    const QVector<QByteArray> sent = tuner.requestsBesidesStatus();
    for (int i = 0; i < qMin(sent.size(), frames.size()); ++i)
        QVERIFY2(sent.at(i) == frames.at(i), qPrintable(QStringLiteral("frame %1: %2, expected %3")
                                                            .arg(i)
                                                            .arg(QString::fromLatin1(sent.at(i).toHex()))
                                                            .arg(QString::fromLatin1(frames.at(i).toHex()))));
    if (sent.size() != frames.size())
        for (const QByteArray& f : sent)
            qWarning("%s", f.toHex().constData());
    QCOMPARE(sent.size(), frames.size());
}

QTEST_MAIN(TestWindowToWire)
#include "test_windowtowire.moc"
