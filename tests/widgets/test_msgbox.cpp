/*
 * Exercises QMsgBox, a modal dialog whose type picks its title and icon and whose layout picks its
 * buttons, together with its static answer queue. Tests that run the box with exec use whenShown,
 * which queues an action on the event loop so that it runs inside the modal loop; each then checks
 * both the exec result and choice(). Other tests inspect an unshown box through the object names
 * of its labels and buttons. setNextAnswer queues answers that ask returns in place of a click,
 * and cleanup empties the queue after every test so that a failed row cannot pass its answers on.
 */
#include "QMsgBox.h"
#include "ScaleFactor.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using vqd::QMsgBox;
namespace msgbox = vqd::msgbox;

namespace {
// Runs `action` on the box once it is shown modally.
void whenShown(std::function<void(QMsgBox*)> action)
{
    // A zero-delay single shot runs only when control returns to the event loop, which first
    // happens inside exec, so by then the box is shown and modal.
    QTimer::singleShot(0, [action] {
        // The lambda has no pointer to the box, so it finds the box as the active modal widget.
        auto* box = qobject_cast<QMsgBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        action(box);
    });
}

QStringList visibleButtons(QMsgBox& box)
{
    QStringList captions;
    // Buttons are read in a fixed order (cancel, skip, next), and the expected caption lists use
    // the same order.
    for (const char* name : {"QB_cancel", "QB_skip", "QB_next"}) {
        auto* b = box.findChild<QPushButton*>(name);
        // isHidden is used rather than isVisible because the box is never shown here, and
        // isVisible is false for every child of a hidden window.
        if (!b->isHidden())
            captions << b->text();
    }
    return captions;
}
} // namespace

class TestMsgBox : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each row, so answers that a failing row left queued never reach the next one.
    void cleanup() { QMsgBox::clearNextAnswers(); }

    void answers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("execResult");
        // Only the next button accepts the dialog. Cancel answers 1, while skip and the close
        // button both answer 0.
        QTest::addRow("next") << "QB_next" << 2 << int(QDialog::Accepted);
        QTest::addRow("cancel") << "QB_cancel" << 1 << int(QDialog::Rejected);
        QTest::addRow("skip") << "QB_skip" << 0 << int(QDialog::Rejected);
        QTest::addRow("close") << "QB_CloseDlg" << 0 << int(QDialog::Rejected);
    }
    void answers()
    {
        QFETCH(QString, button);
        QFETCH(int, choice);
        QFETCH(int, execResult);
        QMsgBox box(msgbox::Warning, msgbox::CancelSkipContinue, "确定恢复出厂设置？");
        // The button is found by the object name given in the row, so each row presses a different
        // real button.
        whenShown([button](QMsgBox* b) { b->findChild<QPushButton*>(button)->click(); });
        QCOMPARE(box.exec(), execResult);
        QCOMPARE(box.choice(), choice);
    }

    void enterAndReturnActAsNext_data()
    {
        QTest::addColumn<int>("key");
        QTest::addRow("return") << int(Qt::Key_Return);
        QTest::addRow("enter") << int(Qt::Key_Enter);
    }
    void enterAndReturnActAsNext()
    {
        QFETCH(int, key);
        QMsgBox box(msgbox::Tip, msgbox::CancelOk, "确定锁定输出配置?");
        // Return and keypad Enter both press next, although no button was given focus by the test.
        whenShown([key](QMsgBox* b) { QTest::keyClick(b, Qt::Key(key)); });
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        QCOMPARE(box.choice(), int(QMsgBox::Next));
    }

    // Where the box's yes throws data away, an Enter meant for something
    // else answers no; only an Enter on the focused yes says yes.
    void enterOnAClearingBoxPressesTheFocusedButton_data()
    {
        QTest::addColumn<bool>("focusOnClear");
        QTest::addColumn<int>("choice");
        QTest::addRow("as shown") << false << int(QMsgBox::Cancel);
        QTest::addRow("clear focused") << true << int(QMsgBox::Next);
    }
    void enterOnAClearingBoxPressesTheFocusedButton()
    {
        QFETCH(bool, focusOnClear);
        QFETCH(int, choice);
        QMsgBox box(msgbox::Warning, msgbox::CancelClearData, "清空数据？");
        whenShown([focusOnClear](QMsgBox* b) {
            // Only the second row moves focus to the clearing button before Return is sent.
            if (focusOnClear)
                b->findChild<QPushButton*>("QB_next")->setFocus();
            QTest::keyClick(b, Qt::Key_Return);
        });
        box.exec();
        QCOMPARE(box.choice(), choice);
    }

    void closesItselfWithSkip()
    {
        QElapsedTimer clock;
        clock.start();
        QMsgBox box(msgbox::UsbDisconnected, msgbox::Notice, "USB连接已断开");
        // The time-out is in milliseconds. When it ends, the box rejects with Skip, just as the
        // close button does, and the elapsed check shows that it waited instead of closing at
        // once.
        box.setAutoClose(300);
        QCOMPARE(box.exec(), int(QDialog::Rejected));
        QCOMPARE(box.choice(), int(QMsgBox::Skip));
        QVERIFY(clock.elapsed() >= 250); // timers may fire a little early
    }

    void typePicksTitle_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::addRow("tip") << 2 << "提示"
                             << "MsgBox/Info_ico";
        QTest::addRow("error") << 3 << "错误"
                               << "MsgBox/Error_ico";
        QTest::addRow("upgrade failed") << 4 << "固件更新失败"
                                        << "MsgBox/Upgrade_fail";
        QTest::addRow("upgrade done") << 5 << "固件更新成功"
                                      << "MsgBox/Upgrade_success";
        QTest::addRow("usb lost") << 6 << "USB连接已断开"
                                  << "MsgBox/CloseUSB";
        QTest::addRow("no connection") << 7 << "连接失败"
                                       << "MsgBox/CloseUSB";
        QTest::addRow("warning") << 1 << "警告"
                                 << "MsgBox/Warn_ico";
        // A type outside the known ones falls back to the warning title and icon.
        QTest::addRow("unknown") << 42 << "警告"
                                 << "MsgBox/Warn_ico";
    }
    void typePicksTitle()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QString, icon);
        QMsgBox box(type, msgbox::Notice, "x");
        // The title and icon labels are found by object name, so renaming them inside the box
        // breaks these checks.
        QCOMPARE(box.findChild<QLabel*>("QWidget_Title_Label")->text(), title);
        QCOMPARE(QMsgBox::iconForType(type), icon);
        const QPixmap shown = box.findChild<QLabel*>("QLabel_Msg_Icon")->pixmap(Qt::ReturnByValue);
        // A null pixmap would mean that the icon resource did not load.
        QVERIFY(!shown.isNull());
    }

    void layouts_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("captions");
        // Each list holds the captions of the buttons that are not hidden, in cancel, skip, next
        // order.
        QTest::addRow("0") << 0 << QStringList{"确定"};
        QTest::addRow("1") << 1 << QStringList{"取消", "确定"};
        QTest::addRow("2") << 2 << QStringList{"否", "是"};
        QTest::addRow("3") << 3 << QStringList{"取消", "跳过", "继续"};
        QTest::addRow("4") << 4 << QStringList{"忽略", "恢复出厂"};
        // The middle caption of layout 5 has a trailing space, and the comparison is exact, so the
        // space must stay.
        QTest::addRow("5") << 5 << QStringList{"清空", "取消 ", "确认"};
        QTest::addRow("6") << 6 << QStringList{"取消", "重试"};
        QTest::addRow("7") << 7 << QStringList{"确定"};
        QTest::addRow("8") << 8 << QStringList{"取消", "清空数据"};
        QTest::addRow("16") << 16 << QStringList{"OK"};
    }
    void layouts()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, captions);
        QMsgBox box(msgbox::Tip, layout, "x");
        QCOMPARE(visibleButtons(box), captions);
    }

    void clearOfLayoutFiveIsNeverTheCloseAnswer()
    {
        // Closing the box (X, Escape, time-out) answers Skip, which layout 5
        // gives to "取消 ": closing never clears.
        QMsgBox box(msgbox::Tip, msgbox::ClearCancelConfirm, "x");
        whenShown([](QMsgBox* b) { b->findChild<QPushButton*>("QB_CloseDlg")->click(); });
        box.exec();
        QCOMPARE(box.choice(), int(QMsgBox::Skip));
        QCOMPARE(box.findChild<QPushButton*>("QB_skip")->text(), QStringLiteral("取消 "));
    }

    void nextAnswerHook()
    {
        const int before = QMsgBox::shownCount();
        // The two answers are taken in order: the first ask gets Next and the second gets Cancel.
        QMsgBox::setNextAnswer(QMsgBox::Next);
        QMsgBox::setNextAnswer(QMsgBox::Cancel);
        QCOMPARE(QMsgBox::ask(msgbox::Warning, msgbox::CancelOk, "first"), int(QMsgBox::Next));
        // The arguments are type, layout, text, auto-close milliseconds, parent and informative
        // text, as lastShown reports them back below.
        QCOMPARE(QMsgBox::ask(msgbox::Error, msgbox::Notice, "second", 2200, nullptr, "detail"),
                 int(QMsgBox::Cancel));
        // Both queued answers were used, so none is left for later boxes.
        QCOMPARE(QMsgBox::pendingAnswers(), 0);
        // Boxes answered from the queue still count as shown, and lastShown records the second
        // one.
        QCOMPARE(QMsgBox::shownCount(), before + 2);
        const auto last = QMsgBox::lastShown();
        QCOMPARE(last.type, int(msgbox::Error));
        QCOMPARE(last.layout, int(msgbox::Notice));
        // The title comes from the Error type, since no title is passed in.
        QCOMPARE(last.title, QStringLiteral("错误"));
        QCOMPARE(last.text, QStringLiteral("second"));
        QCOMPARE(last.informativeText, QStringLiteral("detail"));
        QCOMPARE(last.autoCloseMs, 2200);
    }

    void dragsByTheTopStrip()
    {
        QMsgBox box(2, 7, "x");
        box.move(200, 200);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QPoint start = box.pos();
        // A press at y = 10 falls inside the draggable top strip.
        QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(100, 10));
        // The move is built by hand so that its buttons state carries the held left button.
        QMouseEvent move(QEvent::MouseMove, QPoint(130, 30), box.mapToGlobal(QPoint(130, 30)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &move);
        QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(130, 30));
        // The box moves by the pointer's travel: (130, 30) − (100, 10) = (30, 20).
        QCOMPARE(box.pos(), start + QPoint(30, 20));

        // Below the strip nothing moves.
        const QPoint now = box.pos();
        // The strip is ScaleFactor::px(25) tall, so a press 5 px below it falls outside the strip
        // at any scale.
        QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(100, vqd::ScaleFactor::px(25) + 5));
        QMouseEvent move2(QEvent::MouseMove, QPoint(150, 90), box.mapToGlobal(QPoint(150, 90)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &move2);
        QCOMPARE(box.pos(), now);
    }

    void longTextGrowsTheBox()
    {
        QMsgBox small(2, 1, "未连接设备");
        // Two hundred copies of one character make text long enough to wrap over several lines.
        QMsgBox big(2, 5, QString(200, QChar(0x91cd)));
        QVERIFY(big.sizeHint().height() > small.sizeHint().height());
        // The width stays fixed, so long text makes the box grow downward only.
        QCOMPARE(big.width(), small.width());
    }
};

QTEST_MAIN(TestMsgBox)
#include "test_msgbox.moc"
