// What the window shows and offers when the processor and the tool disagree:
// after a factory reset, after edits made while disconnected, and after a
// download that a lost link cut off part-way.
#include "EQForm.h"
#include "ImageLayout.h"
#include "KeptTuningDlg.h"
#include "OptionsMenuBtn.h"
#include "OutEQControls.h"
#include "PresetDocument.h"
#include "PresetPanelActions.h"
#include "QMsgBox.h"
#include "QtPresetFileDialogs.h"
#include "SimFaults.h"
#include "USBTempForm.h"
#include "WireActions.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstring>

using namespace vqd;
using namespace tunertest;

namespace {

// Reads a little-endian 16-bit value: the byte at offset is the low half and the next byte is the
// high half. Each byte goes through quint8 first, so a byte of 0x80 or more is not sign-extended.
// For example, the bytes 0x6C, 0x02 give 0x026C, which is 620 (Plus2dB).
quint16 u16At(const QByteArray& bytes, int offset)
{
    return quint16(quint8(bytes[offset]) | quint8(bytes[offset + 1]) << 8);
}

// Band 4 of output 1 (index 0): its gain code.
constexpr int Band4Gain = out::bandOffset(4) + out::BandGain;
// FlatGain is what the processor's band holds before any edit, which the differences list shows as
// +0.0dB. Plus2dB, 20 codes above it, is what typing 2.0 into the gain box gives.
constexpr int FlatGain = 600;
constexpr int Plus2dB = 620;

// Reads from the simulated processor's own memory for output index 0, so it shows what was
// actually written over the link. windowBand4Gain reads the tool's image instead, and the tests
// compare the two to tell whose tuning won.
int processorBand4Gain(TunerFixture& tuner)
{
    return u16At(tuner.sim().outputBlock(0), Band4Gain);
}

int windowBand4Gain(TunerFixture& tuner)
{
    return tuner.image.output(0).u16(Band4Gain);
}

// Answers the next kept-tuning dialog with its send or keep button; `differences` gets its list.
void answerKeptTuning(TunerFixture& tuner, bool send, QString* differences = nullptr,
                      QString* title = nullptr)
{
    // The handler runs for the next modal the window opens and leaves alone any modal that is not
    // the kept-tuning dialog. The strings are filled before the button is clicked, and callers
    // wait on them being non-empty to know the dialog came up.
    whenModal(tuner.window.get(), [send, differences, title](QWidget* modal) {
        auto* dialog = qobject_cast<KeptTuningDlg*>(modal);
        if (!dialog)
            return;
        if (differences)
            *differences = dialog->differencesView()->toPlainText();
        if (title)
            *title = dialog->titleLabel()->text();
        QTest::mouseClick(send ? dialog->sendButton() : dialog->keepButton(), Qt::LeftButton);
    });
}

// The three ways a download starts in cutOffDownloadIsSentAgain: opening a whole-machine file,
// opening a single preset file, or storing the current program to a slot. The test data carries
// the value as an int.
enum class Cut
{
    WholeMachineFile,
    SingleFile,
    SlotStore
};

// True only while the active modal widget is a kept-tuning dialog; any other message box being up
// counts as false.
bool dialogUp()
{
    return qobject_cast<KeptTuningDlg*>(QApplication::activeModalWidget()) != nullptr;
}

void unplugAndWait(TunerFixture& tuner)
{
    // Queues the answer for the message box that losing the link brings up, so nothing is left
    // waiting on it. It then waits up to five seconds for the window to notice the link is gone.
    QMsgBox::setNextAnswer(QMsgBox::Next);
    tuner.transport.unplug();
    QTRY_VERIFY_WITH_TIMEOUT(!tuner.window->isConnected(), 5000);
}

} // namespace

class TestKeptTuning : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void factoryResetShowsWhatTheProcessorHolds();
    void offlineEditChoice_data();
    void offlineEditChoice();
    void nothingChangedOfflineAsksNothing();
    void offlineFileLoadIsOffered();
    void cutOffDownloadIsSentAgain_data();
    void cutOffDownloadIsSentAgain();

private:
    // Holds the preset files the tests write; QTemporaryDir removes it with the test object.
    QTemporaryDir m_dir;
};

void TestKeptTuning::initTestCase()
{
    isolateSettings();
}

void TestKeptTuning::init()
{
    // An answer queued by one test function and left unused must not answer a box in the next one.
    QMsgBox::clearNextAnswers();
}

void TestKeptTuning::factoryResetShowsWhatTheProcessorHolds()
{
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    // A processor that is not at its factory settings: a named program and a power-off delay.
    QByteArray memory = tuner.sim().memory();
    // Group 0 starts right after the system block. Its first 16 bytes are the program name, padded
    // here with zero bytes to the full width.
    const int group0 = layout::SystemSize;
    memory.replace(group0, 16, QByteArray("Shop tune").leftJustified(16, '\0'));
    memory[sys::PowerOffDelay] = 9;
    // Changed before connecting, so the connect-time reads bring the non-factory values into the
    // window, as the next checks show.
    tuner.sim().setMemory(memory);
    QVERIFY(tuner.connect());
    QVERIFY(tuner.waitIdle());
    QVERIFY(tuner.window->presetNameLabel()->text().contains(QStringLiteral("Shop tune")));
    QCOMPARE(tuner.image.system().u8(sys::PowerOffDelay), 9);

    // Queued before the menu entry is clicked, so the message box the reset shows is answered
    // without blocking.
    QMsgBox::setNextAnswer(QMsgBox::Next);
    OptionsMenuBtn* options = tuner.window->optionsButton();
    QVERIFY(clickMenuEntry(options, options->menu(), "Act_Reset"));
    QTRY_COMPARE_WITH_TIMEOUT(QMsgBox::lastShown().text, QStringLiteral("已恢复出厂设置"), 5000);
    QVERIFY(tuner.waitIdle());

    // After the reset, the simulator's memory is the reference. The window must show what the
    // processor now holds, not the name and delay it read at connect.
    const QByteArray factory = tuner.sim().memory();
    QCOMPARE(tuner.image.system().u8(sys::PowerOffDelay), int(quint8(factory[sys::PowerOffDelay])));
    // fromLatin1 on constData stops at the first zero byte, so the 16-byte padded name compares as
    // its text alone.
    QCOMPARE(tuner.image.groupName(0), QString::fromLatin1(factory.mid(group0, 16).constData()));
    QVERIFY(!tuner.window->presetNameLabel()->text().contains(QStringLiteral("Shop tune")));
}

void TestKeptTuning::offlineEditChoice_data()
{
    QTest::addColumn<bool>("send");
    QTest::newRow("send the tool's tuning") << true;
    QTest::newRow("keep the processor's") << false;
}

void TestKeptTuning::offlineEditChoice()
{
    QFETCH(bool, send);
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    QVERIFY(tuner.connect());
    QVERIFY(tuner.waitIdle());
    unplugAndWait(tuner);
    // While disconnected, the temperature shows no reading rather than a stale or zero value.
    QCOMPARE(tuner.window->usbTempForm()->shownTemperature(), int(USBTempForm::NoReading));

    // The pages stay editable while disconnected.
    tuner.window->showPage(PageId::Eq);
    auto* eq = static_cast<EQForm*>(tuner.window->page(PageId::Eq));
    // strip(4) is the fifth band, which the differences list calls EQ 5; output index 0 appears
    // there as CH-1.
    typeInto(eq->strip(4)->gainBox(), QStringLiteral("2.0"));
    QCOMPARE(windowBand4Gain(tuner), Plus2dB);

    QString differences;
    // Registered before plugging back in, since the dialog comes up during the reconnect. The
    // later wait on differences being non-empty is what proves it was shown and answered.
    answerKeptTuning(tuner, send, &differences);
    tuner.transport.plugIn();
    QTRY_VERIFY_WITH_TIMEOUT(tuner.window->isConnected(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!differences.isEmpty(), 5000);
    QVERIFY2(differences.contains(QStringLiteral("CH-1 EQ 5 gain: +0.0dB -> +2.0dB")),
             qPrintable(differences));
    QVERIFY(tuner.waitIdle());

    // Send makes the processor take the tool's +2 dB; keep makes the tool drop its edit and take
    // the processor's flat value. All three places must agree: the processor, the image and the
    // page's box.
    const int expected = send ? Plus2dB : FlatGain;
    QCOMPARE(processorBand4Gain(tuner), expected);
    QCOMPARE(windowBand4Gain(tuner), expected);
    QCOMPARE(eq->strip(4)->gainBox()->value(), expected);
}

void TestKeptTuning::nothingChangedOfflineAsksNothing()
{
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    QVERIFY(tuner.connect());
    QVERIFY(tuner.waitIdle());
    unplugAndWait(tuner);
    // The processor changes meanwhile (another tool): the tool had nothing of its own, so it just shows it.
    QByteArray memory = tuner.sim().memory();
    // Writes Plus2dB into the processor's output 0 block, low byte first, as u16At reads it. The
    // block sits after the system block at its own offset, while the tool's image still holds
    // FlatGain.
    memory[layout::SystemSize + layout::outputBlockOffset(0) + Band4Gain] = char(Plus2dB & 0xFF);
    memory[layout::SystemSize + layout::outputBlockOffset(0) + Band4Gain + 1] = char(Plus2dB >> 8);
    tuner.sim().setMemory(memory);
    tuner.transport.plugIn();
    QTRY_VERIFY_WITH_TIMEOUT(tuner.window->isConnected(), 5000);
    QVERIFY(tuner.waitIdle());
    QTRY_COMPARE_WITH_TIMEOUT(windowBand4Gain(tuner), Plus2dB, 5000);
    // Lets any dialog the reconnect queued come up before checking that none did.
    QCoreApplication::processEvents();
    QVERIFY(!dialogUp());
    // The link must also hold no offer to send; a missing visible dialog alone is not enough.
    QVERIFY(!tuner.link().keptTuning().isOffered());
}

void TestKeptTuning::offlineFileLoadIsOffered()
{
    // A single preset file with +2 dB on band 5 of output 1.
    ParameterImage source;
    source.initialise();
    {
        const ImageLock lock(source);
        quint8* block = source.outputBytes(lock, 0);
        // Same little-endian layout as the processor memory, written straight into the source
        // image while it is locked.
        block[Band4Gain] = quint8(Plus2dB & 0xFF);
        block[Band4Gain + 1] = quint8(Plus2dB >> 8);
    }
    const QString path = m_dir.filePath(QStringLiteral("offline.jssh"));
    // The true flag matches the single-preset case, as cutOffDownloadIsSentAgain passes !whole
    // here.
    QVERIFY(PresetDocument(source).write(path, true));

    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    // Answers the open-file dialog with this path instead of showing it.
    QtPresetFileDialogs::setNextFileName(path);
    QWidget* fileButton = tuner.window->findChild<QPushButton*>(QStringLiteral("QB_File_Menu"));
    QVERIFY(clickMenuEntry(fileButton, tuner.window->findChild<QMenu*>(QStringLiteral("FILEMENU")),
                           "Act_OpenSingle"));
    // The file loads into the window while no processor is connected, so the change is the tool's
    // own and the processor has not seen it.
    QCOMPARE(windowBand4Gain(tuner), Plus2dB);

    bool answered = false;
    whenModal(tuner.window.get(), [&answered](QWidget* modal) {
        if (auto* dialog = qobject_cast<KeptTuningDlg*>(modal)) {
            answered = true;
            QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
        }
    });
    // Connects directly. The tool holds an unsent change, so the kept-tuning dialog is expected
    // and is answered with send.
    tuner.window->SLOT_AutoConnectUSB();
    QTRY_VERIFY_WITH_TIMEOUT(answered, 5000);
    QVERIFY(tuner.waitIdle());
    QCOMPARE(processorBand4Gain(tuner), Plus2dB);
}

void TestKeptTuning::cutOffDownloadIsSentAgain_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("cutAfter"); // requests into the batch
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("refused"); // the processor refuses request `cutAfter` instead of going away
    // For example, 40 of 98 means the cut comes after the 40th request of a 98-request batch. The
    // refused rows set cutAfter to the batch's full size, 14 or 98, so the refused request is the
    // last one, which the row names call the closing master-on.
    QTest::newRow("whole-machine file, 40 of 98 written")
        << int(Cut::WholeMachineFile) << 40 << QStringLiteral("处理器已静音")
        << QStringLiteral("上次发送被中断") << false;
    QTest::newRow("single preset file, 6 of 14 written")
        << int(Cut::SingleFile) << 6 << QStringLiteral("处理器已静音") << QStringLiteral("上次发送被中断")
        << false;
    // Storing to a slot shows its own message and title, saying a save was cut off rather than a
    // send.
    QTest::newRow("slot 3 stored, 6 of 14 written")
        << int(Cut::SlotStore) << 6 << QStringLiteral("预设只写入了一部分")
        << QStringLiteral("上次保存被中断") << false;
    // A refused write is not taken: the batch is cut off at its last step, not complete.
    QTest::newRow("single preset file, closing master-on refused")
        << int(Cut::SingleFile) << 14 << QStringLiteral("处理器已静音") << QStringLiteral("上次发送被中断")
        << true;
    QTest::newRow("whole-machine file, closing master-on refused")
        << int(Cut::WholeMachineFile) << 98 << QStringLiteral("处理器已静音")
        << QStringLiteral("上次发送被中断") << true;
}

void TestKeptTuning::cutOffDownloadIsSentAgain()
{
    QFETCH(int, kind);
    QFETCH(int, cutAfter);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(bool, refused);

    // The tuning being written: a delay on output 3, and for a whole machine also a named slot 3.
    ParameterImage source;
    source.initialise();
    {
        const ImageLock lock(source);
        source.outputBytes(lock, 2)[out::Delay] = 48;
        // Slot 3 starts as a copy of slot 0 and is then named. After a full write, the processor's
        // slot 3 output blocks must therefore equal its slot 0 ones, as checked at the end.
        std::memcpy(source.groupBytes(lock, 3), source.groupBytes(lock, 0), layout::GroupSize);
    }
    QVERIFY(source.setGroupName(3, QStringLiteral("Slot three")));
    const bool whole = kind == int(Cut::WholeMachineFile);
    // The extension tells the two file kinds apart, and write gets true only for a single preset
    // file.
    const QString path = m_dir.filePath(whole ? QStringLiteral("shop.jsah") : QStringLiteral("shop.jssh"));
    QVERIFY(PresetDocument(source).write(path, !whole));

    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    QVERIFY(tuner.connect());
    QVERIFY(tuner.waitIdle());
    if (kind == int(Cut::SlotStore)) {
        // The tuning to store is the current program, edited first.
        tuner.image.output(2).setU16(out::Delay, 48);
        QVERIFY(tuner.waitIdle());
        passStartGuard(tuner);
    }

    // A whole-machine file reads the processor's six slots (72 requests) before its batch.
    const int reads = whole ? 72 : 0;
    SimFaults faults;
    if (refused)
        faults.rejectEvery = tuner.sim().requestCount() + reads + cutAfter;
    else
        faults.unplugAfter = tuner.sim().requestCount() + reads + cutAfter;
    tuner.sim().setFaults(faults);
    // A whole-machine load shows one more box before writing, so it needs an extra answer queued.
    if (whole)
        QMsgBox::setNextAnswer(QMsgBox::Next); // the warning that lists what the file replaces
    QMsgBox::setNextAnswer(QMsgBox::Next);
    if (kind == int(Cut::SlotStore)) {
        QVERIFY(storeToSlot(tuner, 3, QStringLiteral("Slot three")));
    } else {
        QtPresetFileDialogs::setNextFileName(path);
        QWidget* fileButton = tuner.window->findChild<QPushButton*>(QStringLiteral("QB_File_Menu"));
        QVERIFY(clickMenuEntry(fileButton, tuner.window->findChild<QMenu*>(QStringLiteral("FILEMENU")),
                               whole ? "Act_OpenAll" : "Act_OpenSingle"));
    }
    // Both an unplug and a refused write leave the window disconnected. The longer timeout covers
    // the 72 reads that come before a whole-machine batch.
    QTRY_VERIFY_WITH_TIMEOUT(!tuner.window->isConnected(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(QMsgBox::lastShown().text.contains(message), 5000);
    // Stays until read.
    QCOMPARE(QMsgBox::lastShown().autoCloseMs, 0);
    // A cut-off file load leaves the processor muted, which is what the message says; the
    // slot-store row is not checked for this.
    if (kind != int(Cut::SlotStore))
        QCOMPARE(tuner.sim().systemRecord().at(sys::MasterOn), char(0));

    // Faults are cleared so the reconnect and the resend run to completion.
    tuner.sim().setFaults(SimFaults());
    QString shownTitle;
    answerKeptTuning(tuner, true, nullptr, &shownTitle);
    if (refused)
        tuner.transport.unplug(); // still attached: taken out and put back, to connect again
    tuner.transport.plugIn();
    // Only the dialog handler fills the title, so waiting on it proves the dialog came up on
    // reconnect; its text tells a send from a save.
    QTRY_VERIFY_WITH_TIMEOUT(!shownTitle.isEmpty(), 5000);
    QCOMPARE(shownTitle, title);
    QVERIFY(tuner.waitIdle());

    // The processor holds what was being written, and its sound is on.
    QCOMPARE(tuner.sim().systemRecord().at(sys::MasterOn), char(1));
    QCOMPARE(quint8(tuner.sim().outputBlock(2).at(out::Delay)), quint8(48));
    // A single preset file writes no slot, so only the other two kinds are checked for slot 3's
    // name and for its output blocks matching slot 0's.
    if (kind != int(Cut::SingleFile)) {
        QCOMPARE(QString::fromLatin1(tuner.sim().group(3).left(16).constData()),
                 QStringLiteral("Slot three"));
        QCOMPARE(tuner.sim().outputBlock(2, 3), tuner.sim().outputBlock(2, 0));
    }
}

QTEST_MAIN(TestKeptTuning)
#include "test_keptuning.moc"
