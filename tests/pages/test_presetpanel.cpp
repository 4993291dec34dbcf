// The preset panel of the Home page on a page context: what it does without
// a processor, how slots read, the start guard of the system-preset box, and
// that a batch's slot is named before the batch is asked for.
#include "ComBoxBtn.h"
#include "MCUPreset_Load_Save_Dlg.h"
#include "ManualClock.h"
#include "PageFixture.h"
#include "PictureButton.h"
#include "PopupLineEdit.h"
#include "PresetNames.h"
#include "QMsgBox.h"
#include "SwitchButton.h"
#include "SystemPresetLoader.h"

#include <QAbstractItemView>
#include <QSettings>
#include <QTemporaryDir>

using namespace vqd;

namespace {

void clickSwitch(SwitchButton* sw, bool store)
{
    QTest::mouseClick(sw, Qt::LeftButton, {},
                      QPoint(store ? sw->width() * 3 / 4 : sw->width() / 4, sw->height() / 2));
}

enum class Click
{
    Recall,
    Store,
    Delete
};

} // namespace

Q_DECLARE_METATYPE(Click)

class TestPresetPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    void cleanup() { QMsgBox::clearNextAnswers(); }

    // Without a processor a slot click changes nothing, not even the button,
    // and says so.
    void notConnected_data()
    {
        QTest::addColumn<Click>("click");
        QTest::addColumn<bool>("checked"); // the slot button before the click
        QTest::addRow("recall, slot not marked") << Click::Recall << false;
        QTest::addRow("recall, slot marked") << Click::Recall << true;
        QTest::addRow("store") << Click::Store << false;
        QTest::addRow("delete, confirmed") << Click::Delete << true;
    }
    void notConnected()
    {
        QFETCH(Click, click);
        QFETCH(bool, checked);
        PageFixture f;
        QVERIFY(f.image.setGroupName(3, QStringLiteral("Kept")));
        MCUPreset_Load_Save_Dlg panel(f.context);
        panel.markSlot(checked ? 3 : 0);
        if (click == Click::Store)
            clickSwitch(panel.modeSwitch(), true);
        QCOMPARE(panel.storeMode(), click == Click::Store);
        const int shown = QMsgBox::shownCount();
        if (click == Click::Delete) {
            QMsgBox::setNextAnswer(QMsgBox::Next);
            QMsgBox::setNextAnswer(QMsgBox::Next);
            QTest::mouseClick(panel.slotButton(3), Qt::RightButton);
        } else {
            QMsgBox::setNextAnswer(QMsgBox::Next);
            QTest::mouseClick(panel.slotButton(3), Qt::LeftButton);
        }
        QCOMPARE(QMsgBox::shownCount(), shown + (click == Click::Delete ? 2 : 1));
        QCOMPARE(QMsgBox::lastShown().text, QStringLiteral("未连接设备"));
        QCOMPARE(QMsgBox::lastShown().autoCloseMs, 2200);
        QCOMPARE(panel.slotButton(3)->isChecked(), checked);
        QCOMPARE(f.image.groupName(3), QStringLiteral("Kept"));
        QVERIFY(!f.pending.presetTransferHold && !f.pending.slotLoad && !f.pending.slotSave);
        QCOMPARE(int(f.pending.slotToDelete), 0);
        QCOMPARE(panel.slotButton(3)->text(), QStringLiteral("预置3"));
    }

    // A slot reads as its name in the interface's language; the two
    // "quality" names break before "quality" to fit the button.
    void slotText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("shown");
        QTest::addRow("empty slot 4") << "" << 4 << int(PresetNames::Chinese) << "预置4";
        QTest::addRow("Chinese quality name in English")
            << "三分频音质" << 1 << int(PresetNames::English) << "Three-way sound \r\nquality";
        QTest::addRow("English built-in name in Chinese")
            << "Two-way sound quality" << 2 << int(PresetNames::Chinese) << "两分频音质";
        QTest::addRow("built-in name in Japanese stays")
            << "三分频音质" << 2 << int(PresetNames::Japanese) << "三分频音质";
        QTest::addRow("the user's own name") << "Rock" << 5 << int(PresetNames::English) << "Rock";
    }
    void slotText()
    {
        QFETCH(QString, stored);
        QFETCH(int, slot);
        QFETCH(int, language);
        QFETCH(QString, shown);
        QCOMPARE(MCUPreset_Load_Save_Dlg::slotText(stored, slot, language), shown);
    }

    // Once connected, the buttons carry the names the processor holds and the
    // current preset is marked.
    void refreshFromProcessor()
    {
        PageFixture f;
        QVERIFY(f.connect());
        QVERIFY(f.image.setGroupName(2, QStringLiteral("Daily")));
        f.image.system().setCurrentPreset(2);
        MCUPreset_Load_Save_Dlg panel(f.context);
        panel.refresh();
        QCOMPARE(panel.slotButton(2)->text(), QStringLiteral("Daily"));
        QCOMPARE(panel.slotButton(1)->text(), QStringLiteral("预置1"));
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(panel.slotButton(n)->isChecked(), n == 2);
    }

    // One click on the system box's text opens its list, which stays open
    // once the button is up. The click comes through the window, as a real
    // one does: the open list then takes the release.
    void systemBoxOpensOnAClickOnItsText()
    {
        PageFixture f;
        MCUPreset_Load_Save_Dlg panel(f.context);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        ComBoxBtn* box = panel.systemBox();
        QWidget* text = box->popupEdit();
        QTest::mouseClick(panel.windowHandle(), Qt::LeftButton, {},
                          text->mapTo(&panel, text->rect().center()));
        QCoreApplication::processEvents();
        QVERIFY(box->view()->isVisible());
        box->hidePopup();
    }

    // Filling or retranslating the box moves its index; for a second after
    // either, a change is no choice of the user's.
    void startGuard()
    {
        PageFixture f;
        QVERIFY(f.connect());
        ManualClock clock;
        MCUPreset_Load_Save_Dlg panel(f.context);
        panel.setClock(clock);
        QTemporaryDir documents;
        panel.systemPresetLoader().setDocumentsFolder(documents.path());
        // The window asks before a whole machine is replaced.
        const QStringList& asked = f.window.wholeMachineQuestions;

        panel.systemBox()->setCurrentIndex(1);
        QVERIFY(asked.isEmpty());
        clock.advance(MCUPreset_Load_Save_Dlg::StartGuardMs);
        QVERIFY(!panel.startGuardActive());

        panel.retranslate();
        clock.advance(MCUPreset_Load_Save_Dlg::StartGuardMs - 1);
        panel.systemBox()->setCurrentIndex(2);
        QVERIFY(asked.isEmpty());
        clock.advance(1);

        f.window.replaceWholeMachineAnswer = false;
        panel.systemBox()->setCurrentIndex(0);
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].startsWith(QStringLiteral("当前切换会改变功放输出模式")));
        QVERIFY(!f.pending.wholeMachineDownload && !f.pending.presetTransferHold);
        QCOMPARE(panel.systemBox()->currentIndex(), 0);
    }

    // The link reads the selected slot when it queues the batch, so the slot
    // must be named before the flag is raised.
    void slotNamedBeforeTheBatch_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addRow("recall") << false;
        QTest::addRow("store") << true;
    }
    void slotNamedBeforeTheBatch()
    {
        QFETCH(bool, store);
        PageFixture f;
        QVERIFY(f.connect());
        MCUPreset_Load_Save_Dlg panel(f.context);
        clickSwitch(panel.modeSwitch(), store);
        int named = 0;
        bool flagAlreadyUp = false;
        connect(&panel, &MCUPreset_Load_Save_Dlg::slotSelected, this, [&](int slot) {
            named = slot;
            flagAlreadyUp = f.pending.slotLoad || f.pending.slotSave;
            f.link.state().setSelectedSlot(slot);
        });
        if (store) {
            QTimer::singleShot(0, this, [] {
                if (QWidget* modal = QApplication::activeModalWidget())
                    QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("QB_next")),
                                      Qt::LeftButton);
            });
            QVERIFY(f.image.setGroupName(5, QStringLiteral("Five")));
        }
        QTest::mouseClick(panel.slotButton(5), Qt::LeftButton);
        QCOMPARE(named, 5);
        QVERIFY(!flagAlreadyUp);
        QCOMPARE(f.image.system().currentPreset(), 5);
        QVERIFY(panel.slotButton(5)->isChecked());
    }

private:
    QTemporaryDir m_settings;
};

QTEST_MAIN(TestPresetPanel)
#include "test_presetpanel.moc"
