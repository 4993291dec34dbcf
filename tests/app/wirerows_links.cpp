// Rows of the window-to-wire table: the EQ page's left/right link. Linking
// copies each left output onto its right partner; afterwards an edit of one
// side is sent for both, also after a reconnect, since the tool keeps the link
// for the processor.
#include "EQForm.h"
#include "Msg_LinkCH_Dlg.h"
#include "OutEQControls.h"
#include "WireActions.h"
#include "WireRows.h"

#include <QPushButton>

namespace tunertest {

namespace {

// Band 5 (record 4) of output `channel`: 50 Hz, gain code `gain`, bandwidth code 133.
QByteArray band5(int channel, int gain)
{
    return wireFrame(0xA1, 0, 4, channel, 4, wireBytes({50, 0, gain & 0xFF, gain >> 8, 133, 0, 0, 0}));
}

void typeBandGain(TunerFixture& tuner)
{
    auto* eq = showPage<EQForm>(tuner, PageId::Eq);
    typeInto(eq->strip(4)->gainBox(), QStringLiteral("2.0"));
    QVERIFY(tuner.waitIdle());
}

void linkLeftToRight(TunerFixture& tuner)
{
    auto* eq = showPage<EQForm>(tuner, PageId::Eq);
    Msg_LinkCH_Dlg::setNextAnswer(OutputConfiguration::LinkDirection::LeftToRight);
    QTest::mouseClick(eq->findChild<QPushButton*>(QStringLiteral("QBtn_RL_Link")), Qt::LeftButton);
    QVERIFY(tuner.waitIdle());
}

} // namespace

void addLinkRows()
{
    // The factory outputs of a pair are alike: only CH-1's edit is copied.
    // Each record that changes the sound makes the program "Custom" again.
    QTest::addRow("EQ band gain typed, then left/right linked left to right") << Action([](TunerFixture& t) {
        typeBandGain(t);
        linkLeftToRight(t);
    }) << QByteArrayList{band5(0, 620), customName(), band5(1, 620), customName()};
    QTest::addRow("EQ left/right linked, then a band gain typed on CH-1") << Action([](TunerFixture& t) {
        linkLeftToRight(t);
        typeBandGain(t);
    }) << QByteArrayList{band5(0, 620), customName(), band5(1, 620), customName()};
    QTest::addRow("EQ left/right linked, the cable pulled and plugged in, then a band gain typed on CH-1")
        << Action([](TunerFixture& t) {
               linkLeftToRight(t);
               replug(t);
               typeBandGain(t);
           })
        << reconnectFrames() + QByteArrayList{band5(0, 620), customName(), band5(1, 620), customName()};
}

} // namespace tunertest
