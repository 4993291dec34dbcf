// Rows of the window-to-wire table: the choice offered on connecting when the
// tool holds a tuning of its own (edits made while the processor was away).
#include "EQForm.h"
#include "KeptTuningDlg.h"
#include "LoopbackTransport.h"
#include "OutEQControls.h"
#include "PresetPanelActions.h"
#include "QMsgBox.h"
#include "WireActions.h"
#include "WireRows.h"

#include <QPushButton>

namespace tunertest {

namespace {

// Unplugs, types +2 dB into band 5 of CH-1 while disconnected, plugs in again
// and answers the dialog with `send`.
void editOfflineThenChoose(TunerFixture& tuner, bool send)
{
    QMsgBox::setNextAnswer(QMsgBox::Next);
    tuner.transport.unplug();
    QVERIFY(waitUntil([&] { return !tuner.window->isConnected(); }, 5000));
    auto* eq = showPage<EQForm>(tuner, PageId::Eq);
    typeInto(eq->strip(4)->gainBox(), QStringLiteral("2.0"));
    bool answered = false;
    whenModal(tuner.window.get(), [&answered, send](QWidget* modal) {
        if (auto* dialog = qobject_cast<KeptTuningDlg*>(modal)) {
            answered = true;
            QTest::mouseClick(send ? dialog->sendButton() : dialog->keepButton(), Qt::LeftButton);
        }
    });
    tuner.transport.plugIn();
    QVERIFY(waitUntil([&] { return answered; }, 5000));
}

// The tool's tuning, one single-preset batch: master off, the twelve output
// blocks of the factory tuning with CH-1's band 5 at +2 dB, master on.
QByteArrayList sentTuningFrames()
{
    ParameterImage tool;
    tool.initialise();
    const ImageLock lock(tool);
    quint8* block = tool.outputBytes(lock, 0);
    block[4 * 8 + 2] = quint8(620 & 0xFF);
    block[4 * 8 + 3] = quint8(620 >> 8);
    const QByteArray system(reinterpret_cast<const char*>(tool.systemBytes(lock)), layout::SystemSize);
    QByteArrayList frames{masterFrame(system, false)};
    for (int channel = 0; channel < 12; ++channel)
        frames << wireFrame(0xA1, 0, 4, channel, 0,
                            QByteArray(reinterpret_cast<const char*>(tool.outputBytes(lock, channel)), 296));
    frames << masterFrame(system, true);
    return frames;
}

} // namespace

void addKeptTuningRows()
{
    QTest::addRow("offline edit: processor's tuning kept")
        << Action([](TunerFixture& t) { editOfflineThenChoose(t, false); }) << reconnectFrames();
    QTest::addRow("offline edit: tool's tuning sent")
        << Action([](TunerFixture& t) { editOfflineThenChoose(t, true); })
        << reconnectFrames() + sentTuningFrames();
}

} // namespace tunertest
