// Rows of the window-to-wire table: the Mixer page.
#include "CustomButton.h"
#include "ManualClock.h"
#include "MixControl.h"
#include "MixerForm.h"
#include "PixmapSlider.h"
#include "SwitchButton.h"
#include "WireActions.h"
#include "WireRows.h"

namespace tunertest {

namespace {

MixerForm* mixerPage(TunerFixture& tuner)
{
    return showPage<MixerForm>(tuner, PageId::Mixer);
}

// The factory routing in passive input mode: the inputs each output takes at
// 100 (0..7 high level, 8..11 low level, 12/13 digital left/right, 14/15
// Bluetooth left/right), from the factory roles 1, 7, 2, 8, 3, 9, 13, 16,
// 14, 17, 22, 23.
const QList<QList<int>> PassiveFeeds{{0, 8, 12, 14},
                                     {1, 9, 13, 15},
                                     {0, 8, 12, 14},
                                     {1, 9, 13, 15},
                                     {0, 8, 12, 14},
                                     {1, 9, 13, 15},
                                     {2, 10, 12, 14},
                                     {3, 11, 13, 15},
                                     {2, 10, 12, 14},
                                     {3, 11, 13, 15},
                                     {0, 1, 8, 9, 12, 13, 14, 15},
                                     {0, 1, 8, 9, 12, 13, 14, 15}};

// Record 33 (inputs 0..7) or 34 (inputs 8..15) of an output whose inputs
// `fed` are at 100, with `input` at `level`.
QByteArray levelRecord(const QList<int>& fed, int record, int input = -1, int level = 0)
{
    QByteArray bytes;
    for (int i = (record - 33) * 8; i < (record - 32) * 8; ++i)
        bytes += char(i == input ? level : (fed.contains(i) ? 100 : 0));
    return bytes;
}

QByteArray levelFrame(int output, int record, const QByteArray& bytes)
{
    return wireFrame(0xA1, 0, 4, output, record, bytes);
}

// The pointer comes over a cell, which brings up its step buttons and slider.
MixControl* hovered(MixControl* cell)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), cell->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(cell, &enter);
    return cell;
}

void pressStep(CustomButton* button)
{
    // The button's first step comes 100 ms after the press; the clock stands in for them.
    static ManualClock clock;
    button->setClock(clock);
    QTest::mousePress(button, Qt::LeftButton);
    clock.advance(CustomButton::firstClickMs);
    QTest::mouseRelease(button, Qt::LeftButton);
}

void clickSegment(SwitchButton* sw, int segment)
{
    const int x = segment == 0 ? sw->width() / 4 : sw->width() * 3 / 4;
    QTest::mouseClick(sw, Qt::LeftButton, {}, QPoint(x, sw->height() / 2));
}

// Input mode active: system item 8 (bytes 40..47: -, boot source 1, -, mode),
// then the new routing (left speakers from the even inputs, right ones from
// the odd inputs, the subwoofers from all sixteen). The link sends mixer
// levels one at a time, records 33 and 34 interleaved (input i, then i + 8),
// each as the record stands with the levels sent so far, and renames the
// program "Custom" after each.
QByteArrayList activeModeFrames()
{
    const QList<int> even{0, 2, 4, 6, 8, 10, 12, 14};
    const QList<int> odd{1, 3, 5, 7, 9, 11, 13, 15};
    const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    QByteArrayList frames{wireFrame(0xA1, 0, 9, 8, 0, wireBytes({0, 1, 0, 1, 0, 0, 0, 0}))};
    for (int c = 0; c < 12; ++c) {
        const QList<int>& fed = c >= 10 ? all : (c % 2 == 0 ? even : odd);
        QByteArray sent = levelRecord(PassiveFeeds[c], 33) + levelRecord(PassiveFeeds[c], 34);
        const QByteArray wanted = levelRecord(fed, 33) + levelRecord(fed, 34);
        for (int i = 0; i < 8; ++i) {
            for (int input : {i, i + 8}) {
                if (sent[input] == wanted[input])
                    continue;
                sent[input] = wanted[input];
                const int record = input < 8 ? 33 : 34;
                frames << levelFrame(c, record, sent.mid((record - 33) * 8, 8)) << customName();
            }
        }
    }
    return frames;
}

} // namespace

void addMixerPageRows()
{
    // A mixer level is a marking record: the program becomes "Custom".
    QTest::addRow("Mixer: level of low level 1 into CH-3 typed")
        << Action([](TunerFixture& t) { typeInto(mixerPage(t)->cell(2, 8)->box(), QStringLiteral("35")); })
        << QByteArrayList{levelFrame(2, 34, levelRecord(PassiveFeeds[2], 34, 8, 35)), customName()};
    QTest::addRow("Mixer: slider of high level 2 into CH-1 pressed beside its thumb")
        << Action([](TunerFixture& t) {
               PixmapSlider* slider = hovered(mixerPage(t)->cell(0, 1))->slider();
               const QRect thumb = slider->thumbRect();
               QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(thumb.right() + 8, slider->height() / 2));
           })
        << QByteArrayList{levelFrame(0, 33, levelRecord(PassiveFeeds[0], 33, 1, 10)), customName()};
    QTest::addRow("Mixer: minus of Bluetooth right into CH-12 pressed")
        << Action([](TunerFixture& t) { pressStep(hovered(mixerPage(t)->cell(11, 15))->reduButton()); })
        << QByteArrayList{levelFrame(11, 34, levelRecord(PassiveFeeds[11], 34, 15, 99)), customName()};
    QTest::addRow("Mixer: plus of high level 3 into CH-8 pressed")
        << Action([](TunerFixture& t) { pressStep(hovered(mixerPage(t)->cell(7, 2))->addButton()); })
        << QByteArrayList{levelFrame(7, 33, levelRecord(PassiveFeeds[7], 33, 2, 1)), customName()};
    QTest::addRow("Mixer: input mode switched to active")
        << Action([](TunerFixture& t) { clickSegment(mixerPage(t)->modeSwitch(), 1); }) << activeModeFrames();
    QTest::addRow("Mixer: passive input mode clicked while passive")
        << Action([](TunerFixture& t) { clickSegment(mixerPage(t)->modeSwitch(), 0); }) << QByteArrayList{};
}

} // namespace tunertest
