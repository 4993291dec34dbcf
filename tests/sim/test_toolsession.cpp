// vqd-tool's connection to a processor as a provisioning script meets it:
// a processor another program holds, a slow one, one that stops answering or
// goes away part-way, and what the tool shows on a terminal and on a pipe.
#include "ClaimOwner.h"
#include "EndedProcess.h"
#include "ParameterImage.h"
#include "PresetDocument.h"
#include "SimProcess.h"
#include "SimTransport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace vqd;

namespace {
const QString SimName = QStringLiteral("r260");
const QString SimPath = QStringLiteral("sim:r260");
// Short enough that a processor that stops answering is given up at once,
// long enough for a simulator that waits `SlowLatencyMs` before each reply
// even on a loaded machine (180 of 300 ms failed there now and then). The
// slow run still lasts many times the tool's three-limit watchdog, so a
// watchdog that is not re-armed by every answer fails it.
const QByteArray RequestLimitMs = "600";
constexpr int SlowLatencyMs = 150;

// A terminal for the tool's stderr, read as it is written so that nothing waits on a full buffer.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
        // Held open so that the master never reads end-of-file between writers;
        // raw, so that the bytes come back as the tool wrote them.
        m_slave = ::open(m_slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        termios mode;
        if (m_slave < 0 || ::tcgetattr(m_slave, &mode) != 0)
            return;
        ::cfmakeraw(&mode);
        ::tcsetattr(m_slave, TCSANOW, &mode);
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { drain(); });
    }
    ~PseudoTerminal()
    {
        m_notifier.reset();
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    bool isValid() const { return m_notifier != nullptr; }
    QString slavePath() const { return m_slavePath; }
    QByteArray text()
    {
        drain();
        return m_text;
    }

private:
    void drain()
    {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_master, buffer, sizeof buffer)) > 0)
            m_text.append(buffer, int(n));
    }

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_text;
};
} // namespace

class TestToolSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<QProcess::ExitStatus>(); }
    void init();
    void cleanup();

    void processorInUse_data();
    void processorInUse();
    void listAgreesWithStatus_data();
    void listAgreesWithStatus();
    void slowProcessorCompletes();
    void linkLost_data();
    void linkLost();
    void progress_data();
    void progress();
    void helpListsExitCodes();
    void severalProcessors();

private:
    struct Run
    {
        int code = -1;
        QString out;
        QString err;
    };
    Run tool(const QStringList& args, PseudoTerminal* terminal = nullptr);
    // Starts vqd-sim and waits for its line saying what it serves.
    bool startSim(const QStringList& faults = {});
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // The device claim in the settings store the tool uses.
    QSettings claimStore() const
    {
        return QSettings(path(QStringLiteral("config/NV VQD-R260/USB.conf")), QSettings::IniFormat);
    }
    QString tuned(bool single);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_sim;
    ParameterImage m_tuned;
};

void TestToolSession::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_tuned.initialise();
    const ImageLock lock(m_tuned);
    m_tuned.output(3).setBandGain(7, 610);
    m_tuned.output(9).setDelay(44);
    m_tuned.setGroupName(0, QStringLiteral("Provisioned"));
    for (int g = 1; g < 7; ++g) {
        m_tuned.setGroupName(g, QStringLiteral("Slot %1").arg(g));
        m_tuned.output(g % 12, ParameterImage::Copy::Working, g).setBandGain(g, 500 + g);
    }
}

void TestToolSession::cleanup()
{
    stopSimProcess(m_sim.get());
    m_sim.reset();
    m_dir.reset();
}

bool TestToolSession::startSim(const QStringList& faults)
{
    m_sim = std::make_unique<QProcess>();
    return startSimProcess(*m_sim, QStringLiteral(VQD_SIM_BINARY), m_dir->path(),
                           QStringList{QStringLiteral("--name"), SimName} + faults);
}

TestToolSession::Run TestToolSession::tool(const QStringList& args, PseudoTerminal* terminal)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQD_TRANSPORT"), QStringLiteral("sim"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir->path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("VQD_REQUEST_LIMIT_MS"), QString::fromLatin1(RequestLimitMs));
    // The loader's pauses (its start pattern, the wait for its restart) in
    // 50 ms seconds: a simulator restarts at once, and the upgrade steps are
    // what is tested, not the loader's clock.
    env.insert(QStringLiteral("VQD_UPGRADE_SECOND_MS"), QStringLiteral("50"));
    p.setProcessEnvironment(env);
    if (terminal)
        p.setStandardErrorFile(terminal->slavePath());
    QSignalSpy finished(&p, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
    p.start(QStringLiteral(VQD_TOOL), args);
    // Served while waiting: the terminal is read as the tool writes.
    if (!finished.wait(300000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(terminal ? terminal->text() : p.readAllStandardError())};
}

QString TestToolSession::tuned(bool single)
{
    const QString file = path(single ? QStringLiteral("tuned.jssh") : QStringLiteral("tuned.jsah"));
    return PresetDocument(m_tuned).write(file, single) ? file : QString();
}

void TestToolSession::processorInUse_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("held");      // another program has the processor open
    QTest::addColumn<QVariant>("owner"); // of a claim stored before the tool starts
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("claimKept");

    const QVariant running = qint64(::getpid());
    const QString commands[] = {QStringLiteral("status"), QStringLiteral("pull"), QStringLiteral("push"),
                                QStringLiteral("flash"), QStringLiteral("flash after a backup")};
    for (const QString& c : commands) {
        QTest::addRow("%s: held and claimed by a running instance", qPrintable(c))
            << c << true << running << 4 << true;
        QTest::addRow("%s: held by another user's instance", qPrintable(c))
            << c << true << QVariant() << 4 << false;
    }
    QTest::addRow("claim of an instance that ended")
        << "status" << false << QVariant(endedProcess()) << 0 << false;
}

// A second instance is told the processor is busy, and leaves the first's claim alone.
void TestToolSession::processorInUse()
{
    QFETCH(QString, command);
    QFETCH(bool, held);
    QFETCH(QVariant, owner);
    QFETCH(int, code);
    QFETCH(bool, claimKept);
    QVERIFY(startSim());
    SimTransport first(path(QStringLiteral("vqd-sim")));
    if (held)
        QVERIFY(first.open(SimPath));
    if (owner.isValid()) {
        QSettings store = claimStore();
        store.setValue(QStringLiteral("Path"), SimPath);
        store.setValue(QStringLiteral("Pid"), owner);
    }

    const QString pulled = path(QStringLiteral("pulled.jsah"));
    QStringList args{command};
    if (command == QLatin1String("pull"))
        args << pulled;
    else if (command == QLatin1String("push"))
        args << tuned(false);
    if (command.startsWith(QLatin1String("flash"))) {
        // The smallest image the loader takes: a panel image of six bytes.
        const QString firmware = path(QStringLiteral("panel.bin"));
        QFile file(firmware);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("WPAN123456") == 10);
        file.close();
        args = QStringList{QStringLiteral("firmware"), QStringLiteral("flash"), firmware};
        args << (command == QLatin1String("flash") ? QStringList{QStringLiteral("--no-backup")}
                                                   : QStringList{QStringLiteral("--backup"), pulled});
    }
    const Run r = tool(args);
    QCOMPARE(r.code, code);
    if (code == 4) // the backup's refusal is followed by the line that nothing was written
        QVERIFY2(r.err.startsWith(
                     QLatin1String("vqd-tool: the processor sim:r260 is in use by another program\n")),
                 qPrintable(r.err));
    if (code == 4 && !command.endsWith(QLatin1String("backup")))
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    QVERIFY(!QFile::exists(pulled));

    QSettings store = claimStore();
    QCOMPARE(store.value(QStringLiteral("Path")).toString(), claimKept ? SimPath : QString());
    QCOMPARE(store.contains(QStringLiteral("Pid")), claimKept);
    if (claimKept)
        QCOMPARE(store.value(QStringLiteral("Pid")).toLongLong(), owner.toLongLong());
}

// `list` says "in use" for the processors that `status` is refused, by the same
// claim: a claim whose pid has since gone to another process holds nothing.
void TestToolSession::listAgreesWithStatus_data()
{
    QTest::addColumn<QString>("owner"); // of the claim entry, "<pid> <start time>"
    QTest::addColumn<bool>("inUse");
    const qint64 self = ::getpid();
    QTest::addRow("claim of a running instance") << claimOwner(self) << true;
    QTest::addRow("claim whose pid now runs another process") << claimOwner(self, 1) << false;
    QTest::addRow("claim of an instance that ended")
        << QStringLiteral("%1 12345").arg(endedProcess()) << false;
}

void TestToolSession::listAgreesWithStatus()
{
    QFETCH(QString, owner);
    QFETCH(bool, inUse);
    QVERIFY(startSim());
    {
        // As an instance of the tool stores its claim (the entry's key is the path, percent-encoded).
        QSettings store = claimStore();
        store.setValue(QStringLiteral("Claims/sim%3Ar260"), owner);
        store.setValue(QStringLiteral("Path"), SimPath);
        store.setValue(QStringLiteral("Pid"), owner.section(QLatin1Char(' '), 0, 0).toLongLong());
    }

    const Run list = tool({QStringLiteral("list"), QStringLiteral("-o"), QStringLiteral("json")});
    QCOMPARE(list.code, 0);
    const QJsonArray found = QJsonDocument::fromJson(list.out.toUtf8()).array();
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.at(0)[QStringLiteral("path")].toString(), SimPath);
    QCOMPARE(found.at(0)[QStringLiteral("in_use")].toBool(), inUse);
    const Run status = tool({QStringLiteral("status")});
    QVERIFY2(status.code == (inUse ? 4 : 0), qPrintable(status.err));

    QSettings store = claimStore();
    QCOMPARE(store.value(QStringLiteral("Claims/sim%3Ar260")).toString(), inUse ? owner : QString());
    QCOMPARE(store.value(QStringLiteral("Path")).toString(), inUse ? SimPath : QString());
}

// A processor that takes most of its per-request limit for every answer still
// gets a whole-machine file written and read back.
void TestToolSession::slowProcessorCompletes()
{
    QVERIFY(startSim({QStringLiteral("--latency"), QString::number(SlowLatencyMs)}));
    const Run push = tool({QStringLiteral("push"), tuned(false)});
    QCOMPARE(push.code, 0);
    QCOMPARE(push.err, QString());
    const Run pull = tool({QStringLiteral("pull"), path(QStringLiteral("pulled.jsah"))});
    QCOMPARE(pull.code, 0);
    QCOMPARE(pull.err, QString());

    ParameterImage pulled;
    pulled.initialise();
    QVERIFY(PresetDocument(pulled).read(path(QStringLiteral("pulled.jsah")), false));
    const ImageLock a(m_tuned), b(pulled);
    for (int g = 0; g < 7; ++g) {
        QCOMPARE(pulled.groupName(g), m_tuned.groupName(g));
        for (int c = 0; c < 12; ++c)
            QVERIFY2(std::memcmp(pulled.outputBytes(b, c, ParameterImage::Copy::Working, g),
                                 m_tuned.outputBytes(a, c, ParameterImage::Copy::Working, g), 296) == 0,
                     qPrintable(QStringLiteral("group %1 channel %2").arg(g).arg(c)));
    }
}

void TestToolSession::linkLost_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message"); // a pattern
    QTest::addColumn<int>("total");       // the batch's writes, when it was cut off part-way

    const QString before = QStringLiteral("^vqd-tool: the processor stopped answering or was unplugged "
                                          "before anything was written to it; it is as it was\n$");
    const QString partway = QStringLiteral("^vqd-tool: the link was lost after (\\d+) of (\\d+) writes: the "
                                           "processor is muted and holds a partial tuning; run the same push "
                                           "again to restore it\n$");
    // The version and the connect-time reads take 27 requests before any batch.
    QTest::addRow("pull, silent") << QStringList{"--silent-after", "40"} << "pull" << 5
                                  << "^vqd-tool: the processor stopped answering or was unplugged; the link "
                                     "was lost and nothing was written to .*pulled.jsah\n$"
                                  << 0;
    QTest::addRow("status, unplugged") << QStringList{"--unplug-after", "10"} << "status" << 5
                                       << "^vqd-tool: the processor stopped answering or was unplugged; "
                                          "the link was lost\n$"
                                       << 0;
    QTest::addRow("push, silent before the batch")
        << QStringList{"--silent-after", "10"} << "push" << 5 << before << 0;
    QTest::addRow("push, unplugged before the batch")
        << QStringList{"--unplug-after", "20"} << "push" << 5 << before << 0;
    QTest::addRow("push, unplugged in the batch")
        << QStringList{"--unplug-after", "70"} << "push" << 6 << partway << 98;
    QTest::addRow("push, silent in the batch")
        << QStringList{"--silent-after", "70"} << "push" << 6 << partway << 98;
    QTest::addRow("single push, unplugged in the batch")
        << QStringList{"--unplug-after", "34"} << "push single" << 6 << partway << 14;
}

// A processor that stops answering, or goes away, ends the run at its
// per-request limit, with a code that tells whether it was left half-written.
void TestToolSession::linkLost()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, command);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(int, total);
    QVERIFY(startSim(faults));
    const QString pulled = path(QStringLiteral("pulled.jsah"));
    QStringList args{command};
    if (command == QLatin1String("pull"))
        args << pulled;
    else if (command.startsWith(QLatin1String("push")))
        args = QStringList{QStringLiteral("push"), tuned(command.endsWith(QLatin1String("single")))};
    const Run r = tool(args);
    QCOMPARE(r.code, code);
    const QRegularExpressionMatch match = QRegularExpression(message).match(r.err);
    QVERIFY2(match.hasMatch(), qPrintable(r.err));
    if (total > 0) {
        const int written = match.captured(1).toInt();
        QVERIFY2(written > 0 && written < total, qPrintable(r.err));
        QCOMPARE(match.captured(2).toInt(), total);
    }
    QVERIFY(!QFile::exists(pulled));
}

void TestToolSession::progress_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addRow("pipe") << false;
    QTest::addRow("terminal") << true;
}

// A bar rewritten in place on a terminal; nothing at all on a pipe, which a script reads.
void TestToolSession::progress()
{
    QFETCH(bool, terminal);
    QVERIFY(startSim());
    PseudoTerminal pty;
    if (terminal)
        QVERIFY(pty.isValid());
    const Run r = tool({QStringLiteral("push"), tuned(true)}, terminal ? &pty : nullptr);
    QCOMPARE(r.code, 0);
    if (!terminal) {
        QCOMPARE(r.err, QString());
        return;
    }
    QVERIFY2(r.err.startsWith(QLatin1String("\rpush [")), qPrintable(r.err));
    QVERIFY2(r.err.endsWith(QLatin1String("\rpush [####################] 14/14\n")), qPrintable(r.err));
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    const QStringList steps = r.err.trimmed().split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    QVERIFY(steps.size() >= 2);
    QVERIFY2(steps.contains(QLatin1String("push [#####...............] 4/14")), qPrintable(r.err));
}

void TestToolSession::helpListsExitCodes()
{
    const Run r = tool({QStringLiteral("--help")});
    QCOMPARE(r.code, 0);
    const int at = r.out.indexOf(QLatin1String("\nExit codes:\n"));
    QVERIFY2(at > 0, qPrintable(r.out));
    const QStringList lines = r.out.mid(at).trimmed().split(QLatin1Char('\n')).mid(1);
    QCOMPARE(lines.size(), 7);
    for (int code = 0; code < 7; ++code)
        QVERIFY2(lines[code].startsWith(QStringLiteral("  %1  ").arg(code)), qPrintable(lines[code]));
}

// Two processors: list tells them apart, --device picks one and only that one is written.
void TestToolSession::severalProcessors()
{
    QVERIFY(startSim({QStringLiteral("--restart-ms"), QStringLiteral("50")}));
    QProcess second;
    QVERIFY(startSimProcess(second, QStringLiteral(VQD_SIM_BINARY), m_dir->path(),
                            {QStringLiteral("--name"), QStringLiteral("b"), QStringLiteral("--restart-ms"),
                             QStringLiteral("50")}));

    const Run list = tool({QStringLiteral("list"), QStringLiteral("-o"), QStringLiteral("json")});
    QCOMPARE(list.code, 0);
    const QJsonArray found = QJsonDocument::fromJson(list.out.toUtf8()).array();
    QCOMPARE(found.size(), 2);
    QStringList paths;
    QSet<QString> serials;
    for (const QJsonValue& v : found) {
        paths << v[QStringLiteral("path")].toString();
        serials << v[QStringLiteral("serial")].toString();
        QVERIFY(!v[QStringLiteral("in_use")].toBool());
    }
    QCOMPARE(paths, (QStringList{QStringLiteral("sim:b"), SimPath}));
    QCOMPARE(serials.size(), 2);

    // The tuning goes to the processor the system lists second, so that a
    // command that took the first free one instead would show.
    const QStringList order = SimTransport(path(QStringLiteral("vqd-sim"))).enumerate();
    QCOMPARE(order.size(), 2);
    const QString target = order.at(1);
    const Run push = tool({QStringLiteral("push"), QStringLiteral("--device"), target, tuned(true)});
    QCOMPARE(push.code, 0);
    const Run status = tool({QStringLiteral("status"), QStringLiteral("--device"), target,
                             QStringLiteral("-o"), QStringLiteral("json")});
    QCOMPARE(status.code, 0);
    const QJsonObject b = QJsonDocument::fromJson(status.out.toUtf8()).object();
    QCOMPARE(b[QStringLiteral("path")].toString(), target);
    QVERIFY(serials.contains(b[QStringLiteral("serial")].toString()));

    // Only the target holds the tuning.
    for (const QString& device : {SimPath, QStringLiteral("sim:b")}) {
        const QString out = path(device.mid(4) + QStringLiteral(".jsah"));
        QCOMPARE(tool({QStringLiteral("pull"), QStringLiteral("--device"), device, out}).code, 0);
        ParameterImage pulled;
        pulled.initialise();
        QVERIFY(PresetDocument(pulled).read(out, false));
        QCOMPARE(pulled.output(3).u16(out::bandOffset(7) + out::BandGain) == 610, device == target);
    }

    // A firmware upgrade of the target saves its tuning first, not that of the first processor found.
    const QString firmware = path(QStringLiteral("panel.bin"));
    QFile file(firmware);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("WPAN123456") == 10);
    file.close();
    const QString backup = path(QStringLiteral("backup.jsah"));
    const Run flash = tool({QStringLiteral("firmware"), QStringLiteral("flash"), firmware,
                            QStringLiteral("--device"), target, QStringLiteral("--backup"), backup});
    QVERIFY2(flash.code == 0, qPrintable(flash.err));
    QVERIFY2(flash.err.contains(QStringLiteral("upgrading ") + target), qPrintable(flash.err));
    ParameterImage saved;
    saved.initialise();
    QVERIFY(PresetDocument(saved).read(backup, false));
    QCOMPARE(saved.output(3).u16(out::bandOffset(7) + out::BandGain), 610);

    const Run missing =
        tool({QStringLiteral("status"), QStringLiteral("--device"), QStringLiteral("sim:zz")});
    QCOMPARE(missing.code, 3);
    QVERIFY2(missing.err.contains(QStringLiteral("no processor at sim:zz")), qPrintable(missing.err));
    second.terminate();
    second.waitForFinished(5000);
}

QTEST_GUILESS_MAIN(TestToolSession)
#include "test_toolsession.moc"
