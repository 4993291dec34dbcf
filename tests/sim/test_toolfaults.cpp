// vqd-tool against a processor that fails at one request: refuses it,
// answers nothing more, goes away, or freezes as a stopped process does. Each
// run's exit code is a claim about the processor, and the claim is checked
// against the processor's memory afterwards:
//   0  everything the command owes is in: running it again changes nothing;
//   1  refused before anything was written: the memory is as it was;
//   5  lost before anything was written: the memory is as it was;
//   6  part-way: the message says so and asks for the command again.
// Whatever the fault, every run ends.
#include "ParameterImage.h"
#include "PresetDocument.h"
#include "SimProcess.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <signal.h>

using namespace vqd;

namespace {
const QString SimName = QStringLiteral("r260");
// Long enough for an answer on a loaded machine; short, since most rows sit out one.
const QString RequestLimitMs = QStringLiteral("500");
// The firmware loader's second, shortened with it.
const QString LoaderSecondMs = QStringLiteral("50");
// A bound on any run, far beyond every limit the tool states: a run that
// needs it has hung.
constexpr int HangMs = 120000;

// The version read and the connect-time reads come before anything a command does.
constexpr int ConnectRequests = 27;

// CTest runs the sweep in parts side by side (most of a row is spent waiting
// out a request limit): VQD_FAULT_SWEEP names the commands of one part, as
// prefixes ("push" takes both pushes); unset, every row runs.
bool inSweep(const QString& command)
{
    const QString chosen = qEnvironmentVariable("VQD_FAULT_SWEEP");
    if (chosen.isEmpty())
        return true;
    const QStringList prefixes = chosen.split(QLatin1Char(','));
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const QString& prefix) { return command.startsWith(prefix.trimmed()); });
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestToolFaults : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void faultAtRequest_data();
    void faultAtRequest();
    void frozenBeforeConnecting();
    void loaderFreezesAfterStarting();

private:
    struct Run
    {
        int code = -1;
        QString err;
    };
    QString path(const QString& name) const { return m_dir->filePath(name); }
    bool startSim(const QStringList& faults = {});
    void stopSim();
    QProcessEnvironment environment() const;
    Run tool(const QStringList& args);
    QStringList commandLine(const QString& command);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_sim;
};

void TestToolFaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Files to send that differ from the factory memory everywhere a push writes.
    ParameterImage tuned;
    tuned.initialise();
    {
        const ImageLock lock(tuned);
        tuned.output(3).setBandGain(7, 610);
        tuned.output(9).setDelay(44);
        tuned.setGroupName(0, QStringLiteral("Provisioned"));
        for (int g = 1; g < 7; ++g) {
            tuned.setGroupName(g, QStringLiteral("Slot %1").arg(g));
            tuned.output(g % 12, ParameterImage::Copy::Working, g).setBandGain(g, 500 + g);
        }
    }
    QVERIFY(PresetDocument(tuned).write(path(QStringLiteral("tuned.jssh")), true));
    QVERIFY(PresetDocument(tuned).write(path(QStringLiteral("tuned.jsah")), false));
    QFile list(path(QStringLiteral("filters.txt")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("Filter 1: ON PK Fc 105 Hz Gain 6.4 dB Q 0.70\n"
               "Filter 2: ON PK Fc 3150 Hz Gain -4.2 dB Q 2.31\n"
               "Filter 3: ON HP Fc 63 Hz\n");
}

void TestToolFaults::cleanup()
{
    stopSim();
    m_dir.reset();
}

bool TestToolFaults::startSim(const QStringList& faults)
{
    m_sim = std::make_unique<QProcess>();
    return startSimProcess(*m_sim, QStringLiteral(VQD_SIM_BINARY), m_dir->path(),
                           QStringList{QStringLiteral("--name"), SimName, QStringLiteral("--state"),
                                       path(QStringLiteral("state")), QStringLiteral("--restart-ms"),
                                       QStringLiteral("100")} +
                               faults);
}

void TestToolFaults::stopSim()
{
    if (!m_sim)
        return;
    // A stopped simulator takes its SIGTERM only once it runs again.
    ::kill(pid_t(m_sim->processId()), SIGCONT);
    stopSimProcess(m_sim.get());
    m_sim.reset();
}

QProcessEnvironment TestToolFaults::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQD_TRANSPORT"), QStringLiteral("sim"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir->path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("HOME"), m_dir->path());
    env.insert(QStringLiteral("VQD_REQUEST_LIMIT_MS"), RequestLimitMs);
    env.insert(QStringLiteral("VQD_UPGRADE_SECOND_MS"), LoaderSecondMs);
    return env;
}

TestToolFaults::Run TestToolFaults::tool(const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(QStringLiteral(VQD_TOOL), args);
    if (!p.waitForFinished(HangMs)) {
        p.kill();
        p.waitForFinished();
        return {-2, QStringLiteral("hung")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}

QStringList TestToolFaults::commandLine(const QString& command)
{
    if (command == QLatin1String("pull"))
        return {QStringLiteral("pull"), path(QStringLiteral("pulled.jsah"))};
    if (command == QLatin1String("push single"))
        return {QStringLiteral("push"), path(QStringLiteral("tuned.jssh"))};
    if (command == QLatin1String("push whole"))
        return {QStringLiteral("push"), path(QStringLiteral("tuned.jsah"))};
    if (command == QLatin1String("eq import"))
        return {QStringLiteral("eq"), QStringLiteral("import"), QStringLiteral("--channel"), QStringLiteral("2"),
                path(QStringLiteral("filters.txt"))};
    return {command};
}

void TestToolFaults::faultAtRequest_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("code"); // -1: whichever code, as long as it tells the truth

    // Requests in order: 1 the version, 2..27 the connect-time reads. A single
    // preset's batch is 28 master off, 29..40 the outputs, 41 master on; the
    // program's name follows at 42 and the status read that ends the push at
    // 43. A whole-machine batch closes with master on at 125.
    const struct
    {
        const char* command;
        QVector<int> at;
    } sweeps[] = {
        {"status", {1, ConnectRequests + 1}},
        {"pull", {ConnectRequests, ConnectRequests + 30, ConnectRequests + 72}},
        {"push single", {ConnectRequests + 1, ConnectRequests + 8, 41, 42, 43}},
        {"push whole", {ConnectRequests + 1, 90, 125, 126, 127}},
        {"eq import", {ConnectRequests + 1, ConnectRequests + 2, ConnectRequests + 4}},
    };
    for (const auto& sweep : sweeps) {
        if (!inSweep(QString::fromLatin1(sweep.command)))
            continue;
        for (int n : sweep.at) {
            const QString at = QString::number(n);
            QTest::addRow("%s, refused at %d", sweep.command, n)
                << sweep.command << QStringList{"--reject-every", at} << -1;
            QTest::addRow("%s, silent from %d", sweep.command, n)
                << sweep.command << QStringList{"--silent-after", QString::number(n - 1)} << -1;
            QTest::addRow("%s, unplugged after %d", sweep.command, n)
                << sweep.command << QStringList{"--unplug-after", at} << -1;
            QTest::addRow("%s, frozen after %d", sweep.command, n)
                << sweep.command << QStringList{"--freeze-after", at} << -1;
        }
    }
    const auto row = [](const char* name, const char* command, const QStringList& faults, int code) {
        if (inSweep(QString::fromLatin1(command)))
            QTest::newRow(name) << command << faults << code;
    };
    // The closing master-on refused: the processor stays muted, so the push is not done.
    row("single push, master-on refused", "push single", {"--reject-every", "41"}, 6);
    row("whole push, master-on refused", "push whole", {"--reject-every", "125"}, 6);
    // The program's name refused, or lost, after the batch.
    row("single push, name refused", "push single", {"--reject-every", "42"}, 6);
    row("single push, lost at the name", "push single", {"--silent-after", "41"}, 6);
    // A refusal before anything was written is a refusal, not a lost link.
    row("push, a connect read refused", "push single", {"--reject-every", "10"}, 1);
    row("status refused", "status", {"--reject-every", "28"}, 1);
    // Half an import is not "as it was".
    row("eq import, refused part-way", "eq import", {"--reject-every", "29"}, 6);
}

void TestToolFaults::faultAtRequest()
{
    QFETCH(QString, command);
    QFETCH(QStringList, faults);
    QFETCH(int, code);

    // The memory the processor starts from, kept in its state file.
    QVERIFY(startSim());
    stopSim();
    const QByteArray before = fileBytes(path(QStringLiteral("state")));
    QVERIFY(!before.isEmpty());

    QVERIFY(startSim(faults));
    const QStringList args = commandLine(command);
    const Run r = tool(args);
    stopSim();
    const QByteArray after = fileBytes(path(QStringLiteral("state")));
    const bool pulled = QFile::exists(path(QStringLiteral("pulled.jsah")));
    const QString what = QStringLiteral("exit %1: %2").arg(r.code).arg(r.err);

    if (code >= 0)
        QVERIFY2(r.code == code, qPrintable(what));
    switch (r.code) {
    case 0: {
        if (command == QLatin1String("pull"))
            QVERIFY2(pulled, qPrintable(what));
        // Done means done: the same command on a faultless processor has nothing left to change.
        QVERIFY(startSim());
        const Run again = tool(args);
        stopSim();
        QCOMPARE(again.code, 0);
        QVERIFY2(fileBytes(path(QStringLiteral("state"))) == after,
                 qPrintable(QStringLiteral("the first run left the processor short of what it owed; ") + what));
        break;
    }
    case 1:
        QVERIFY2(r.err.contains(QLatin1String("refused")), qPrintable(what));
        QVERIFY2(after == before, qPrintable(what));
        QVERIFY(!pulled);
        break;
    case 5:
        QVERIFY2(after == before, qPrintable(what));
        QVERIFY(!pulled);
        break;
    case 6:
        QVERIFY2(command != QLatin1String("pull") && command != QLatin1String("status"), qPrintable(what));
        QVERIFY2(r.err.contains(QLatin1String("again")), qPrintable(what));
        break;
    default:
        QFAIL(qPrintable(QStringLiteral("unexpected ") + what));
    }
}

// A simulator that is stopped: every command ends, however often it is tried,
// though the system keeps queueing connections until its queue is full.
void TestToolFaults::frozenBeforeConnecting()
{
    QVERIFY(startSim());
    QCOMPARE(::kill(pid_t(m_sim->processId()), SIGSTOP), 0);
    for (const QString& command : {QStringLiteral("status"), QStringLiteral("list"), QStringLiteral("status"),
                                   QStringLiteral("push single"), QStringLiteral("pull"), QStringLiteral("status"),
                                   QStringLiteral("push whole"), QStringLiteral("status")}) {
        const Run r = tool(commandLine(command));
        QVERIFY2(r.code != -2, qPrintable(command + QStringLiteral(" hung")));
        // A processor that does not answer is not listed, nor written: it is as it was.
        QVERIFY2(r.code == 3 || r.code == 5, qPrintable(command + QStringLiteral(": ") + r.err));
    }
    QVERIFY(!QFile::exists(path(QStringLiteral("pulled.jsah"))));
}

// The loader freezes while the start pattern is still going out: the upgrade
// fails with its message instead of waiting for ever.
void TestToolFaults::loaderFreezesAfterStarting()
{
    const QString firmware = path(QStringLiteral("panel.bin"));
    QFile file(firmware);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("WPAN123456") == 10);
    file.close();
    QVERIFY(startSim());

    QProcess flash;
    QProcessEnvironment env = environment();
    // Long enough a start pattern that the freeze lands in it, while its
    // reports still fill the simulator's socket.
    env.insert(QStringLiteral("VQD_UPGRADE_SECOND_MS"), QStringLiteral("200"));
    flash.setProcessEnvironment(env);
    flash.setReadChannel(QProcess::StandardError);
    flash.start(QStringLiteral(VQD_TOOL),
                {QStringLiteral("firmware"), QStringLiteral("flash"), firmware, QStringLiteral("--no-backup")});
    QByteArray err;
    while (!err.contains("upgrading ")) {
        QVERIFY2(flash.waitForReadyRead(HangMs), err.constData());
        err += flash.readAllStandardError();
    }
    QCOMPARE(::kill(pid_t(m_sim->processId()), SIGSTOP), 0);
    QVERIFY2(flash.waitForFinished(HangMs), "firmware flash hung");
    err += flash.readAllStandardError();
    QCOMPARE(flash.exitCode(), 1);
    QVERIFY2(err.contains("Firmware update failed\n"), err.constData());
}

QTEST_GUILESS_MAIN(TestToolFaults)
#include "test_toolfaults.moc"
