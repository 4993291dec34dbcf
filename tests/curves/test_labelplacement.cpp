// Where the curve view puts a band's value label and the lines' labels: never
// over another handle or label when there is room elsewhere, and as near as
// possible to where they want to be.
#include "LabelPlacement.h"

#include <QTest>
#include <QVector>

using namespace vqd;

namespace {
// A handle of 16 pixels at (100, 100); its label is 80 x 16 and keeps 10
// pixels from it: preferred 30 pixels below its centre, then below, above,
// right and left of it.
const QRectF Handle(100, 100, 16, 16);
const QSizeF LabelSize(80, 16);
const QPointF Preferred(108, 138);
const QRectF PreferredPlace(68, 130, 80, 16);
const QRectF Below(68, 126, 80, 16);
const QRectF Above(68, 74, 80, 16);
const QRectF Right(126, 100, 80, 16);
} // namespace

class TestLabelPlacement : public QObject
{
    Q_OBJECT
private slots:
    void besideHandle_data();
    void besideHandle();
    void separate_data();
    void separate();
};

void TestLabelPlacement::besideHandle_data()
{
    QTest::addColumn<QVector<QRectF>>("others"); // other handles and the like
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<QRectF>("label");

    const QRectF plot(0, 0, 400, 300);
    QTest::newRow("nothing near: the preferred place") << QVector<QRectF>{} << plot << PreferredPlace;
    QTest::newRow("a handle close below and right: above")
        << QVector<QRectF>{QRectF(130, 128, 16, 16)} << plot << Above;
    QTest::newRow("handles above and below: right")
        << QVector<QRectF>{QRectF(100, 130, 16, 16), QRectF(100, 70, 16, 16)} << plot << Right;
    // Pushed left to stay inside, where it still covers nothing.
    QTest::newRow("at the right edge: moved inside")
        << QVector<QRectF>{} << QRectF(0, 0, 140, 300) << QRectF(60, 130, 80, 16);
    // No place is clear; below is covered least (2 of its 16 rows).
    QTest::newRow("crowded: the least covered place")
        << QVector<QRectF>{QRectF(0, 140, 400, 100), QRectF(0, 0, 400, 95), QRectF(0, 98, 98, 20),
                           QRectF(118, 98, 300, 20)}
        << plot << Below;
}

void TestLabelPlacement::besideHandle()
{
    QFETCH(QVector<QRectF>, others);
    QFETCH(QRectF, bounds);
    QFETCH(QRectF, label);

    others.append(Handle); // never over its own handle either
    QCOMPARE(placement::besideHandle(Handle, Preferred, LabelSize, {others.constData(), others.size()},
                                     bounds, 10),
             label);
}

void TestLabelPlacement::separate_data()
{
    QTest::addColumn<QVector<double>>("lefts");
    QTest::addColumn<QVector<double>>("tops"); // wanted
    QTest::addColumn<QVector<QRectF>>("avoid");
    QTest::addColumn<QVector<double>>("placed"); // tops

    QTest::newRow("apart: where they want") << QVector<double>{100, 300} << QVector<double>{50, 60}
                                            << QVector<QRectF>{} << QVector<double>{50, 60};
    QTest::newRow("side by side at one level") << QVector<double>{0, 100} << QVector<double>{100, 100}
                                               << QVector<QRectF>{} << QVector<double>{100, 100};
    QTest::newRow("two at one place: the second just above")
        << QVector<double>{100, 100} << QVector<double>{100, 100} << QVector<QRectF>{}
        << QVector<double>{100, 82};
    QTest::newRow("three at one place: above, then below")
        << QVector<double>{100, 100, 100} << QVector<double>{100, 100, 100} << QVector<QRectF>{}
        << QVector<double>{100, 82, 118};
    QTest::newRow("overlapping a little: moved as little as it must")
        << QVector<double>{100, 140} << QVector<double>{100, 110} << QVector<QRectF>{}
        << QVector<double>{100, 118};
    QTest::newRow("at the bottom: moved up, inside") << QVector<double>{100, 100} << QVector<double>{290, 290}
                                                     << QVector<QRectF>{} << QVector<double>{284, 266};
    QTest::newRow("over a handle: the nearer side of it")
        << QVector<double>{100} << QVector<double>{100} << QVector<QRectF>{QRectF(90, 104, 16, 16)}
        << QVector<double>{86};
    QTest::newRow("no room at all: stays") << QVector<double>{100} << QVector<double>{100}
                                           << QVector<QRectF>{QRectF(0, 0, 400, 300)} << QVector<double>{100};
}

void TestLabelPlacement::separate()
{
    QFETCH(QVector<double>, lefts);
    QFETCH(QVector<double>, tops);
    QFETCH(QVector<QRectF>, avoid);
    QFETCH(QVector<double>, placed);

    QVector<QRectF> labels;
    for (int i = 0; i < tops.size(); ++i)
        labels.append(QRectF(lefts[i], tops[i], 80, 16));
    placement::separate(labels.data(), labels.size(), {avoid.constData(), avoid.size()},
                        QRectF(0, 0, 400, 300), 2);
    QVector<double> result;
    for (const QRectF& r : labels)
        result.append(r.top());
    QCOMPARE(result, placed);
    for (int i = 0; i < labels.size(); ++i) {
        QCOMPARE(labels[i].left(), lefts[i]); // up or down only
        QCOMPARE(labels[i].size(), QSizeF(80, 16));
    }
}

QTEST_APPLESS_MAIN(TestLabelPlacement)
#include "test_labelplacement.moc"
