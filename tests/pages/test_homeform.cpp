// The Home page driven through its source tiles, attenuation slider and box
// on a page context with a simulated processor, and once in the main window
// to see the tiles follow what the processor reports.
#include "AudioMix.h"
#include "AudioSetDlg.h"
#include "HomeForm.h"
#include "ManualClock.h"
#include "PanelDriver.h"
#include "PixmapSlider.h"
#include "SourceButton.h"
#include "TunerFixture.h"
#include "WireFrame.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>

using namespace vqd;
using namespace paneltest;

namespace {

// Drags the thumb from where it is to where `value` sits, with real mouse events.
void dragThumb(PixmapSlider* slider, int value)
{
    // Each event is placed on the slider's vertical middle at the given x, and sent straight to
    // the slider, so no shown window is needed.
    const auto send = [slider](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(x, slider->height() / 2), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(slider, &event);
    };
    // The press lands on the thumb where it stands now, so the slider sees a grab of the thumb and
    // not a click on the track.
    send(QEvent::MouseButtonPress, slider->thumbCentre(slider->value()), Qt::LeftButton, Qt::LeftButton);
    // The move carries the held left button, as a real drag does.
    send(QEvent::MouseMove, slider->thumbCentre(value), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, slider->thumbCentre(value), Qt::LeftButton, Qt::NoButton);
}

// Short names for the panel's source codes, used in the data rows and in the checks.
constexpr int Spdif = SourcePanel::Spdif;
constexpr int HighLevel = SourcePanel::HighLevel;
constexpr int Bluetooth = SourcePanel::Bluetooth;
constexpr int Aux = SourcePanel::Aux;
constexpr int Off = SourcePanel::Off;

int attenuation(const ParameterImage& image)
{
    // The raw stored byte is how much is attenuated; the slider and box show 100 minus it.
    return image.system().u8(sys::MainAttenuation);
}

// Checked tiles and highlighted (disabled) captions of a panel, by source code.
QList<int> chosen(const SourcePanel& panel, const QList<int>& codes)
{
    // The checked codes come back in the order of codes, so comparing with a one-element list
    // proves that exactly one tile is checked.
    QList<int> on;
    for (int code : codes) {
        const bool checked = panel.button(code)->isChecked();
        // A tile and its caption always say the same.
        if (checked == panel.caption(code)->isEnabled())
            return {-1};
        if (checked)
            on.append(code);
    }
    return on;
}

const QList<int> MainCodes{Spdif, HighLevel, Bluetooth, Aux};
const QList<int> MixCodes{Spdif, HighLevel, Bluetooth, Aux, Off};

// System item writes the processor took, as (id, payload).
QVector<QPair<int, QByteArray>> systemWrites(const SimProcessor& processor)
{
    // Only frames of at least 16 bytes, with byte 4 equal to 0xA1 and byte 7 equal to 9, are kept.
    QVector<QPair<int, QByteArray>> writes;
    for (const QByteArray& f : processor.requestLog()) {
        if (f.size() < 16 || quint8(f[4]) != 0xA1 || f[7] != 9)
            continue;
        // The payload length is read low byte first from bytes 12 and 13, so 8, 0 is 8. The
        // payload starts at byte 14, and byte 8 is taken as the item id.
        const int length = quint8(f[12]) | quint8(f[13]) << 8;
        writes.append({f[8], f.mid(14, length)});
    }
    return writes;
}

// The main window's part in a source click: it holds off status mirroring.
class MirroringWindow : public FakeWindow
{
public:
    // The link controller is held by reference and must outlive this window.
    explicit MirroringWindow(LinkController& link) : m_link(link) {}
    void holdOffMirroring(int ms) override
    {
        // The base class records the hold-off in holdOffs, and the link controller then really
        // holds off its mirroring.
        FakeWindow::holdOffMirroring(ms);
        m_link.holdOffMirroring(ms);
    }

private:
    LinkController& m_link;
};

} // namespace

class TestHomeForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        // The tuner fixture's settings are kept apart as well.
        tunertest::isolateSettings();
    }

    void attenuationTypedOrSlid_data();
    void attenuationTypedOrSlid();
    void mainSourceClicked_data();
    void mainSourceClicked();
    void mixSourceClicked_data();
    void mixSourceClicked();
    void sameMainAndMixSourceIsGreyed_data();
    void sameMainAndMixSourceIsGreyed();
    void refreshShowsTheImage();
    void editsReachTheProcessor();
    void tilesFollowTheProcessor();

private:
    QTemporaryDir m_settings;
};

void TestHomeForm::attenuationTypedOrSlid_data()
{
    QTest::addColumn<QString>("typed");   // empty: drag the slider instead
    QTest::addColumn<int>("sliderTo");    // where the thumb is dragged
    QTest::addColumn<int>("stored");      // system byte 13
    QTest::addColumn<int>("sliderShows"); // 100 - stored
    QTest::addColumn<QString>("boxShows");

    // The slider shows 100 minus the stored byte. 70 with or without its % sign stores 30. 150 is
    // clamped to 100 and stores 0. A drag to 25 stores 75.
    QTest::addRow("70%% typed with its unit")
        << QStringLiteral("70%") << 0 << 30 << 70 << QStringLiteral("70%");
    QTest::addRow("70 typed") << QStringLiteral("70") << 0 << 30 << 70 << QStringLiteral("70%");
    QTest::addRow("0 typed: all attenuated") << QStringLiteral("0") << 0 << 100 << 0 << QStringLiteral("0%");
    QTest::addRow("150 typed is clamped") << QStringLiteral("150") << 0 << 0 << 100 << QStringLiteral("100%");
    QTest::addRow("slider to 25") << QString() << 25 << 75 << 25 << QStringLiteral("25%");
    QTest::addRow("slider to the top") << QString() << 100 << 0 << 100 << QStringLiteral("100%");
}

void TestHomeForm::attenuationTypedOrSlid()
{
    QFETCH(QString, typed);
    QFETCH(int, sliderTo);
    QFETCH(int, stored);
    QFETCH(int, sliderShows);
    QFETCH(QString, boxShows);
    PageFixture f;
    // A stored 40 shows as 100 - 40 = 60 on the slider and "60%" in the box.
    f.image.system().setU8(sys::MainAttenuation, 40);
    HomeForm page(f.context);
    AudioSetDlg* panel = page.mainSourcePanel();
    QCOMPARE(panel->attenuationSlider()->value(), 60);
    QCOMPARE(panel->attenuationBox()->text(), QStringLiteral("60%"));

    if (!typed.isEmpty()) {
        typeInto(panel->attenuationBox(), typed);
    } else {
        dragThumb(panel->attenuationSlider(), sliderTo);
    }
    QCOMPARE(attenuation(f.image), stored);
    QCOMPARE(panel->attenuationSlider()->value(), sliderShows);
    QCOMPARE(panel->attenuationBox()->text(), boxShows);
    QVERIFY(f.window.holdOffs.isEmpty()); // the processor does not report the attenuation
}

void TestHomeForm::mainSourceClicked_data()
{
    QTest::addColumn<int>("code");
    QTest::addRow("digital") << Spdif;
    QTest::addRow("high level") << HighLevel;
    QTest::addRow("Bluetooth") << Bluetooth;
    QTest::addRow("low level") << Aux;
}

void TestHomeForm::mainSourceClicked()
{
    QFETCH(int, code);
    PageFixture f;
    f.image.system().setMainSource(Aux);
    HomeForm page(f.context);
    AudioSetDlg* panel = page.mainSourcePanel();
    // Only the Aux tile starts checked, with its caption in step.
    QCOMPARE(chosen(*panel, MainCodes), QList<int>{Aux});

    // A click on a tile stores that source code as it is, and moves the check to that tile alone.
    QTest::mouseClick(panel->button(code), Qt::LeftButton);
    QCOMPARE(f.image.system().mainSource(), code);
    QCOMPARE(chosen(*panel, MainCodes), QList<int>{code});
    // A status reply asked for before the click must not switch it back.
    QCOMPARE(f.window.holdOffs, QVector<int>{800});
    // A main-source click leaves the mix-source byte at 0xFF.
    QCOMPARE(f.image.system().mixSource(), 0xFF);
}

void TestHomeForm::mixSourceClicked_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("stored");
    // The stored mix code is 0 to 3 for the four sources and 255 for off.
    QTest::addRow("digital") << Spdif << 0;
    QTest::addRow("high level") << HighLevel << 1;
    QTest::addRow("Bluetooth") << Bluetooth << 2;
    QTest::addRow("low level") << Aux << 3;
    QTest::addRow("off") << Off << 255;
}

void TestHomeForm::mixSourceClicked()
{
    QFETCH(int, code);
    QFETCH(int, stored);
    PageFixture f;
    f.image.system().setMixSource(Aux);
    HomeForm page(f.context);
    AudioMix* panel = page.mixSourcePanel();
    QCOMPARE(chosen(*panel, MixCodes), QList<int>{Aux});

    QTest::mouseClick(panel->button(code), Qt::LeftButton);
    QCOMPARE(f.image.system().mixSource(), stored);
    QCOMPARE(chosen(*panel, MixCodes), QList<int>{code});
    QCOMPARE(f.window.holdOffs, QVector<int>{800});
    // A mix-source click leaves the main source at high level, where the fixture's image has it.
    QCOMPARE(f.image.system().mainSource(), HighLevel);
}

void TestHomeForm::sameMainAndMixSourceIsGreyed_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("other");
    QTest::addRow("Bluetooth, then high level") << Bluetooth << HighLevel;
    QTest::addRow("digital, then Bluetooth") << Spdif << Bluetooth;
    QTest::addRow("high level, then low level") << HighLevel << Aux;
    QTest::addRow("low level, then digital") << Aux << Spdif;
}

void TestHomeForm::sameMainAndMixSourceIsGreyed()
{
    QFETCH(int, code);
    QFETCH(int, other);
    PageFixture f;
    f.image.system().setMainSource(other);
    HomeForm page(f.context);
    AudioSetDlg* main = page.mainSourcePanel();
    AudioMix* mix = page.mixSourcePanel();
    // Lists the greyed mix tiles, or {-1} when a tile and its caption disagree.
    const auto greyed = [mix] {
        QList<int> codes;
        for (int c : MixCodes) {
            // Tile and caption are greyed together.
            if (mix->button(c)->isGreyed() != mix->caption(c)->property("greyed").toBool())
                return QList<int>{-1};
            if (mix->button(c)->isGreyed())
                codes.append(c);
        }
        return codes;
    };

    // The mix source differs from the main source here, so no tile is greyed.
    QTest::mouseClick(mix->button(code), Qt::LeftButton);
    QCOMPARE(greyed(), QList<int>{});
    // Once the main source equals the mix source, that mix tile is greyed, drawn at 0.4 opacity.
    QTest::mouseClick(main->button(code), Qt::LeftButton);
    QCOMPARE(greyed(), QList<int>{code});
    QCOMPARE(mix->button(code)->pictureOpacity(), 0.4);
    QVERIFY(mix->button(code)->isChecked()); // still the mix source, only drawn greyed
    QCOMPARE(f.image.system().mixSource(), code);

    // Moving the main source away ungreys the tile and restores full opacity.
    QTest::mouseClick(main->button(other), Qt::LeftButton);
    QCOMPARE(greyed(), QList<int>{});
    QCOMPARE(mix->button(code)->pictureOpacity(), 1.0);

    // The same from the mix side: choosing the main source as mix source greys it at once.
    QTest::mouseClick(mix->button(other), Qt::LeftButton);
    QCOMPARE(greyed(), QList<int>{other});
    // Off is not a main source, so choosing it clears the greying.
    QTest::mouseClick(mix->button(Off), Qt::LeftButton);
    QCOMPARE(greyed(), QList<int>{});
}

void TestHomeForm::refreshShowsTheImage()
{
    PageFixture f;
    HomeForm page(f.context);
    f.image.system().setMainSource(Bluetooth);
    f.image.system().setMixSource(Bluetooth);
    f.image.system().setU8(sys::MainAttenuation, 15);
    // The image was changed after the page was built, and refresh() reads it again. A stored 15
    // shows as 85, and Bluetooth as both sources greys the mix tile.
    page.refresh();
    QCOMPARE(chosen(*page.mainSourcePanel(), MainCodes), QList<int>{Bluetooth});
    QCOMPARE(chosen(*page.mixSourcePanel(), MixCodes), QList<int>{Bluetooth});
    QVERIFY(page.mixSourcePanel()->button(Bluetooth)->isGreyed());
    QCOMPARE(page.mainSourcePanel()->attenuationSlider()->value(), 85);
    QCOMPARE(page.mainSourcePanel()->attenuationBox()->text(), QStringLiteral("85%"));
    // A refresh asks the window for no hold-off.
    QVERIFY(f.window.holdOffs.isEmpty());

    // A source code the page has no tile for checks none.
    f.image.system().setMixSource(7);
    // Code 7 matches no tile, so every tile is unchecked.
    page.refresh();
    QCOMPARE(chosen(*page.mixSourcePanel(), MixCodes), QList<int>{});
}

void TestHomeForm::editsReachTheProcessor()
{
    PageFixture f;
    QVERIFY(f.connect());
    // Without the hold-off a status reply already on its way would put the
    // processor's old sources back before they are sent. The hold-off's
    // clock stands still, so it lasts the whole test.
    ManualClock clock;
    // The hold-off is measured on this clock, which only moves when the test moves it.
    f.link.setClock(clock);
    MirroringWindow window(f.link);
    // The context uses MirroringWindow, so the page's hold-off requests reach the link controller.
    PageContext context{f.image, f.pending, f.link.view(), f.selection, f.dataLock, window};
    HomeForm page(context);
    SimProcessor& processor = f.transport.processor();
    // Writes from connecting are waited out before the log is cleared, and the system record is
    // taken as the base for the expected payloads.
    QVERIFY(waitSent(processor));
    processor.clearLog();
    const QByteArray before = processor.systemRecord();

    QTest::mouseClick(page.mainSourcePanel()->button(Bluetooth), Qt::LeftButton);
    QVERIFY(waitSent(processor));
    QTest::mouseClick(page.mixSourcePanel()->button(Aux), Qt::LeftButton);
    QVERIFY(waitSent(processor));
    typeInto(page.mainSourcePanel()->attenuationBox(), QStringLiteral("70"));
    QVERIFY(waitSent(processor));

    // System item 2 is bytes 0..7 (main source, mix source, ...), item 5
    // bytes 8..15 (master gain, amplifier, noise gate, -, attenuation, master on, ...).
    QByteArray sources = before.mid(0, 8);
    // Each write sends the whole 8-byte item. The mix write therefore carries the Bluetooth
    // already sent in byte 0.
    sources[0] = char(Bluetooth);
    QByteArray withMix = sources;
    withMix[1] = char(Aux);
    QByteArray master = before.mid(8, 8);
    // Byte 5 of item 5 is byte 8 + 5 = 13 of the record. Typing 70 stores 100 - 70 = 30 there.
    master[5] = 30;
    const QVector<QPair<int, QByteArray>> expected{{2, sources}, {2, withMix}, {5, master}};
    // Exactly three system writes, in the order of the clicks.
    QCOMPARE(systemWrites(processor), expected);
    QCOMPARE(quint8(processor.systemRecord()[0]), quint8(Bluetooth));
    QCOMPARE(quint8(processor.systemRecord()[1]), quint8(Aux));
    QCOMPARE(quint8(processor.systemRecord()[13]), quint8(30));
}

void TestHomeForm::tilesFollowTheProcessor()
{
    tunertest::TunerFixture tuner;
    QVERIFY(tuner.connect());
    // The Home page of the full main window, which mirrors status from the simulated processor.
    auto* page = static_cast<HomeForm*>(tuner.window->page(PageId::Home));
    QByteArray memory = tuner.sim().memory();
    memory[sys::MainSource] = char(Aux);
    memory[sys::MixSource] = char(Aux);
    // Only the simulated processor's memory is changed. The tiles must learn of it through status
    // replies, which the checks below wait up to 5 s for.
    tuner.sim().setMemory(memory);
    QTRY_COMPARE_WITH_TIMEOUT(chosen(*page->mainSourcePanel(), MainCodes), QList<int>{Aux}, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(chosen(*page->mixSourcePanel(), MixCodes), QList<int>{Aux}, 5000);
    // Main and mix source are both Aux, so the mix tile is greyed.
    QVERIFY(page->mixSourcePanel()->button(Aux)->isGreyed());
}

QTEST_MAIN(TestHomeForm)
#include "test_homeform.moc"
