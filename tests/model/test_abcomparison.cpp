// Two tunings compared by ear: switching leaves each side byte for byte as it
// was edited, and the working copy is always the active side.
#include "AbComparison.h"
#include "ImageLock.h"
#include "ParameterImage.h"

#include <QTest>

using namespace vqd;

class TestAbComparison : public QObject
{
    Q_OBJECT
private slots:
    void eachSideKeepsItsEdits()
    {
        ParameterImage image;
        image.initialise();
        AbComparison ab(image);
        QVERIFY(!ab.comparing());
        image.output(0).setBandGain(3, 620);
        const QByteArray a = ab.capture();

        ab.switchSides(); // B starts as a copy of A
        QCOMPARE(ab.active(), AbComparison::Side::B);
        QCOMPARE(ab.capture(), a);
        image.output(0).setBandGain(3, 570);
        image.output(7).setBandGain(20, 640);
        {
            const ImageLock lock(image);
            image.systemBytes(lock)[sys::MasterGain] = 30;
        }
        const QByteArray b = ab.capture();

        ab.switchSides();
        QCOMPARE(ab.active(), AbComparison::Side::A);
        QCOMPARE(ab.capture(), a);
        QCOMPARE(image.output(0).bandGain(3), 620);
        ab.switchSides();
        QCOMPARE(ab.capture(), b);
        QCOMPARE(ab.stored(AbComparison::Side::A), a);
    }

    // "Copy A to B" starts a comparison from the tuning as it is; the current
    // preset number and device information are not part of a side.
    void copyAndWhatIsNotASide()
    {
        ParameterImage image;
        image.initialise();
        AbComparison ab(image);
        image.output(2).setBandGain(1, 610);
        ab.copyActiveToOther();
        QVERIFY(ab.comparing());
        image.output(2).setBandGain(1, 650);
        {
            const ImageLock lock(image);
            image.systemBytes(lock)[sys::CurrentPreset] = 3;
        }
        ab.switchSides();
        QCOMPARE(image.output(2).bandGain(1), 610);
        const ImageLock lock(image);
        QCOMPARE(int(image.systemBytes(lock)[sys::CurrentPreset]), 3);
    }
};

QTEST_GUILESS_MAIN(TestAbComparison)
#include "test_abcomparison.moc"
