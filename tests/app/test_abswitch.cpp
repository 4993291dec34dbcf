// A/B comparison in the tuner: F5 and the side buttons switch the processor
// between two tunings with one download of the program each; each side keeps
// its edits byte for byte, and the name shows which one plays.
#include "AbSwitch.h"
#include "EQForm.h"
#include "EditHistory.h"
#include "OutEQControls.h"
#include "PresetPanelActions.h"
#include "QMsgBox.h"
#include "TunerFixture.h"
#include "WireActions.h"

#include <QPushButton>

using namespace tunertest;

namespace {

QByteArray outputOf(const ParameterImage& image, int channel)
{
    const ImageLock lock(image);
    return QByteArray(reinterpret_cast<const char*>(image.outputBytes(lock, channel)),
                      layout::OutputBlockSize);
}

// The download of the program now in the working copy: master off, the twelve
// output blocks whole, master on.
QByteArrayList downloadOf(const ParameterImage& image)
{
    QByteArray system;
    {
        const ImageLock lock(image);
        system = QByteArray(reinterpret_cast<const char*>(image.systemBytes(lock)), layout::SystemSize);
    }
    QByteArrayList frames{masterFrame(system, false)};
    for (int channel = 0; channel < 12; ++channel)
        frames << wireFrame(0xA1, 0, 4, channel, 0, outputOf(image, channel));
    frames << masterFrame(system, true);
    return frames;
}

void pressF5(TunerFixture& tuner)
{
    QVERIFY(tuner.showActive());
    QTest::keyClick(tuner.window.get(), Qt::Key_F5);
    QVERIFY(tuner.waitIdle());
}

} // namespace

class TestAbSwitch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }

    void switchingKeepsEachSide()
    {
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        QVERIFY(tuner.connect());
        QVERIFY(tuner.waitIdle());
        auto* eq = showPage<EQForm>(tuner, PageId::Eq);
        AbSwitch* ab = tuner.window->abSwitch();
        typeInto(eq->strip(4)->gainBox(), QStringLiteral("2.0"));
        QVERIFY(tuner.waitIdle());
        const QByteArray a0 = outputOf(tuner.image, 0);

        // B starts as a copy of A, and the processor gets it whole.
        tuner.clearLog();
        pressF5(tuner);
        QCOMPARE(ab->comparison().active(), AbComparison::Side::B);
        QCOMPARE(tuner.requestsBesidesStatus(), QVector<QByteArray>::fromList(downloadOf(tuner.image)));
        QVERIFY(tuner.window->presetNameLabel()->text().endsWith(QStringLiteral("\u00b7 B")));

        typeInto(eq->strip(4)->gainBox(), QStringLiteral("-3.0"));
        typeInto(eq->strip(9)->gainBox(), QStringLiteral("1.5"));
        QVERIFY(tuner.waitIdle());
        const QByteArray b0 = outputOf(tuner.image, 0);

        tuner.clearLog();
        QTest::mouseClick(ab->sideButton(AbComparison::Side::A), Qt::LeftButton);
        QVERIFY(tuner.waitIdle());
        QCOMPARE(outputOf(tuner.image, 0), a0);
        QCOMPARE(eq->strip(4)->gainBox()->text(), QStringLiteral("2.0"));
        QCOMPARE(tuner.requestsBesidesStatus(), QVector<QByteArray>::fromList(downloadOf(tuner.image)));
        QVERIFY(tuner.window->presetNameLabel()->text().endsWith(QStringLiteral("\u00b7 A")));

        pressF5(tuner);
        QCOMPARE(outputOf(tuner.image, 0), b0);
        QCOMPARE(ab->comparison().stored(AbComparison::Side::A).size() > 0, true);

        // An undo does not cross the switch: the edits before it are the other side's.
        QMsgBox::setNextAnswer(QMsgBox::Next);
        QTest::keyClick(tuner.window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(outputOf(tuner.image, 0), b0);
    }

    // "A→B" starts a comparison from the tuning as it is; a click on the side
    // already playing sends nothing.
    void copyThenCompare()
    {
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        QVERIFY(tuner.connect());
        QVERIFY(tuner.waitIdle());
        AbSwitch* ab = tuner.window->abSwitch();
        QVERIFY(!tuner.window->presetNameLabel()->text().contains(QStringLiteral("\u00b7")));
        auto* eq = showPage<EQForm>(tuner, PageId::Eq);
        typeInto(eq->strip(2)->gainBox(), QStringLiteral("4.0"));
        QTest::mouseClick(ab->copyButton(), Qt::LeftButton);
        QVERIFY(tuner.window->presetNameLabel()->text().endsWith(QStringLiteral("\u00b7 A")));
        typeInto(eq->strip(2)->gainBox(), QStringLiteral("-4.0"));
        QVERIFY(tuner.waitIdle());

        tuner.clearLog();
        QTest::mouseClick(ab->sideButton(AbComparison::Side::A), Qt::LeftButton);
        QVERIFY(tuner.waitIdle());
        QVERIFY(tuner.requestsBesidesStatus().isEmpty());
        QVERIFY(ab->sideButton(AbComparison::Side::A)->isChecked());

        pressF5(tuner);
        QCOMPARE(tuner.image.output(0).bandGain(2), 640);
        pressF5(tuner);
        QCOMPARE(tuner.image.output(0).bandGain(2), 560);
    }
};

QTEST_MAIN(TestAbSwitch)
#include "test_abswitch.moc"
