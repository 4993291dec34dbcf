/*
 * Tests the options button's menu, where each test builds a parameter image, a pending-operations
 * record and a link over a loopback transport, and hands them to an OptionsMenuBtn. The language
 * entries switch the interface at once and store the choice, with the entry for the active
 * language disabled. The button drops its hover look when its menu closes. A factory reset asks
 * for confirmation first and is requested only while the link is connected.
 */
#include "Language.h"
#include "LinkState.h"
#include "LoopbackTransport.h"
#include "OptionsMenuBtn.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "QMsgBox.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace vqd;

class TestOptionsMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before each test, so each one starts from Chinese text whatever the previous test
    // switched to.
    void init() { Language::instance().setLanguage(Language::Chinese); }
    void languageEntries();
    void hoverLookEndsWithTheMenu();
    void factoryReset_data();
    void factoryReset();

private:
    // Its path is handed to QSettings as the user-scope location for the whole run.
    QTemporaryDir m_settings;
};

void TestOptionsMenu::initTestCase()
{
    // Runs once, before any test stores a language, so stored settings go to the temporary
    // directory.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    // Empties the answer queue so no leftover answer is taken by this run's first box.
    QMsgBox::clearNextAnswers();
}

void TestOptionsMenu::languageEntries()
{
    ParameterImage image;
    image.initialise();
    PendingOperations pending;
    LoopbackTransport transport;
    LinkState link(transport);
    Language::instance().setLanguage(Language::Chinese);
    // Built after Chinese is chosen, so its label starts in Chinese and the Chinese entry starts
    // disabled.
    OptionsMenuBtn button(image, pending, link);
    QCOMPARE(button.text(), QStringLiteral("选项"));
    QVERIFY(!button.chineseEntry()->isEnabled());
    QVERIFY(button.englishEntry()->isEnabled());

    // One trigger both changes the live code and stores it, so both are checked.
    button.englishEntry()->trigger();
    QCOMPARE(Language::instance().code(), int(Language::English));
    QCOMPARE(Language::storedCode(), int(Language::English));
    QVERIFY(button.chineseEntry()->isEnabled());
    QVERIFY(!button.englishEntry()->isEnabled());
    QCOMPARE(button.text(), QStringLiteral("Option"));
    QCOMPARE(button.entry("Act_Reset")->text(), QStringLiteral("Restore factory settings"));

    button.chineseEntry()->trigger();
    QCOMPARE(Language::storedCode(), int(Language::Chinese));
    QCOMPARE(button.text(), QStringLiteral("选项"));

    // Every language is offered, each by its own name whatever the interface shows.
    button.japaneseEntry()->trigger();
    QCOMPARE(Language::storedCode(), int(Language::Japanese));
    QCOMPARE(button.text(), QStringLiteral("オプション"));
    QVERIFY(button.chineseEntry()->isEnabled());
    QVERIFY(button.englishEntry()->isEnabled());
    QVERIFY(!button.japaneseEntry()->isEnabled());
    QCOMPARE(button.chineseEntry()->text(), QStringLiteral("中文"));
    QCOMPARE(button.englishEntry()->text(), QStringLiteral("English"));
    QCOMPARE(button.japaneseEntry()->text(), QStringLiteral("日本語"));
    button.chineseEntry()->trigger();
    QCOMPARE(Language::storedCode(), int(Language::Chinese));
}

// The menu took the mouse, so the button got no Leave: it drops its hover look
// when the menu closes with the pointer elsewhere.
void TestOptionsMenu::hoverLookEndsWithTheMenu()
{
    ParameterImage image;
    image.initialise();
    PendingOperations pending;
    LoopbackTransport transport;
    LinkState link(transport);
    OptionsMenuBtn button(image, pending, link);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // The pointer is put up and left of the button, so it is outside when the menu closes.
    QCursor::setPos(button.mapToGlobal(QPoint(-50, -50)));
    // Marked by hand to imitate the hover that was showing when the menu opened.
    button.setAttribute(Qt::WA_UnderMouse, true);
    button.popupmenu();
    QVERIFY(QTest::qWaitForWindowExposed(button.menu()));
    button.menu()->close();
    QVERIFY(!button.testAttribute(Qt::WA_UnderMouse));
}

void TestOptionsMenu::factoryReset_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("requested");
    QTest::addColumn<int>("boxes"); // message boxes shown
    // A confirmed reset while disconnected requests nothing and adds a second box, the tip.
    QTest::addRow("yes, connected") << int(QMsgBox::Next) << true << true << 1;
    QTest::addRow("yes, not connected") << int(QMsgBox::Next) << false << false << 2;
    QTest::addRow("no") << int(QMsgBox::Cancel) << true << false << 1;
}

void TestOptionsMenu::factoryReset()
{
    QFETCH(int, answer);
    QFETCH(bool, connected);
    QFETCH(bool, requested);
    QFETCH(int, boxes);
    ParameterImage image;
    image.initialise();
    PendingOperations pending;
    LoopbackTransport transport;
    LinkState link(transport);
    link.setConnected(connected);
    OptionsMenuBtn button(image, pending, link);
    const int before = QMsgBox::shownCount();
    // Answers are taken in order: this one for the confirmation, the next for the tip.
    QMsgBox::setNextAnswer(answer);
    QMsgBox::setNextAnswer(QMsgBox::Skip); // for the tip, if one comes
    button.ResetFactoryFunc();
    // Drops an unused Skip so it cannot answer a box in the next row.
    QMsgBox::clearNextAnswers();
    QCOMPARE(pending.factoryReset.load(), requested);
    QCOMPARE(QMsgBox::shownCount() - before, boxes);
    if (boxes == 2) {
        QCOMPARE(QMsgBox::lastShown().text, QStringLiteral("未连接设备"));
        QCOMPARE(QMsgBox::lastShown().type, int(msgbox::Tip));
    }
}

QTEST_MAIN(TestOptionsMenu)
#include "test_optionsmenu.moc"
