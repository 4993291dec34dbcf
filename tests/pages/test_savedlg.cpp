// The name dialog of the preset slots: what typing leaves in the edit, and
// which names it takes.
#include "ParameterImage.h"
#include "QMsgBox.h"
#include "SaveDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCodec>

using namespace vqd;

namespace {

// Key by key, as a keyboard or an input method delivers the characters.
void typeText(QLineEdit* edit, const QString& text)
{
    // Each character goes to the edit as its own key press with no key code, only text, so the
    // dialog handles the name one character at a time as typed input; setText would send no key
    // events at all. No release is sent, as the edit acts on the press.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// Finds the button by object name among all of the dialog's children, so the tests depend on those
// names, and the result is null when no child matches.
QPushButton* button(SaveDlg& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

// Every test builds its own SaveDlg on the one shared ParameterImage, which init resets.
class TestSaveDlg : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Runs before every test function and every data row, so a group name set by one row of
        // offersTheSlotsName does not reach the next row.
        m_image.initialise();
        // Drops any queued answer left over from a row where no message box came, so it cannot
        // answer a box in a later row.
        QMsgBox::clearNextAnswers();
    }

    // The processor keeps 13 GBK bytes; a Chinese character takes two, and
    // one that would not fit whole is not typed at all.
    void typingIsCutAt13Bytes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("count"); // the bytes used, shown under the edit
        // Seven characters at two bytes each would need 14 bytes; the seventh does not fit whole,
        // so six remain and use 12.
        QTest::addRow("seven Chinese characters") << "前门左高音喇叭"
                                                  << "前门左高音喇" << "12/13";
        QTest::addRow("fourteen letters") << "abcdefghijklmn"
                                          << "abcdefghijklm" << "13/13";
        // One byte plus 6 × 2 = 13 fills the limit exactly.
        QTest::addRow("a letter and six Chinese characters fit") << "a前门左高音喇"
                                                                 << "a前门左高音喇" << "13/13";
        // Two bytes plus 5 × 2 = 12; a sixth character would need 14.
        QTest::addRow("two letters and six Chinese characters") << "ab前门左高音喇"
                                                                << "ab前门左高音" << "12/13";
        // The thirteen letters already use every byte, so the character is dropped.
        QTest::addRow("thirteen letters, then a Chinese character") << "abcdefghijklm前"
                                                                    << "abcdefghijklm" << "13/13";
        QTest::addRow("three letters") << "abc" << "abc" << "3/13";
    }
    void typingIsCutAt13Bytes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, count);
        SaveDlg dialog(m_image, 2);
        // The edit opens holding the slot's offered name, which would otherwise count against the
        // 13 bytes.
        dialog.nameEdit()->clear();
        typeText(dialog.nameEdit(), typed);
        QCOMPARE(dialog.nameEdit()->text(), shown);
        auto* bytes = dialog.findChild<QLabel*>(QStringLiteral("QLabel_NameBytes"));
        QVERIFY(bytes);
        // The label reads the bytes used, then the limit, then a unit word.
        QCOMPARE(bytes->text(), count + QStringLiteral(" 字节"));
    }

    // The edit offers the slot's name, Chinese built-in names in the
    // interface's language, and the slot's number.
    void offersTheSlotsName_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("offered");
        QTest::addRow("a name of the user's") << "Bass heavy"
                                              << "Bass heavy";
        QTest::addRow("an English built-in name, in Chinese") << "Custom 2"
                                                              << "自定义2";
        QTest::addRow("an empty slot") << ""
                                       << "";
    }
    void offersTheSlotsName()
    {
        QFETCH(QString, stored);
        QFETCH(QString, offered);
        // A failed store would leave another name in slot 4, so it is checked before the dialog
        // opens.
        QVERIFY(m_image.setGroupName(4, stored));
        SaveDlg dialog(m_image, 4);
        QCOMPARE(dialog.nameEdit()->text(), offered);
        // Whatever the stored name, the label shows the slot number 4.
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("QLabel_Name"))->text(), QStringLiteral("序号4："));
    }

    // A blank name is refused with a message and the dialog stays open; any
    // other is taken trimmed, as the 16-byte field of a group header.
    void confirm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QByteArray>("field");
        QTest::addRow("empty") << ""
                               << "名称不能为空" << QByteArray();
        QTest::addRow("only spaces") << "   "
                                     << "名称不能为空" << QByteArray();
        // "Tune 1" is 6 bytes after trimming, padded with NUL bytes to 16.
        QTest::addRow("spaces around a name") << "  Tune 1 "
                                              << "" << QByteArray("Tune 1").leftJustified(16, '\0');
        // Three characters take 6 GBK bytes, again padded with NUL bytes to 16.
        QTest::addRow("Chinese")
            << "低音炮"
            << ""
            << QTextCodec::codecForName("GBK")->fromUnicode(QStringLiteral("低音炮")).leftJustified(16, '\0');
    }
    void confirm()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QByteArray, field);
        SaveDlg dialog(m_image, 1);
        dialog.nameEdit()->clear();
        typeText(dialog.nameEdit(), typed);
        const int shown = QMsgBox::shownCount();
        QMsgBox::setNextAnswer(QMsgBox::Next); // the message, if one comes
        // Accepted is 1 and Rejected is 0, so a result still at -1 after the click means the
        // dialog neither accepted nor rejected and stays open.
        dialog.setResult(-1);
        QTest::mouseClick(button(dialog, "QB_next"), Qt::LeftButton);
        if (message.isEmpty()) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(QMsgBox::shownCount(), shown);
            QCOMPARE(dialog.nameField(), field);
            // name() gives the trimmed text, not the padded field.
            QCOMPARE(dialog.name(), typed.trimmed());
        } else {
            QCOMPARE(dialog.result(), -1);
            QCOMPARE(QMsgBox::shownCount(), shown + 1);
            QCOMPARE(QMsgBox::lastShown().text, message);
        }
    }

    // Pressing Enter in the edit accepts the dialog, the same as the confirm button.
    void enterConfirms()
    {
        SaveDlg dialog(m_image, 1);
        typeText(dialog.nameEdit(), QStringLiteral("X"));
        dialog.setResult(-1);
        QTest::keyClick(dialog.nameEdit(), Qt::Key_Enter);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void cancelAndCloseReject_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addRow("cancel") << "QB_skip";
        QTest::addRow("close") << "QB_CloseDlg";
    }
    // Both buttons reject, and a typed name never reaches nameField.
    void cancelAndCloseReject()
    {
        QFETCH(QString, buttonName);
        SaveDlg dialog(m_image, 1);
        typeText(dialog.nameEdit(), QStringLiteral("Kept out"));
        dialog.setResult(-1);
        QTest::mouseClick(button(dialog, qPrintable(buttonName)), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.nameField().isEmpty());
    }

private:
    ParameterImage m_image;
};

QTEST_MAIN(TestSaveDlg)
#include "test_savedlg.moc"
