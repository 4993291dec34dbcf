// The data lock on the whole window: locked from the encryption button, the
// pages covered except Home, and still locked after the processor has been
// read again on the next connection (the lock lives in the processor).
#include "EncryPwd_Dlg.h"
#include "QMsgBox.h"
#include "TunerFixture.h"

#include <QLineEdit>
#include <QPushButton>

using namespace tunertest;

class TestDataLock : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }
    void lockSurvivesAReconnect();
};

void TestDataLock::lockSurvivesAReconnect()
{
    TunerFixture tuner;
    QVERIFY(tuner.showActive());
    QVERIFY(tuner.connect());
    QVERIFY(tuner.waitIdle());
    auto* encry = tuner.window->findChild<QPushButton*>(QStringLiteral("QBtn_Encry"));
    auto* cover = tuner.window->findChild<QLabel*>(QStringLiteral("LabelEncryDlg"));
    QVERIFY(encry && cover);

    whenModal(tuner.window.get(), [](QWidget* modal) {
        auto* dialog = qobject_cast<EncryPwd_Dlg*>(modal);
        if (!dialog)
            return;
        QTest::keyClicks(dialog->passwordEdit(), QStringLiteral("K3yK3y"));
        QTest::keyClicks(dialog->repeatEdit(), QStringLiteral("K3yK3y"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("QB_next")), Qt::LeftButton);
    });
    QTest::mouseClick(encry, Qt::LeftButton);
    QCOMPARE(encry->text(), QStringLiteral("解密"));
    QVERIFY(tuner.waitIdle());

    const auto coveredOn = [&](PageId page) {
        tuner.window->showPage(page);
        return cover->isVisible();
    };
    QVERIFY(coveredOn(PageId::Eq));
    QVERIFY(coveredOn(PageId::Delay));
    QVERIFY(coveredOn(PageId::Mixer));
    QVERIFY(!coveredOn(PageId::Home));

    tuner.window->SLOT_USB_UnLink(false);
    tuner.image.initialise(); // nothing of the lock is left in the tool
    tuner.window->refreshPages(false);
    QCOMPARE(encry->text(), QStringLiteral("加密"));
    QVERIFY(tuner.connect());
    QTRY_COMPARE(encry->text(), QStringLiteral("解密"));
    QVERIFY(coveredOn(PageId::Eq));
}

QTEST_MAIN(TestDataLock)
#include "test_datalock.moc"
