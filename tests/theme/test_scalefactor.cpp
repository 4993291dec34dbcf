/*
 * Checks ScaleFactor's three jobs: compute turns a screen's dpi and available area into a factor,
 * scaleStyleSheet multiplies every px length in a style sheet, and set/value/px hold and apply one
 * process-wide factor. compute starts from a dpi guess (96 and 120 give 1.0, 144 gives 1.25, 192
 * gives 1.75). It then shrinks to the available area when 1280x730 at that factor doesn't fit.
 */
#include "ScaleFactor.h"

#include <QtTest>

using vqd::ScaleFactor;

class TestScaleFactor : public QObject
{
    Q_OBJECT
private slots:
    void compute_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QSize>("available");
        QTest::addColumn<double>("expected");
        QTest::addRow("96 dpi, full hd") << 96.0 << QSize(1920, 1040) << 1.0;
        QTest::addRow("120 dpi is not above 1.25") << 120.0 << QSize(1920, 1040) << 1.0;
        QTest::addRow("144 dpi, 4k") << 144.0 << QSize(3840, 2100) << 1.25;
        QTest::addRow("192 dpi, 4k") << 192.0 << QSize(3840, 2100) << 1.75;
        // 1366/1280 ≈ 1.067 and 768/730 ≈ 1.052. The smaller ratio is expected.
        QTest::addRow("144 dpi on 1366x768: both too big") << 144.0 << QSize(1366, 768) << 768.0 / 730.0;
        QTest::addRow("96 dpi on 1366x728: height only") << 96.0 << QSize(1366, 728) << 728.0 / 730.0;
        // At 96 dpi, 1280 is wider than 1024, so the factor is 1024/1280 = 0.8. The height of 900
        // is enough.
        QTest::addRow("96 dpi on 1024x900: width only") << 96.0 << QSize(1024, 900) << 1024.0 / 1280.0;
        // 1600 > 1440 and 912.5 > 900. The expected value is the smaller ratio, 1440/1280 = 1.125,
        // which is below 900/730 ≈ 1.233.
        QTest::addRow("144 dpi on 1440x900: width only") << 144.0 << QSize(1440, 900) << 1440.0 / 1280.0;
        QTest::addRow("no usable area keeps the dpi guess") << 144.0 << QSize(0, 0) << 1.25;
    }
    void compute()
    {
        QFETCH(double, dpi);
        QFETCH(QSize, available);
        QFETCH(double, expected);
        // QCOMPARE on doubles compares fuzzily, so expected values written as fractions match the
        // computed quotients.
        QCOMPARE(ScaleFactor::compute(dpi, available), expected);
    }

    void laptopExample()
    {
        // 1.25 x 1280 = 1600 > 1366 and 1.25 x 730 = 912.5 > 768: the height wins.
        QCOMPARE(qRound(ScaleFactor::compute(144, QSize(1366, 768)) * 1000), 1052);
    }

    void styleSheet_data()
    {
        QTest::addColumn<QString>("qss");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("expected");
        QTest::addRow("font size at 1.25") << "font-size:12px" << 1.25 << "font-size:15px";
        // 10 × 1.25 = 12.5 gives 13, and 2 × 1.25 = 2.5 gives 3.
        QTest::addRow("half rounds away from zero")
            << "width: 10px; height: 2px;" << 1.25 << "width: 13px; height: 3px;";
        QTest::addRow("several values, other units kept")
            << "padding: 3px 12px; border: 1px solid #2c9afe; font-size: 10pt;" << 1.5
            << "padding: 5px 18px; border: 2px solid #2c9afe; font-size: 10pt;";
        QTest::addRow("scale 1 leaves the text alone") << "margin: 7px" << 1.0 << "margin: 7px";
        QTest::addRow("shrinking") << "min-height: 20px" << 0.8 << "min-height: 16px";
        QTest::addRow("0px stays 0px") << "width: 0px" << 1.25 << "width: 0px";
    }
    void styleSheet()
    {
        QFETCH(QString, qss);
        QFETCH(double, scale);
        QFETCH(QString, expected);
        QCOMPARE(ScaleFactor::scaleStyleSheet(qss, scale), expected);
    }

    void pxFollowsTheFactor()
    {
        ScaleFactor::set(1.25);
        QCOMPARE(ScaleFactor::px(25), 31); // 31.25
        QCOMPARE(ScaleFactor::px(18), 23); // 22.5 rounds up
        ScaleFactor::set(0);               // ignored
        QCOMPARE(ScaleFactor::value(), 1.25);
        // The factor is process-wide, so it is put back to 1.0 for any test that runs after this
        // one.
        ScaleFactor::set(1.0);
    }
};

QTEST_GUILESS_MAIN(TestScaleFactor)
#include "test_scalefactor.moc"
