// A page built alone, with the objects the main window would give it: it
// follows the shared channel, hears the link through its read-only view, and
// its edits reach the simulated processor.
#include "DelayForm.h"
#include "NumSpin.h"
#include "PageFixture.h"
#include "PendingOperationsEnvironment.h"
#include "QMsgBox.h"
#include "SingleDelayForm.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace vqd;

class TestPageSeam : public QObject
{
    Q_OBJECT
private slots:
    // The device claim is kept in the settings store: not the user's own.
    void initTestCase()
    {
        // Done once, before any fixture exists, so every user-scope QSettings opened afterwards
        // reads and writes inside m_settings, which is removed when the test object is destroyed.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }
    // Answers queued for one test and never used are dropped, so they cannot answer a dialog in
    // the next test.
    void cleanup() { QMsgBox::clearNextAnswers(); }

    void pageFollowsTheSharedChannel()
    {
        PageFixture f;
        DelayForm page(f.context);
        QCOMPARE(page.pageId(), PageId::Delay);
        // Row 0 is selected as soon as the page is built, before any channel has been set.
        QVERIFY(page.row(0)->isSelected());
        f.selection.setCurrentChannel(4);
        QVERIFY(page.row(4)->isSelected());
        QVERIFY(!page.row(0)->isSelected());
        // Repeating channel 4 and then asking for 12 both leave row 4 selected, and currentChannel
        // stays 4, so the selection itself refuses 12 rather than the page merely ignoring it.
        f.selection.setCurrentChannel(4);  // no change
        f.selection.setCurrentChannel(12); // not an output
        QVERIFY(page.row(4)->isSelected());
        QCOMPARE(f.selection.currentChannel(), 4);
    }

    void linkViewCarriesTheLinkAcrossConnections()
    {
        PageFixture f;
        QSignalSpy connected(&f.link.view(), &LinkView::connectedChanged);
        QSignalSpy read(&f.link.view(), &LinkView::allDataRead);
        for (int round = 1; round <= 2; ++round) {
            QVERIFY(f.connect());
            QVERIFY(f.link.view().isConnected());
            // allDataRead fires once per connection, so after round n the spy holds n.
            QCOMPARE(read.count(), round);
            // Polled, because the version text may arrive after connect returns.
            QTRY_VERIFY(!f.link.view().versionText().isEmpty());
            f.link.SLOT_USB_UnLink(false);
            QVERIFY(!f.link.view().isConnected());
        }
        // One change on each connect and one on each unlink, over two rounds, gives 4.
        QCOMPARE(connected.count(), 4);
    }

    void editOfTheImageReachesTheProcessor()
    {
        PageFixture f;
        QVERIFY(f.connect());
        f.image.output(5).setChannelGain(123);
        const auto gainOnProcessor = [&f] {
            const QByteArray block = f.transport.processor().outputBlock(5);
            // The gain is two bytes, low byte first, at out::ChannelGain; QTRY_COMPARE keeps
            // polling until the processor holds the new value.
            return quint8(block[out::ChannelGain]) | quint8(block[out::ChannelGain + 1]) << 8;
        };
        QTRY_COMPARE(gainOnProcessor(), 123);
    }

    void eqPageResetClearsTheSharedLinkState()
    {
        PageFixture f;
        // The factory roles come in left/right pairs, so they can be linked.
        OutputConfiguration& config = f.selection.configuration();
        QVERIFY(config.applyLeftRightLink(OutputConfiguration::LinkDirection::LeftToRight) > 0);
        QVERIFY(config.leftRightLinked());
        QVERIFY(config.mapLocked());
        QSignalSpy reset(&f.selection, &OutputSelection::eqPageReset);
        f.selection.resetEqPage();
        QCOMPARE(reset.count(), 1);
        QVERIFY(!config.leftRightLinked());
        QVERIFY(!config.mapLocked());
        // After the reset, output 1 maps to group 1, its own number, whereas setGroup(1, 0) in the
        // panel tests joins it to output 0's group.
        QCOMPARE(f.image.links().group(1), 1);
    }

    void dataLockFollowsTheMarkers()
    {
        PageFixture f;
        QSignalSpy changed(&f.dataLock, &DataLock::lockedChanged);
        f.image.output(7).setLockMarker(true);
        f.dataLock.refreshFromImage();
        QVERIFY(f.dataLock.isLocked());
        f.dataLock.refreshFromImage();
        // The second refresh, with the marker unchanged, emits nothing, so the count is still 1.
        QCOMPARE(changed.count(), 1);
        f.image.output(7).setLockMarker(false);
        f.dataLock.refreshFromImage();
        QVERIFY(!f.dataLock.isLocked());
        QCOMPARE(changed.count(), 2);
    }

    void restoreRaisesThePendingFlag()
    {
        PendingOperations pending;
        PendingOperationsEnvironment environment(pending, [] { return true; });
        NumSpin box;
        box.setEnvironment(&environment);
        box.setKind(2);
        QMsgBox::setNextAnswer(QMsgBox::Next);
        box.setValue(900);
        QVERIFY(pending.factoryReset);
        // Answering the box with Next raises factoryReset, and the box ends at 720 rather than the
        // 900 that was asked for.
        QCOMPARE(box.value(), 720);
    }

private:
    QTemporaryDir m_settings;
};

QTEST_MAIN(TestPageSeam)
#include "test_pageseam.moc"
