/*
 * Checks that the amplifier dialog's switch button flips both the stored amplifier switch byte and
 * the dialog's shown state.
 */
#include "AMPDialog.h"
#include "ImageLayout.h"
#include "ParameterImage.h"

#include <QPushButton>
#include <QTest>

using namespace vqd;

class TestAMPDialog : public QObject
{
    Q_OBJECT
private slots:
    void switchStoresInverse();
};

void TestAMPDialog::switchStoresInverse()
{
    ParameterImage image;
    image.initialise();
    image.system().setU8(sys::AmpSwitch, 3); // any non-zero value shows on
    AMPDialog dialog(image);
    QVERIFY(dialog.shownOn());
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("QBtn_NoiseSwitch"));
    button->click();
    QCOMPARE(image.system().u8(sys::AmpSwitch), 0);
    QVERIFY(!dialog.shownOn());
    button->click();
    // The second click writes 1 rather than the 3 the byte started from.
    QCOMPARE(image.system().u8(sys::AmpSwitch), 1);
}

QTEST_MAIN(TestAMPDialog)
#include "test_ampdialog.moc"
