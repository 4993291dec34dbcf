// The HID transport with the real hidapi hidraw backend and libudev, against
// a processor emulated by umockdev: its preload library (umockdev-wrapper)
// fakes sysfs, the hidraw node and udev's events. The test plays the
// processor: ioctls and writes reach the handlers below, replies go into the
// node's pty.

// glib before Qt: gio's headers use the word that Qt defines as "signals".
#include <umockdev.h>

#include "HidTransport.h"
#include "LinkState.h"
#include "ThreadState.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <linux/hidraw.h>
#include <mutex>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace vqd;

Q_DECLARE_METATYPE(vqd::HidTransport::Hotplug)

namespace {

const QString Fixture = QStringLiteral(VQD_SOURCE_DIR "/tests/link/hid/vqd-r260.umockdev");
// The report descriptor of the fixture: 64 bytes in, 64 bytes out.
const QByteArray Descriptor = QByteArray::fromHex("0600FF0901A101150026FF007508954009018102954009019102C0");

// The preload library only works when it was loaded before the program ran.
bool umockdevPreloaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libumockdev-preload");
}

QString node(int index)
{
    return QStringLiteral("/dev/hidraw%1").arg(index);
}

QByteArray patternReport(quint8 seed)
{
    // Every byte value turns up, including the ones a terminal would
    // translate, so any mangling on the way shows.
    QByteArray bytes(frame::ReportPayload, 0);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(quint8(seed + i * 37));
    return bytes;
}

template <typename T> bool finished(const std::future<T>& future)
{
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Waits until the read under way in thread `reader` is seen sleeping in the
// kernel. The read wakes at every slice to look at the open flag, so the
// state is asked once and kept: a second look may catch it between slices.
bool readerBlocks(const std::atomic<pid_t>& reader)
{
    return QTest::qWaitFor([&] { return sleepsInKernel(reader); }, 30000);
}

QByteArray payloadOf(const frame::Report& report)
{
    return QByteArray(reinterpret_cast<const char*>(report.data()) + 1, frame::ReportPayload);
}

// One emulated processor: its USB device, HID interface and hidraw node.
class FakeDevice
{
public:
    FakeDevice(UMockdevTestbed* bed, int index, const QString& release) : m_bed(bed), m_index(index)
    {
        QFile file(Fixture);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(Fixture));
        QString text = QString::fromUtf8(file.readAll());
        const QString port = QString::number(index + 1);
        text.replace(QLatin1String("1-1"), QLatin1String("1-") + port)
            .replace(QLatin1String("hidraw0"), QLatin1String("hidraw") + QString::number(index))
            .replace(QLatin1String("5750.0001"), QLatin1String("5750.000") + port)
            .replace(QLatin1String("001/002"), QLatin1String("001/00") + QString::number(index + 2))
            .replace(QLatin1String("MINOR=0"), QLatin1String("MINOR=") + QString::number(index))
            .replace(QLatin1String("dev=243:0"), QLatin1String("dev=243:") + QString::number(index))
            .replace(QLatin1String("bcdDevice=0200"), QLatin1String("bcdDevice=") + release)
            .replace(QLatin1String("5750/200"),
                     QLatin1String("5750/") + QString::number(release.toInt(nullptr, 16), 16));
        m_usbPath = QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-%1").arg(port);
        m_hidrawPath = QStringLiteral("%1/1-%2:1.0/0003:0483:5750.000%2/hidraw/hidraw%3")
                           .arg(m_usbPath, port)
                           .arg(index);

        GError* error = nullptr;
        if (!umockdev_testbed_add_from_string(m_bed, text.toUtf8().constData(), &error))
            qFatal("cannot add the fake processor: %s", error->message);
        m_handler = umockdev_ioctl_base_new();
        g_signal_connect(m_handler, "handle-ioctl", G_CALLBACK(&FakeDevice::onIoctl), this);
        g_signal_connect(m_handler, "handle-write", G_CALLBACK(&FakeDevice::onWrite), this);
        if (!umockdev_testbed_attach_ioctl(m_bed, qPrintable(node(index)), m_handler, &error))
            qFatal("cannot attach the ioctl handler: %s", error->message);
        m_replyFd = umockdev_testbed_get_dev_fd(m_bed, qPrintable(node(index)));
    }

    ~FakeDevice()
    {
        umockdev_testbed_detach_ioctl(m_bed, qPrintable(node(m_index)), nullptr);
        g_object_unref(m_handler);
    }

    QString path() const { return node(m_index); }

    void unplug()
    {
        m_unplugged = true;
        umockdev_testbed_uevent(m_bed, qPrintable(m_hidrawPath), "remove");
        umockdev_testbed_remove_device(m_bed, qPrintable(m_usbPath));
        // The kernel wakes readers of a vanished node with a hang-up; the pty
        // gives the same once its master side is gone. The testbed still owns
        // the descriptor number and closes it later: /dev/null takes its place.
        const int placeholder = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        ::dup2(placeholder, m_replyFd);
        ::close(placeholder);
    }

    // The node stays but no longer answers, as while the kernel tears it down.
    void setDescriptorFails(bool fails) { m_descriptorFails = fails; }
    // Writes complete only after this long.
    void setWriteDelay(int ms) { m_writeDelayMs = ms; }
    // Writes that reached the device, completed or held back by the delay.
    int writesReceived() const { return m_writesReceived; }

    // The pty is a byte stream: each reply goes in as one whole 64-byte report.
    void reply(const QByteArray& payload)
    {
        QCOMPARE(payload.size(), frame::ReportPayload);
        QCOMPARE(::write(m_replyFd, payload.constData(), payload.size()), ssize_t(payload.size()));
    }

    QList<QByteArray> written() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_written;
    }

private:
    static gboolean onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, FakeDevice* self)
    {
        const gulong request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        GError* error = nullptr;
        if (request == HIDIOCGRDESCSIZE) {
            if (self->m_descriptorFails) {
                umockdev_ioctl_client_complete(client, -1, ENODEV);
                return TRUE;
            }
            UMockdevIoctlData* size = umockdev_ioctl_data_resolve(arg, 0, sizeof(int), &error);
            *reinterpret_cast<int*>(size->data) = Descriptor.size();
            umockdev_ioctl_client_complete(client, 0, 0);
            g_object_unref(size);
            return TRUE;
        }
        if (request == HIDIOCGRDESC) {
            UMockdevIoctlData* data =
                umockdev_ioctl_data_resolve(arg, 0, sizeof(hidraw_report_descriptor), &error);
            auto* descriptor = reinterpret_cast<hidraw_report_descriptor*>(data->data);
            descriptor->size = Descriptor.size();
            std::memcpy(descriptor->value, Descriptor.constData(), Descriptor.size());
            umockdev_ioctl_client_complete(client, 0, 0);
            g_object_unref(data);
            return TRUE;
        }
        return FALSE;
    }

    struct PendingWrite
    {
        FakeDevice* device;
        UMockdevIoctlClient* client;
        QByteArray bytes;
    };

    static gboolean onWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, FakeDevice* self)
    {
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        const QByteArray bytes(reinterpret_cast<const char*>(arg->data), arg->data_len);
        ++self->m_writesReceived;
        if (self->m_unplugged) {
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return TRUE;
        }
        if (self->m_writeDelayMs <= 0) {
            self->take(bytes);
            umockdev_ioctl_client_complete(client, bytes.size(), 0);
            return TRUE;
        }
        // Completed later from the handler's own main context, which must
        // not be blocked meanwhile.
        auto* pending = new PendingWrite{self, UMOCKDEV_IOCTL_CLIENT(g_object_ref(client)), bytes};
        GSource* source = g_timeout_source_new(guint(self->m_writeDelayMs));
        g_source_set_callback(
            source,
            [](gpointer data) -> gboolean {
                auto* write = static_cast<PendingWrite*>(data);
                write->device->take(write->bytes);
                umockdev_ioctl_client_complete(write->client, write->bytes.size(), 0);
                g_object_unref(write->client);
                delete write;
                return G_SOURCE_REMOVE;
            },
            pending, nullptr);
        g_source_attach(source, g_main_context_get_thread_default());
        g_source_unref(source);
        return TRUE;
    }

    void take(const QByteArray& bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_written.append(bytes);
    }

    UMockdevTestbed* m_bed;
    int m_index;
    QString m_usbPath;
    QString m_hidrawPath;
    UMockdevIoctlBase* m_handler = nullptr;
    int m_replyFd = -1;
    std::atomic<bool> m_unplugged{false};
    std::atomic<bool> m_descriptorFails{false};
    std::atomic<int> m_writeDelayMs{0};
    std::atomic<int> m_writesReceived{0};
    mutable std::mutex m_mutex;
    QList<QByteArray> m_written;
};

} // namespace

class TestHidTransport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void enumerateMatchesReleaseNumber_data();
    void enumerateMatchesReleaseNumber();
    void requestAndReply();
    void readTimesOutAndStaysUsable();
    void purgeDropsStaleInput();
    void slowWriteIsWaitedFor();
    void closeEndsAStuckWrite();
    void closeWakesABlockedRead();
    void unplugMidExchange();
    void arrivalAndRemoval_data();
    void arrivalAndRemoval();
    void secondInstanceRefused();
    void heldDeviceIsInUse_data();
    void heldDeviceIsInUse();
    void vanishedDeviceIsNotOpened_data();
    void vanishedDeviceIsNotOpened();

private:
    FakeDevice& addDevice(int index, const QString& release = QStringLiteral("0200"));

    UMockdevTestbed* m_bed = nullptr;
    std::vector<std::unique_ptr<FakeDevice>> m_devices;
    QTemporaryDir m_settings;
};

void TestHidTransport::initTestCase()
{
    if (!umockdevPreloaded())
        QSKIP("umockdev's preload library is not available (run under umockdev-wrapper)");
    // The device claim lives in the settings store: keep it out of the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
}

void TestHidTransport::init()
{
    m_bed = umockdev_testbed_new();
}

void TestHidTransport::cleanup()
{
    m_devices.clear();
    g_object_unref(m_bed);
    m_bed = nullptr;
}

FakeDevice& TestHidTransport::addDevice(int index, const QString& release)
{
    m_devices.push_back(std::make_unique<FakeDevice>(m_bed, index, release));
    return *m_devices.back();
}

void TestHidTransport::enumerateMatchesReleaseNumber_data()
{
    QTest::addColumn<QStringList>("releases"); // of the devices 0, 1, ...
    QTest::addColumn<QStringList>("expected");

    QTest::addRow("one processor") << QStringList{"0200"} << QStringList{node(0)};
    QTest::addRow("another release is ignored") << QStringList{"0100", "0200"} << QStringList{node(1)};
    QTest::addRow("only another release") << QStringList{"0201"} << QStringList{};
    QTest::addRow("two processors") << QStringList{"0200", "0300", "0200"} << QStringList{node(0), node(2)};
    QTest::addRow("nothing attached") << QStringList{} << QStringList{};
}

void TestHidTransport::enumerateMatchesReleaseNumber()
{
    QFETCH(QStringList, releases);
    QFETCH(QStringList, expected);
    for (int i = 0; i < releases.size(); ++i)
        addDevice(i, releases.at(i));

    HidTransport transport;
    QStringList found = transport.enumerate();
    found.sort();
    QCOMPARE(found, expected);
}

void TestHidTransport::requestAndReply()
{
    FakeDevice& device = addDevice(0);
    HidTransport transport;
    QVERIFY(transport.open(device.path()));
    QVERIFY(transport.isOpen());

    // A whole-block write goes out as five reports, each with report id 0 first.
    QByteArray payload(296, 0);
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(i);
    const QByteArray request =
        frame::build({frame::Write, 0, frame::OutputClass, 3, frame::WholeBlock, 296},
                     reinterpret_cast<const quint8*>(payload.constData()), payload.size());
    const QVector<frame::Report> reports = frame::split(request);
    QCOMPARE(reports.size(), 5);
    for (const frame::Report& report : reports)
        QCOMPARE(transport.writeReport(report), IoResult::Done);
    const QList<QByteArray> written = device.written();
    QCOMPARE(written.size(), reports.size());
    for (int i = 0; i < reports.size(); ++i)
        QCOMPARE(written.at(i),
                 QByteArray(reinterpret_cast<const char*>(reports.at(i).data()), frame::ReportSize));

    // Two replies queued back to back come out as two reports, in order,
    // with the 64 bytes behind the report id.
    device.reply(patternReport(1));
    device.reply(patternReport(2));
    frame::Report in;
    in.fill(0xFF);
    QCOMPARE(transport.readReport(in), IoResult::Done);
    QCOMPARE(in[0], quint8(0));
    QCOMPARE(payloadOf(in), patternReport(1));
    QCOMPARE(transport.readReport(in), IoResult::Done);
    QCOMPARE(payloadOf(in), patternReport(2));
}

void TestHidTransport::readTimesOutAndStaysUsable()
{
    FakeDevice& device = addDevice(0);
    HidTransport transport;
    QVERIFY(transport.open(device.path()));

    frame::Report in;
    QCOMPARE(transport.readReport(in, 150), IoResult::TimedOut);
    QVERIFY(transport.isOpen());
    device.reply(patternReport(7));
    QCOMPARE(transport.readReport(in, 1000), IoResult::Done);
    QCOMPARE(payloadOf(in), patternReport(7));
}

void TestHidTransport::purgeDropsStaleInput()
{
    FakeDevice& device = addDevice(0);
    HidTransport transport;
    QVERIFY(transport.open(device.path()));

    // Late replies to an earlier, abandoned request.
    device.reply(patternReport(3));
    device.reply(patternReport(4));
    device.reply(patternReport(5));
    // The pty passes bytes on through a kernel work queue; purging looks only
    // at what has arrived.
    QTest::qWait(100);
    transport.purge();
    frame::Report in;
    QCOMPARE(transport.readReport(in, 100), IoResult::TimedOut);

    device.reply(patternReport(6));
    QCOMPARE(transport.readReport(in, 1000), IoResult::Done);
    QCOMPARE(payloadOf(in), patternReport(6));
}

void TestHidTransport::slowWriteIsWaitedFor()
{
    FakeDevice& device = addDevice(0);
    HidTransport transport;
    QVERIFY(transport.open(device.path()));

    // Longer than the 20 ms wait: a write under way is still awaited.
    device.setWriteDelay(150);
    frame::Report out{};
    out[1] = 0x7C;
    QCOMPARE(transport.writeReport(out, 20), IoResult::Done);
    QCOMPARE(device.written().size(), 1);
    QCOMPARE(transport.writeReport(out, 20), IoResult::Done);
    QCOMPARE(device.written().size(), 2);
}

void TestHidTransport::closeEndsAStuckWrite()
{
    FakeDevice& device = addDevice(0);
    HidTransport transport;
    QVERIFY(transport.open(device.path()));

    device.setWriteDelay(1000);
    auto writing = std::async(std::launch::async, [&] {
        const IoResult result = transport.writeReport(frame::Report{}, 20);
        return qMakePair(result, device.written().size());
    });
    // The device holds the write back.
    QTRY_COMPARE(device.writesReceived(), 1);
    transport.close();
    QVERIFY(!transport.isOpen());
    // Neither close nor the caller waited for the device to take the report.
    QCOMPARE(device.written().size(), 0);
    const QPair<IoResult, int> result = writing.get();
    QCOMPARE(result.first, IoResult::LinkLost);
    QCOMPARE(result.second, 0);
    QCOMPARE(transport.writeReport(frame::Report{}), IoResult::LinkLost);

    // The abandoned write ends in the kernel later; the device can be opened again at once.
    QVERIFY(transport.open(device.path()));
    QTRY_COMPARE_WITH_TIMEOUT(device.written().size(), 1, 5000);
    device.setWriteDelay(0);
    QCOMPARE(transport.writeReport(frame::Report{}), IoResult::Done);
    QCOMPARE(device.written().size(), 2);
}

void TestHidTransport::closeWakesABlockedRead()
{
    FakeDevice& device = addDevice(0);
    HidTransport transport;
    QVERIFY(transport.open(device.path()));

    std::atomic<pid_t> reader{0};
    auto reading = std::async(std::launch::async, [&] {
        reader = threadId();
        frame::Report in;
        return transport.readReport(in, 60000);
    });
    // Reached at once on an idle machine; a loaded one (a parallel build)
    // can take seconds to schedule the reader.
    QVERIFY(readerBlocks(reader));
    QVERIFY(!finished(reading));
    transport.close();
    QTRY_VERIFY_WITH_TIMEOUT(finished(reading), 10000);
    QCOMPARE(reading.get(), IoResult::LinkLost);
}

void TestHidTransport::unplugMidExchange()
{
    FakeDevice& device = addDevice(0);
    HidTransport transport;
    QVERIFY(transport.monitorsUdev());
    QVERIFY(transport.open(device.path()));
    QSignalSpy removed(&transport, &Transport::removed);

    frame::Report out{};
    out[1] = 0x7C;
    QCOMPARE(transport.writeReport(out), IoResult::Done);
    std::atomic<pid_t> reader{0};
    auto reading = std::async(std::launch::async, [&] {
        reader = threadId();
        frame::Report in;
        return transport.readReport(in, 60000);
    });
    // Reached at once on an idle machine; a loaded one (a parallel build)
    // can take seconds to schedule the reader.
    QVERIFY(readerBlocks(reader));
    device.unplug();

    QTRY_VERIFY_WITH_TIMEOUT(finished(reading), 10000);
    QCOMPARE(reading.get(), IoResult::LinkLost);
    QCOMPARE(transport.writeReport(out), IoResult::LinkLost);
    QTRY_COMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).toString(), device.path());
    QCOMPARE(transport.enumerate(), QStringList{});
    transport.close();
}

void TestHidTransport::arrivalAndRemoval_data()
{
    QTest::addColumn<HidTransport::Hotplug>("hotplug");
    QTest::addRow("udev monitor") << HidTransport::Hotplug::Monitor;
    QTest::addRow("enumeration poll") << HidTransport::Hotplug::Poll;
}

void TestHidTransport::arrivalAndRemoval()
{
    QFETCH(HidTransport::Hotplug, hotplug);
    HidTransport transport(nullptr, hotplug, 100);
    QCOMPARE(transport.monitorsUdev(), hotplug == HidTransport::Hotplug::Monitor);
    QSignalSpy arrived(&transport, &Transport::arrived);
    QSignalSpy removed(&transport, &Transport::removed);

    FakeDevice& device = addDevice(0);
    QTRY_COMPARE(arrived.count(), 1);
    QCOMPARE(arrived.at(0).at(0).toString(), device.path());
    const QStringList paths = transport.enumerate();
    QCOMPARE(paths, QStringList{device.path()});

    device.unplug();
    QTRY_COMPARE(removed.count(), 1);
    // The main window recognises its device by the path that enumeration gave.
    QCOMPARE(removed.at(0).at(0).toString(), paths.first());
    QCOMPARE(arrived.count(), 1);
}

void TestHidTransport::secondInstanceRefused()
{
    FakeDevice& device = addDevice(0);
    HidTransport first;
    HidTransport second;
    QVERIFY(first.open(device.path()));
    QVERIFY(!first.openRefusedBusy());
    QVERIFY(!second.open(device.path()));
    QVERIFY(!second.isOpen());
    QVERIFY(second.openRefusedBusy());

    // The first one still works, and once it lets go the second gets in.
    device.reply(patternReport(9));
    frame::Report in;
    QCOMPARE(first.readReport(in, 1000), IoResult::Done);
    first.close();
    QVERIFY(second.open(device.path()));
}

void TestHidTransport::heldDeviceIsInUse_data()
{
    QTest::addColumn<bool>("otherUser"); // else a program that locks the node itself
    QTest::addRow("instance of another user") << true;
    QTest::addRow("another program") << false;
}

// Two users have two settings stores, so the claim cannot keep their
// instances apart: the node's lock does, and the second is told the processor is in use.
void TestHidTransport::heldDeviceIsInUse()
{
    QFETCH(bool, otherUser);
    FakeDevice& device = addDevice(0);
    HidTransport firstTransport, secondTransport;
    LinkState first(firstTransport), second(secondTransport);
    int lockFd = -1;
    if (otherUser) {
        QVERIFY(first.connect());
    } else {
        lockFd = ::open(QFile::encodeName(device.path()).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(lockFd >= 0);
        QCOMPARE(::flock(lockFd, LOCK_EX | LOCK_NB), 0);
    }
    const auto clearStore = [] {
        QSettings(QString::fromLatin1(LinkState::SettingsOrganisation),
                  QString::fromLatin1(LinkState::SettingsApplication))
            .clear();
    };
    clearStore(); // what the other user's store holds is not seen here

    QVERIFY(!second.connect());
    QCOMPARE(second.connectFailure(), LinkState::ConnectFailure::InUse);
    QCOMPARE(second.busyPath(), device.path());
    QVERIFY(!secondTransport.isOpen());

    // Once the holder lets go, the device is free again.
    if (otherUser)
        first.close();
    else
        ::close(lockFd);
    QVERIFY(second.connect());
    QCOMPARE(second.connectFailure(), LinkState::ConnectFailure::None);
    second.close();
    clearStore();
}

void TestHidTransport::vanishedDeviceIsNotOpened_data()
{
    QTest::addColumn<bool>("unplugged"); // else the node is there but dead
    QTest::addRow("gone since enumeration") << true;
    QTest::addRow("node no longer answers") << false;
}

void TestHidTransport::vanishedDeviceIsNotOpened()
{
    QFETCH(bool, unplugged);
    FakeDevice& device = addDevice(0);
    HidTransport transport;
    const QStringList paths = transport.enumerate();
    QCOMPARE(paths, QStringList{device.path()});

    if (unplugged)
        device.unplug();
    else
        device.setDescriptorFails(true);
    // hidapi 0.13.1 would crash here if it were let at the node.
    QVERIFY(!transport.open(paths.first()));
    QVERIFY(!transport.isOpen());
    QVERIFY(!transport.openRefusedBusy()); // gone, not busy
    frame::Report in;
    QCOMPARE(transport.readReport(in, 10), IoResult::LinkLost);
    QCOMPARE(transport.writeReport(in), IoResult::LinkLost);

    if (!unplugged) {
        // Nothing was left claimed by the failed attempt.
        device.setDescriptorFails(false);
        QVERIFY(transport.open(paths.first()));
    }
}

int main(int argc, char** argv)
{
    // Started directly rather than by CTest: run again under the wrapper,
    // which preloads umockdev before anything opens a device.
    if (!umockdevPreloaded() && !qEnvironmentVariableIsSet("VQD_NO_UMOCKDEV_REEXEC")) {
        qputenv("VQD_NO_UMOCKDEV_REEXEC", "1");
        std::vector<char*> args{const_cast<char*>("umockdev-wrapper")};
        args.insert(args.end(), argv, argv + argc);
        args.push_back(nullptr);
        execvp(args.front(), args.data());
    }
    QCoreApplication app(argc, argv);
    TestHidTransport test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hidtransport.moc"
