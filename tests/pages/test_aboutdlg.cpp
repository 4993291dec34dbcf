/*
 * Builds the about dialog over a freshly initialised parameter image and reads its labels: a
 * data-driven test writes a serial number straight into the image's system bytes and checks the
 * model label, and another checks the two version labels made from the string passed to the
 * dialog.
 */
#include "AboutDlg.h"
#include "ImageLayout.h"
#include "ParameterImage.h"

#include <QLabel>
#include <QTest>

#include <cstring>

using namespace vqd;

class TestAboutDlg : public QObject
{
    Q_OBJECT
private slots:
    void serialNumberRule_data();
    void serialNumberRule();
    void versions();
};

void TestAboutDlg::serialNumberRule_data()
{
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<QString>("shown");
    // Per these rows the serial is appended only when it holds "VQD-" in upper case, at the start
    // or further in; lower case, other text or an empty field show the model alone.
    QTest::addRow("begins with the model") << QByteArray("VQD-R260-0042") << "VQD-R260 (S/N: VQD-R260-0042)";
    QTest::addRow("holds the first four characters")
        << QByteArray("SN VQD-77") << "VQD-R260 (S/N: SN VQD-77)";
    QTest::addRow("lower case") << QByteArray("vqd-r260-0042") << "VQD-R260";
    QTest::addRow("other text") << QByteArray("ABC-123") << "VQD-R260";
    QTest::addRow("empty") << QByteArray() << "VQD-R260";
}

void TestAboutDlg::serialNumberRule()
{
    QFETCH(QByteArray, serial);
    QFETCH(QString, shown);
    ParameterImage image;
    image.initialise();
    {
        const ImageLock lock(image);
        quint8* bytes = image.systemBytes(lock) + sys::SerialNumber;
        // Clearing the whole field first keeps bytes left by initialise() from trailing a shorter
        // serial.
        std::memset(bytes, 0, sys::SerialNumberLength);
        std::memcpy(bytes, serial.constData(), size_t(serial.size()));
    }
    AboutDlg dialog(image, QStringLiteral("MPNV-DV2.00"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("label_MacModel"))->text(), shown);
}

void TestAboutDlg::versions()
{
    ParameterImage image;
    image.initialise();
    AboutDlg dialog(image, QStringLiteral("MPNV-DV2.00"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("QLabel_About_softwareVersion"))->text(),
             QStringLiteral("PPNV-DV2.00 (Release)"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("QLabel_About_DrivceVersion"))->text(),
             QStringLiteral("MPNV-DV2.00"));
}

QTEST_MAIN(TestAboutDlg)
#include "test_aboutdlg.moc"
