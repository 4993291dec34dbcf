// A firmware upgrade against the simulated processor's loader, through the
// link controller as the tuner and vqd-tool use it: the frames the loader
// takes, the restarts, the end, and the ways it fails.
#include "EventWait.h"
#include "FirmwareFile.h"
#include "LinkController.h"
#include "LoopbackTransport.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "SimServer.h"
#include "SimTransport.h"
#include "WireFrame.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <mutex>

using namespace vqd;

namespace {

QByteArray counting(int n, int from)
{
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes.append(char((from + i) & 0xFF));
    return bytes;
}

// An upgrade step as the loader takes it: a write of class 9, the step as its id.
QByteArray stepFrame(int step, const QByteArray& payload)
{
    return wireFrame(0xA1, 0, 9, step, 0, payload);
}

struct Upgrade
{
private:
    // Before the controller, so that they outlive it: the link thread logs
    // into them until the controller's destructor has stopped it.
    mutable std::mutex m_logLock;
    QVector<QByteArray> m_log;

public:
    ParameterImage image;
    PendingOperations pending;
    LoopbackTransport transport;
    LinkController link{image, pending, transport};
    QSignalSpy ended{&link, &LinkController::upgradeEnded};
    QSignalSpy progress{&link, &LinkController::upgradeProgress};
    QSignalSpy messages{&link, &LinkController::message};

    Upgrade()
    {
        image.initialise();
        LinkTimings timings;
        timings.upgradeSecondMs = 50;
        timings.upgradeStartMs = 30;
        timings.upgradeRestartMs = 150;
        link.setTimings(timings);
        SimFaults faults;
        faults.restartMs = 20;
        faults.eraseMs = 10;
        transport.processor().setFaults(faults);
        transport.processor().setRequestHook([this](const QByteArray& frame) {
            const std::lock_guard<std::mutex> lock(m_logLock);
            m_log.append(QByteArray(frame.constData(), frame.size()));
        });
    }

    QVector<QByteArray> log() const
    {
        const std::lock_guard<std::mutex> lock(m_logLock);
        return m_log;
    }

    bool start(const QByteArray& file)
    {
        const std::optional<FirmwareFile> firmware = FirmwareFile::parse(file);
        if (!firmware)
            return false;
        if (link.listUpgradeDevices().size() != 1)
            return false;
        link.loadFirmware(*firmware);
        return link.OpenUpdateHex_Usb_Connect(0);
    }

    bool waitForEnd()
    {
        return waitUntil([this] { return !ended.isEmpty(); }, 20000);
    }

    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last().at(0).toString(); }
};

} // namespace

class TestUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void smallFileFrameByFrame();
    void failures_data();
    void failures();
    void theDeviceListComesAfterTheLinkIsDropped();
    void theChosenOfTwoProcessorsIsUpgraded();

private:
    QTemporaryDir m_settings;
};

void TestUpgrade::initTestCase()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
}

void TestUpgrade::smallFileFrameByFrame()
{
    Upgrade u;
    const QByteArray mcu = counting(4 + 48 + 3, 0x30);
    const QByteArray pan = counting(6, 0x70);
    QVERIFY(u.start(QByteArray("WMCU").append(mcu).append("WPAN").append(pan)));
    QVERIFY(u.waitForEnd());
    QCOMPARE(u.ended.first().at(0).toBool(), true);
    QCOMPARE(u.lastMessage(), QStringLiteral("固件更新完成"));
    QVERIFY(!u.link.isConnected());
    QVERIFY(!u.link.state().upgradeMode());

    // The start pattern is no frame; after it the PAN part (the processor
    // restarting into its loader after each restart step), then the MCU part.
    const QByteArray zero16(16, '\0');
    const QVector<QByteArray> expected{
        stepFrame(54, zero16),
        stepFrame(54, zero16),
        stepFrame(49, pan.left(4)),
        stepFrame(50, pan.mid(4).append(QByteArray(46, char(0xFF)))),
        stepFrame(51, QByteArray(1, char(FirmwareFile::check(pan)))),
        stepFrame(55, mcu.left(4)),
        stepFrame(56, mcu.mid(4, 48)),
        stepFrame(56, mcu.mid(52).append(QByteArray(45, char(0xFF)))),
        stepFrame(57, QByteArray(1, char(FirmwareFile::check(mcu)))),
    };
    QCOMPARE(u.log(), expected);
    QCOMPARE(u.transport.processor().firmwareInstalls(), 1);
    // Every acknowledged step counts; the finish shows the whole.
    QCOMPARE(u.progress.last().at(0).toInt(), u.link.upgradeTotalSteps());
    QCOMPARE(u.progress.at(u.progress.size() - 2).at(0).toInt(), expected.size());
}

void TestUpgrade::failures_data()
{
    QTest::addColumn<int>("silentAt");    // the loader hangs at this step
    QTest::addColumn<int>("restartMs");   // how long the processor is away after a restart
    QTest::addColumn<int>("rejectEvery"); // refuses every N-th request
    QTest::addRow("the loader stops answering in the middle") << 56 << 20 << 0;
    QTest::addRow("the loader stops answering at the finish") << 57 << 20 << 0;
    QTest::addRow("the processor does not come back from its restart") << 0 << 600000 << 0;
    QTest::addRow("a step refused") << 0 << 20 << 4;
}

void TestUpgrade::failures()
{
    QFETCH(int, silentAt);
    QFETCH(int, restartMs);
    QFETCH(int, rejectEvery);
    Upgrade u;
    SimFaults faults = u.transport.processor().faults();
    faults.loaderSilentAt = silentAt;
    faults.restartMs = restartMs;
    faults.rejectEvery = rejectEvery;
    u.transport.processor().setFaults(faults);
    QVERIFY(u.start(QByteArray("WMCU").append(counting(200, 1))));
    QVERIFY(u.waitForEnd());
    QCOMPARE(u.ended.first().at(0).toBool(), false);
    QCOMPARE(u.lastMessage(), QStringLiteral("固件更新失败"));
    QVERIFY(!u.link.isConnected());
    QVERIFY(!u.link.state().upgradeMode());
    QVERIFY(!u.link.state().upgradeRunning());
    QCOMPARE(u.transport.processor().firmwareInstalls(), 0);
}

void TestUpgrade::theDeviceListComesAfterTheLinkIsDropped()
{
    Upgrade u;
    u.link.SLOT_AutoConnectUSB();
    QVERIFY(u.link.isConnected());
    QSignalSpy connected(&u.link, &LinkController::connectedChanged);
    QCOMPARE(u.link.listUpgradeDevices(), QStringList{u.transport.path()});
    QVERIFY(!u.link.isConnected());
    // Dropped without the "USB disconnected" box.
    QVERIFY(u.messages.isEmpty());
}

// Two processors on their own sockets, as two attached devices: the second
// of the list is upgraded, restarts and comes back; the first is left alone.
void TestUpgrade::theChosenOfTwoProcessorsIsUpgraded()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("vqd-sim"));
    SimFaults faults;
    faults.restartMs = 20;
    faults.eraseMs = 10;
    SimProcessor first(QStringLiteral("a"));
    SimProcessor second(QStringLiteral("b"));
    first.setFaults(faults);
    second.setFaults(faults);
    SimServer firstServer(first, QStringLiteral("a"), folder);
    SimServer secondServer(second, QStringLiteral("b"), folder);
    QVERIFY(firstServer.start());
    QVERIFY(secondServer.start());

    ParameterImage image;
    image.initialise();
    PendingOperations pending;
    SimTransport transport(folder);
    LinkController link(image, pending, transport);
    LinkTimings timings;
    timings.upgradeSecondMs = 50;
    timings.upgradeStartMs = 30;
    timings.upgradeRestartMs = 300; // the socket comes back and is seen by the transport's watch
    link.setTimings(timings);
    QSignalSpy ended(&link, &LinkController::upgradeEnded);

    QCOMPARE(link.listUpgradeDevices(), (QStringList{QStringLiteral("sim:a"), QStringLiteral("sim:b")}));
    link.loadFirmware(*FirmwareFile::parse(QByteArray("WMCU").append(counting(120, 9))));
    QVERIFY(link.OpenUpdateHex_Usb_Connect(1));
    QVERIFY(waitUntil([&] { return !ended.isEmpty(); }, 20000));
    QCOMPARE(ended.first().at(0).toBool(), true);
    QCOMPARE(second.firmwareInstalls(), 1);
    QCOMPARE(first.firmwareInstalls(), 0);
    QCOMPARE(first.requestCount(), 0);
}

QTEST_GUILESS_MAIN(TestUpgrade)
#include "test_upgrade.moc"
