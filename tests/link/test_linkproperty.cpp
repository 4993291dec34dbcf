// Thousands of random edits on the GUI side while the link runs: once the link
// is idle again, the processor holds exactly the tool's working copy.
#include "ImageLock.h"
#include "LinkFixture.h"

#include <QRandomGenerator>

using namespace linktest;

class TestLinkProperty : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }

    void processorEndsEqualToWorkingCopy()
    {
        LinkFixture link;
        QVERIFY(link.connectLink());
        QRandomGenerator random(20261215);

        constexpr int Edits = 4000;
        for (int i = 0; i < Edits; ++i) {
            const int area = random.bounded(10);
            const quint8 value = quint8(random.bounded(256));
            if (area == 0) {
                // System items 2..8; the device information after them is read-only.
                link.setBytes(-1, random.bounded(48), QByteArray(1, char(value)));
            } else if (area == 1) {
                link.setBytes(-2, random.bounded(layout::MusicBlockSize), QByteArray(1, char(value)));
            } else if (area == 2) {
                // A band record written whole, as the EQ editors do.
                QByteArray band(8, '\0');
                for (int b = 0; b < 6; ++b)
                    band[b] = char(random.bounded(256));
                link.setBytes(random.bounded(12), random.bounded(out::BandCount) * 8, band);
            } else {
                link.setBytes(random.bounded(12), random.bounded(layout::OutputBlockSize),
                              QByteArray(1, char(value)));
            }
            if (i % 16 == 0) {
                // Lets the link take a request in between.
                const int taken = link.requestCount();
                QVERIFY(waitUntil([&] { return link.requestCount() > taken; }, 5000));
            }
        }
        QVERIFY(link.waitIdle(60000));
        link.stopLink();

        const ImageLock lock(link.image);
        const auto working = [&](const quint8* p, int n) {
            return QByteArray(reinterpret_cast<const char*>(p), n);
        };
        QCOMPARE(link.sim().systemRecord().left(48), working(link.image.systemBytes(lock), 48));
        const QByteArray group = link.sim().group(0);
        QCOMPARE(group.left(layout::NameMaxBytes),
                 working(link.image.groupBytes(lock, 0), layout::NameMaxBytes));
        QCOMPARE(group.mid(layout::MusicBlockOffset),
                 working(link.image.groupBytes(lock, 0) + layout::MusicBlockOffset,
                         layout::GroupSize - layout::MusicBlockOffset));
    }
};

QTEST_GUILESS_MAIN(TestLinkProperty)
#include "test_linkproperty.moc"
