// The EQ page's left/right link and output map lock are the tool's, not the
// processor's: the tool keeps them for the processor's serial number and puts
// them back after the reads of connecting, on a reconnect and after a restart,
// unless the processor's outputs have changed meanwhile.
#include "CH_Map_Button.h"
#include "CH_OutRoute.h"
#include "EQForm.h"
#include "KeptTuningDlg.h"
#include "Msg_LinkCH_Dlg.h"
#include "OutEQControls.h"
#include "OutputLinkStore.h"
#include "OutputSelection.h"
#include "TunerFixture.h"
#include "WireActions.h"

#include <QPushButton>

using namespace tunertest;

namespace {

EQForm* eqPage(TunerFixture& tuner)
{
    return showPage<EQForm>(tuner, PageId::Eq);
}

QPushButton* linkButton(TunerFixture& tuner)
{
    return eqPage(tuner)->findChild<QPushButton*>(QStringLiteral("QBtn_RL_Link"));
}

void linkLeftToRight(TunerFixture& tuner)
{
    Msg_LinkCH_Dlg::setNextAnswer(OutputConfiguration::LinkDirection::LeftToRight);
    QTest::mouseClick(linkButton(tuner), Qt::LeftButton);
}

// What the user sees and what the edits follow: the link button, the lock
// and the role buttons it holds, and the outputs joined.
bool shownLinked(TunerFixture& tuner)
{
    const OutputConfiguration& configuration = tuner.window->selection().configuration();
    EQForm* eq = eqPage(tuner);
    return configuration.leftRightLinked() && configuration.mapLocked() && linkButton(tuner)->isChecked() &&
           eq->findChild<QPushButton*>(QStringLiteral("QBtn_CHLock"))->isChecked() &&
           !eq->route(0)->roleButton()->isEnabled() && tuner.image.links().linked(0, 1) &&
           tuner.image.links().linked(10, 11);
}

bool shownUnlinked(TunerFixture& tuner)
{
    const OutputConfiguration& configuration = tuner.window->selection().configuration();
    return !configuration.leftRightLinked() && !configuration.mapLocked() &&
           !linkButton(tuner)->isChecked() && eqPage(tuner)->route(0)->roleButton()->isEnabled() &&
           !tuner.image.links().linked(0, 1);
}

// Band 5 (record 4) of output `channel`: 50 Hz, gain code `gain`, bandwidth code 133.
QByteArray band5(int channel, int gain)
{
    return wireFrame(0xA1, 0, 4, channel, 4, wireBytes({50, 0, gain & 0xFF, gain >> 8, 133, 0, 0, 0}));
}

} // namespace

class TestKeptLinks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }
    void cleanup()
    {
        QMsgBox::clearNextAnswers();
        Msg_LinkCH_Dlg::clearNextAnswers();
    }

    void linkComesBackAfterReconnectAndRestart();
    void linkForOtherOutputsIsRefusedWithAMessage();
    void unlinkingOfflineLeavesTheKeptLink();
    void linkStaysWhenTheToolsTuningIsSent();
};

void TestKeptLinks::linkComesBackAfterReconnectAndRestart()
{
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    QVERIFY(tuner.connect());
    QVERIFY(tuner.waitIdle());
    linkLeftToRight(tuner);
    QVERIFY(shownLinked(tuner));
    QVERIFY(tuner.waitIdle());

    const int shown = QMsgBox::shownCount();
    replug(tuner);
    QVERIFY(shownLinked(tuner));
    QCOMPARE(QMsgBox::shownCount(), shown + 1); // the lost link's notice, nothing about the links

    tuner.restartWindow();
    QVERIFY(tuner.showActive());
    QVERIFY(shownUnlinked(tuner));
    QVERIFY(tuner.connect());
    QVERIFY(tuner.waitIdle());
    QVERIFY(shownLinked(tuner));

    tuner.clearLog();
    typeInto(eqPage(tuner)->strip(4)->gainBox(), QStringLiteral("2.0"));
    QVERIFY(tuner.waitIdle());
    // Each record that changes the sound makes the program "Custom" again.
    QCOMPARE(tuner.requestsBesidesStatus(),
             (QVector<QByteArray>{band5(0, 620), customName(), band5(1, 620), customName()}));
}

void TestKeptLinks::linkForOtherOutputsIsRefusedWithAMessage()
{
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    QVERIFY(tuner.connect());
    QVERIFY(tuner.waitIdle());
    linkLeftToRight(tuner);
    QVERIFY(tuner.waitIdle());

    // Away, the processor's CH-12 is given no role (by another tool, say):
    // CH-11 and CH-12 are no longer a pair.
    QMsgBox::setNextAnswer(QMsgBox::Next); // the lost link's notice
    tuner.transport.unplug();
    QVERIFY(waitUntil([&] { return !tuner.window->isConnected(); }));
    QByteArray memory = tuner.sim().memory();
    memory[16 + 11] = 0;
    QVERIFY(tuner.sim().setMemory(memory));
    QMsgBox::setNextAnswer(QMsgBox::Next);
    tuner.transport.plugIn();
    QVERIFY(waitUntil([] { return QMsgBox::lastShown().text == OutputLinkStore::refusedMessage(); }));
    QCOMPARE(QMsgBox::lastShown().type, int(msgbox::Warning));
    QCOMPARE(QMsgBox::lastShown().autoCloseMs, 0);
    QVERIFY(shownUnlinked(tuner));
    QVERIFY(tuner.waitIdle());

    // Told once.
    const int shown = QMsgBox::shownCount();
    replug(tuner);
    QVERIFY(tuner.waitIdle());
    QCOMPARE(QMsgBox::shownCount(), shown + 1);
    QVERIFY(shownUnlinked(tuner));
}

void TestKeptLinks::unlinkingOfflineLeavesTheKeptLink()
{
    // Without the processor there is no serial number to keep it for: the
    // processor's link stands until it is changed with the processor there.
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    QVERIFY(tuner.connect());
    QVERIFY(tuner.waitIdle());
    linkLeftToRight(tuner);
    QVERIFY(tuner.waitIdle());

    QMsgBox::setNextAnswer(QMsgBox::Next);
    tuner.transport.unplug();
    QVERIFY(waitUntil([&] { return !tuner.window->isConnected(); }));
    QTest::mouseClick(linkButton(tuner), Qt::LeftButton);
    QVERIFY(shownUnlinked(tuner));
    tuner.transport.plugIn();
    QVERIFY(waitUntil([&] { return !tuner.window->presetNameLabel()->text().isEmpty(); }));
    QVERIFY(shownLinked(tuner));

    // Unlinked with the processor there, it stays unlinked.
    QTest::mouseClick(linkButton(tuner), Qt::LeftButton);
    QVERIFY(tuner.waitIdle());
    replug(tuner);
    QVERIFY(shownUnlinked(tuner));
}

void TestKeptLinks::linkStaysWhenTheToolsTuningIsSent()
{
    // Edited on both sides while away, the tool's tuning is sent on
    // connecting; the pages are reset for it, and the link comes back.
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    QVERIFY(tuner.connect());
    QVERIFY(tuner.waitIdle());
    linkLeftToRight(tuner);
    QVERIFY(tuner.waitIdle());

    QMsgBox::setNextAnswer(QMsgBox::Next);
    tuner.transport.unplug();
    QVERIFY(waitUntil([&] { return !tuner.window->isConnected(); }));
    typeInto(eqPage(tuner)->strip(4)->gainBox(), QStringLiteral("2.0"));
    bool sent = false;
    whenModal(tuner.window.get(), [&sent](QWidget* modal) {
        if (auto* dialog = qobject_cast<KeptTuningDlg*>(modal)) {
            sent = true;
            QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
        }
    });
    tuner.transport.plugIn();
    QVERIFY(waitUntil([&] { return sent; }));
    QVERIFY(tuner.waitIdle());
    QVERIFY(shownLinked(tuner));
    QCOMPARE(tuner.sim().outputBlock(1).mid(4 * 8, 8), wireBytes({50, 0, 0x6c, 0x02, 133, 0, 0, 0}));

    replug(tuner);
    QVERIFY(shownLinked(tuner));
}

QTEST_MAIN(TestKeptLinks)
#include "test_keptlinks.moc"
