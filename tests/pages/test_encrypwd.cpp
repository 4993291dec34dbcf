// The data lock dialog on a simulated processor: what each password gets,
// what the image and the processor hold after a lock, an unlock and a clear.
#include "DataLock.h"
#include "EncryPwd_Dlg.h"
#include "ImageLayout.h"
#include "PageFixture.h"
#include "QMsgBox.h"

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
void type(EncryPwd_Dlg& dialog, const QString& text)
{
    dialog.passwordEdit()->clear();
    QTest::keyClicks(dialog.passwordEdit(), text);
}

// Types and confirms; the dialog's result, or -1 while it stays open.
int confirm(EncryPwd_Dlg& dialog, const QString& text)
{
    type(dialog, text);
    QMsgBox::clearNextAnswers();
    QMsgBox::setNextAnswer(QMsgBox::Next); // a message, if one comes
    dialog.setResult(-1);
    QTest::mouseClick(button(dialog, "QB_next"), Qt::LeftButton);
    return dialog.result();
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
        QCOMPARE(button(dialog, "QB_skip")->text(), QStringLiteral("清空数据"));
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
        // The box says what is lost; answering no keeps everything.
        QMsgBox::setNextAnswer(QMsgBox::Cancel);
        QTest::mouseClick(button(dialog, "QB_skip"), Qt::LeftButton);
        QVERIFY(QMsgBox::lastShown().text.contains(QStringLiteral("12")));
        QVERIFY(f.dataLock.isLocked());
        QCOMPARE(f.image.output(3).delay(), 400);

        QMsgBox::setNextAnswer(QMsgBox::Next);
        dialog.setResult(-1);
        QTest::mouseClick(button(dialog, "QB_skip"), Qt::LeftButton);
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

private:
    QTemporaryDir m_settings;
};

QTEST_MAIN(TestEncryPwd)
#include "test_encrypwd.moc"
