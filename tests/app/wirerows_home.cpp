// Rows of the window-to-wire table: the Home page.
#include "AudioMix.h"
#include "AudioSetDlg.h"
#include "HomeForm.h"
#include "PixmapSlider.h"
#include "SourceButton.h"
#include "WireActions.h"
#include "WireRows.h"

#include <QWheelEvent>

namespace tunertest {

namespace {

HomeForm* homePage(TunerFixture& tuner)
{
    return showPage<HomeForm>(tuner, PageId::Home);
}

void clickMainSource(TunerFixture& tuner, int code)
{
    QTest::mouseClick(homePage(tuner)->mainSourcePanel()->button(code), Qt::LeftButton);
}

void clickMixSource(TunerFixture& tuner, int code)
{
    QTest::mouseClick(homePage(tuner)->mixSourcePanel()->button(code), Qt::LeftButton);
}

// System item 2 (bytes 0..7): main source, mix source, then the factory 60,
// 60, 0, mixer start 0, main-source decrement 0, mix delay 2.
QByteArray sourcesFrame(int mainSource, int mixSource)
{
    return wireFrame(0xA1, 0, 9, 2, 0, wireBytes({mainSource, mixSource, 60, 60, 0, 0, 0, 2}));
}

// System item 5 (bytes 8..15) with the factory master gain 27, amplifier
// off, noise gate 55, master on and no power-off delay, and the given
// attenuation in byte 13.
QByteArray attenuationFrame(int attenuation)
{
    return wireFrame(0xA1, 0, 9, 5, 0, wireBytes({27, 0, 0, 55, 0, attenuation, 1, 0}));
}

void slideAttenuation(TunerFixture& tuner)
{
    // A press on the groove beside the thumb moves the slider one page (10) towards it.
    PixmapSlider* slider = homePage(tuner)->mainSourcePanel()->attenuationSlider();
    const QRect thumb = slider->thumbRect();
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(thumb.right() + 30, slider->height() / 2));
}

void wheelAttenuation(TunerFixture& tuner)
{
    NumSpin* box = homePage(tuner)->mainSourcePanel()->attenuationBox();
    box->setFocus();
    const QPoint at = box->rect().center();
    QWheelEvent notch(at, box->mapToGlobal(at), QPoint(), QPoint(0, QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &notch);
}

} // namespace

void addHomePageRows()
{
    // The factory main source is high level (1), no mix source (255), attenuation 100 (0 %).
    QTest::addRow("Home: main source Bluetooth clicked")
        << Action([](TunerFixture& t) { clickMainSource(t, SourcePanel::Bluetooth); })
        << QByteArrayList{sourcesFrame(2, 255)};
    QTest::addRow("Home: main source Bluetooth toggled by a screen reader") << Action([](TunerFixture& t) {
        toggleAccessibly(homePage(t)->mainSourcePanel()->button(SourcePanel::Bluetooth));
    }) << QByteArrayList{sourcesFrame(2, 255)};
    QTest::addRow("Home: main source clicked that is already chosen")
        << Action([](TunerFixture& t) { clickMainSource(t, SourcePanel::HighLevel); }) << QByteArrayList{};
    QTest::addRow("Home: mix source low level clicked")
        << Action([](TunerFixture& t) { clickMixSource(t, SourcePanel::Aux); })
        << QByteArrayList{sourcesFrame(1, 3)};
    QTest::addRow("Home: mix source digital, then off") << Action([](TunerFixture& t) {
        clickMixSource(t, SourcePanel::Spdif);
        QVERIFY(t.waitIdle());
        clickMixSource(t, SourcePanel::Off);
    }) << QByteArrayList{sourcesFrame(1, 0), sourcesFrame(1, 255)};
    QTest::addRow("Home: attenuation typed as 70 percent") << Action([](TunerFixture& t) {
        typeInto(homePage(t)->mainSourcePanel()->attenuationBox(), QStringLiteral("70"));
    }) << QByteArrayList{attenuationFrame(30)};
    QTest::addRow("Home: attenuation slider pressed beside its thumb")
        << Action(slideAttenuation) << QByteArrayList{attenuationFrame(90)};
    // The box's up step raises the shown percentage, so lowers the attenuation.
    QTest::addRow("Home: attenuation box wheeled one notch up")
        << Action(wheelAttenuation) << QByteArrayList{attenuationFrame(99)};
}

} // namespace tunertest
