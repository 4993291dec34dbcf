// The data lock dialog on a simulated processor: what each password gets,
// what the image and the processor hold after a lock, an unlock and a clear.
#include "DataLock.h"
#include "EncryPwd_Dlg.h"
#include "ImageLayout.h"
#include "PageFixture.h"
#include "QMsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

using namespace vqd;

namespace {

QPushButton* button(EncryPwd_Dlg& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

// What the user types reaches the edit through its validator and length limit.
void type(QLineEdit* edit, const QString& text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Types the password (a new one twice, the second time `repeat` when given)
// and confirms; the dialog's result, or -1 while it stays open.
int confirm(EncryPwd_Dlg& dialog, const QString& text, const QString& repeat = QStringLiteral("="))
{
    type(dialog.passwordEdit(), text);
    if (dialog.repeatEdit())
        type(dialog.repeatEdit(), repeat == QLatin1String("=") ? text : repeat);
    QMsgBox::clearNextAnswers();
    QMsgBox::setNextAnswer(QMsgBox::Next); // a message, if one comes
    dialog.setResult(-1);
    QTest::mouseClick(button(dialog, "QB_next"), Qt::LeftButton);
    return dialog.result();
}

bool imageUntouchedByALock(const ParameterImage& image)
{
    for (int c = 0; c < layout::OutputCount; ++c)
        if (image.output(c).lockMarker())
            return false;
    return image.output(0).password() != QByteArray("Ab3xY9");
}

bool processorLocked(PageFixture& f, char marker)
{
    for (int c = 0; c < layout::OutputCount; ++c)
        if (f.transport.processor().outputBlock(c).at(out::LockMarker) != marker)
            return false;
    return true;
}

} // namespace

class TestEncryPwd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    void init() { m_shownBefore = QMsgBox::shownCount(); }
    void cleanup() { QMsgBox::clearNextAnswers(); }

    void refusedPasswords_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // what the edit holds
        QTest::addColumn<QString>("message");
        QTest::addRow("nothing") << ""
                                 << ""
                                 << "密码不能为空";
        QTest::addRow("five characters") << "abc12"
                                         << "abc12"
                                         << "请输入六位密码";
        QTest::addRow("a minus sign is refused") << "ab-c12"
                                                 << "abc12"
                                                 << "请输入六位密码";
        QTest::addRow("a seventh character is refused") << "abc1234"
                                                        << "abc123"
                                                        << "";
    }

    void refusedPasswords()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        PageFixture f;
        EncryPwd_Dlg dialog(f.context);
        const int result = confirm(dialog, typed);
        QCOMPARE(dialog.passwordEdit()->text(), shown);
        if (message.isEmpty()) {
            QCOMPARE(result, int(QDialog::Accepted)); // six characters lock
            return;
        }
        QCOMPARE(result, -1);
        QCOMPARE(QMsgBox::lastShown().text, message);
        QVERIFY(!f.dataLock.isLocked());
    }

    void lockThenUnlock()
    {
        PageFixture f;
        QVERIFY(f.connect());
        {
            EncryPwd_Dlg dialog(f.context);
            QCOMPARE(button(dialog, "QB_skip")->text(), QStringLiteral("取消"));
            QVERIFY(!button(dialog, "QB_clear")); // nothing to clear yet
            QCOMPARE(confirm(dialog, QStringLiteral("Ab3xY9")), int(QDialog::Accepted));
        }
        QVERIFY(f.dataLock.isLocked());
        for (int c = 0; c < layout::OutputCount; ++c)
            QVERIFY(f.image.output(c).lockMarker());
        QCOMPARE(f.image.output(0).password(), QByteArray("Ab3xY9"));
        // Change detection carries the markers and the password to the processor.
        QTRY_VERIFY(processorLocked(f, '!'));
        QCOMPARE(f.transport.processor().outputBlock(0).mid(out::Password, 6), QByteArray("Ab3xY9"));

        EncryPwd_Dlg dialog(f.context);
        QVERIFY(!dialog.repeatEdit()); // an unlock is checked against the stored password
        QCOMPARE(button(dialog, "QB_skip")->text(), QStringLiteral("取消"));
        QCOMPARE(confirm(dialog, QStringLiteral("ab3xy9")), -1); // letter case matters
        QCOMPARE(QMsgBox::lastShown().text, QStringLiteral("密码错误"));
        QCOMPARE(QMsgBox::lastShown().type, int(msgbox::Error));
        QVERIFY(f.dataLock.isLocked());
        QCOMPARE(confirm(dialog, QStringLiteral("Ab3xY9")), int(QDialog::Accepted));
        QVERIFY(!f.dataLock.isLocked());
        QTRY_VERIFY(processorLocked(f, ' '));
        QCOMPARE(f.image.output(0).password(), QByteArray("Ab3xY9")); // the password stays
    }

    void clearThrowsTheTuningAwayAfterAsking()
    {
        PageFixture f;
        QVERIFY(f.connect());
        f.image.output(3).setDelay(400);
        f.image.output(3).setBandGain(7, 680);
        f.dataLock.lock("Qw12er");
        QTRY_VERIFY(processorLocked(f, '!'));
        QTRY_COMPARE(int(quint8(f.transport.processor().outputBlock(3).at(out::Delay))), 400 & 0xFF);

        EncryPwd_Dlg dialog(f.context);
        // The box says what is lost and names the deed on its button;
        // answering no, or closing it, keeps everything.
        for (const int no : {int(QMsgBox::Cancel), int(QMsgBox::Skip)}) {
            QMsgBox::setNextAnswer(no);
            dialog.setResult(-1);
            QTest::mouseClick(button(dialog, "QB_clear"), Qt::LeftButton);
            QCOMPARE(dialog.result(), -1);
            const QMsgBox::Record box = QMsgBox::lastShown();
            QCOMPARE(box.type, int(msgbox::Warning));
            QCOMPARE(box.layout, int(msgbox::CancelClearData));
            QVERIFY(box.text.contains(QStringLiteral("全部12路输出")));
            QVERIFY(box.text.contains(QStringLiteral("解除加密")));
            QVERIFY(f.dataLock.isLocked());
            QCOMPARE(f.image.output(3).delay(), 400);
            QCOMPARE(f.image.output(3).bandGain(7), 680);
        }

        QMsgBox::setNextAnswer(QMsgBox::Next);
        dialog.setResult(-1);
        QTest::mouseClick(button(dialog, "QB_clear"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!f.dataLock.isLocked());
        ParameterImage factory;
        factory.initialise();
        for (int c = 0; c < layout::OutputCount; ++c) {
            QVERIFY(!f.image.output(c).lockMarker());
            QCOMPARE(f.image.output(c).delay(), 0);
            QCOMPARE(f.image.output(c).bandGain(7), 600);
            // The role's crossover, gain and mixer defaults.
            QCOMPARE(f.image.output(c).highPassFrequency(), factory.output(c).highPassFrequency());
            QCOMPARE(f.image.output(c).channelGain(), factory.output(c).channelGain());
            QCOMPARE(f.image.output(c).mixerLevel(0), factory.output(c).mixerLevel(0));
        }
        // The twelve outputs go to the processor whole, unlocked.
        QTRY_VERIFY(processorLocked(f, ' '));
        QTRY_COMPARE(f.transport.processor().outputBlock(3).at(out::Delay), '\0');
    }

    // A new password is typed twice; a mismatch locks nothing.
    void lockRefusesAMismatchedRepeat_data()
    {
        QTest::addColumn<QString>("repeat");
        QTest::addRow("one character differs") << "Ab3xY8";
        QTest::addRow("letter case differs") << "ab3xy9";
        QTest::addRow("repeat left empty") << "";
        QTest::addRow("repeat cut short") << "Ab3xY";
    }
    void lockRefusesAMismatchedRepeat()
    {
        QFETCH(QString, repeat);
        PageFixture f;
        QVERIFY(f.connect());
        EncryPwd_Dlg dialog(f.context);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(confirm(dialog, QStringLiteral("Ab3xY9"), repeat), -1);
        QCOMPARE(QMsgBox::lastShown().text, QStringLiteral("两次输入的密码不一致，请再次输入。"));
        QVERIFY(!f.dataLock.isLocked());
        QVERIFY(imageUntouchedByALock(f.image));
        // The repeat is asked again; the first entry stays.
        QCOMPARE(dialog.passwordEdit()->text(), QStringLiteral("Ab3xY9"));
        QVERIFY(dialog.repeatEdit()->text().isEmpty());
        QCOMPARE(dialog.focusWidget(), dialog.repeatEdit());
        QVERIFY(processorLocked(f, ' '));

        type(dialog.repeatEdit(), QStringLiteral("Ab3xY9"));
        QMsgBox::setNextAnswer(QMsgBox::Next);
        QTest::mouseClick(button(dialog, "QB_next"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(f.dataLock.isLocked());
    }

    // The rule a password must meet is on the dialog before the first try.
    void ruleShownFromTheStart_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addRow("lock") << false;
        QTest::addRow("unlock") << true;
    }
    void ruleShownFromTheStart()
    {
        QFETCH(bool, locked);
        PageFixture f;
        if (locked)
            f.dataLock.lock("Qw12er");
        EncryPwd_Dlg dialog(f.context);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* rule = dialog.findChild<QLabel*>(QStringLiteral("QLabel_PWD_Rule"));
        QVERIFY(rule && rule->isVisible());
        QCOMPARE(rule->text(), QStringLiteral("密码为6位字母或数字，区分大小写。"));
        QCOMPARE(QMsgBox::shownCount(), m_shownBefore);
    }

    // Cancel keeps its place whether or not the data is locked; Clear is a
    // button of its own, away from Cancel and OK.
    void clearIsAwayFromCancelAndOk()
    {
        PageFixture f;
        QRect cancelWhenUnlocked;
        {
            EncryPwd_Dlg dialog(f.context);
            cancelWhenUnlocked = button(dialog, "QB_skip")->geometry();
        }
        f.dataLock.lock("Qw12er");
        EncryPwd_Dlg dialog(f.context);
        QPushButton* clear = button(dialog, "QB_clear");
        QPushButton* cancel = button(dialog, "QB_skip");
        QPushButton* ok = button(dialog, "QB_next");
        QVERIFY(clear);
        QCOMPARE(clear->text(), QStringLiteral("清空数据…"));
        QCOMPARE(cancel->geometry().x(), cancelWhenUnlocked.x());
        QCOMPARE(cancel->width(), cancelWhenUnlocked.width());
        // On the far side, with more than half a button of free space before Cancel.
        QVERIFY(clear->geometry().right() + cancel->width() / 2 < cancel->geometry().left());
        QVERIFY(cancel->geometry().right() < ok->geometry().left());

        // Cancel only closes: no box, nothing cleared.
        const int shown = QMsgBox::shownCount();
        dialog.setResult(-1);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(QMsgBox::shownCount(), shown);
        QVERIFY(f.dataLock.isLocked());
    }

private:
    int m_shownBefore = 0;
    QTemporaryDir m_settings;
};

QTEST_MAIN(TestEncryPwd)
#include "test_encrypwd.moc"
