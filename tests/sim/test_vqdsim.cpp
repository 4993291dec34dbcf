/*
 * Tests the vqd-sim program by starting it as a child process with XDG_RUNTIME_DIR pointed at a
 * fresh temporary directory, so the folder where it serves its processors is private to each test.
 * `launch` leaves a simulator running and reads the first line it prints, which names what it
 * serves; `run` waits for a process that is meant to exit and returns its code with its output.
 * Tests then reach the simulator through SimTransport and the exchange helpers, and check its
 * request log, its state file, its unplug count, a `vqd-tool status` run against it and its
 * refusal of bad options. Both helpers use `m_dir`, so `init` has to run before each test.
 */
#include "SimExchange.h"
#include "SimProcessor.h"
#include "SimTransport.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vqd;
using namespace simtest;

// The vqd-sim program, run as a user would run it.
class TestVqdSim : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void servesLogsAndCleansUp();
    void stateSurvivesARestart();
    void unplugsAfterItsCount();
    void statusCommandReadsTheProcessor();
    void refusesBadOptions_data();
    void refusesBadOptions();

private:
    // Starts vqd-sim and waits for its line saying what it serves.
    std::unique_ptr<QProcess> launch(const QStringList& arguments, QString* firstLine = nullptr);
    int run(const QStringList& arguments, QByteArray* output = nullptr);

    std::unique_ptr<QTemporaryDir> m_dir;
    // The folder, inside the temporary directory, that SimTransport is pointed at;
    // servesLogsAndCleansUp checks that `bin.sock` is gone from it after a stop.
    QString m_folder;
};

void TestVqdSim::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->filePath(QStringLiteral("vqd-sim"));
}

void TestVqdSim::cleanup()
{
    // Deleting the temporary directory takes any socket, log and state file with it; each test
    // stops its own simulators.
    m_dir.reset();
}

std::unique_ptr<QProcess> TestVqdSim::launch(const QStringList& arguments, QString* firstLine)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir->path());
    process->setProcessEnvironment(env);
    process->start(QStringLiteral(VQD_SIM_BINARY), arguments);
    // A process that does not start, or prints nothing within five seconds, is still returned and
    // `firstLine` is left as it was, so the caller's checks on that line or on the connection fail
    // instead.
    if (!process->waitForStarted(5000) || !process->waitForReadyRead(5000))
        return process;
    // Only the first line is taken; later output stays buffered in the process, which
    // unplugsAfterItsCount reads with `readAll`.
    const QString line = QString::fromLocal8Bit(process->readLine()).trimmed();
    if (firstLine)
        *firstLine = line;
    return process;
}

int TestVqdSim::run(const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir->path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VQD_SIM_BINARY), arguments);
    // A process still running after ten seconds gives -1, which no test expects as an exit code.
    if (!process.waitForFinished(10000))
        return -1;
    // Standard output and standard error are joined, so a message is found by `contains` whichever
    // stream carries it.
    if (output)
        *output = process.readAllStandardOutput() + process.readAllStandardError();
    return process.exitCode();
}

void TestVqdSim::servesLogsAndCleansUp()
{
    const QString logFile = m_dir->filePath(QStringLiteral("requests.log"));
    QString line;
    auto sim =
        launch({QStringLiteral("--name"), QStringLiteral("bin"), QStringLiteral("--log"), logFile}, &line);
    QVERIFY2(line.contains(QLatin1String("sim:bin")), qPrintable(line));

    SimTransport t(m_folder);
    // The spy is set up before the simulator stops, so the removal of its device is caught when
    // the socket goes away.
    QSignalSpy removed(&t, &Transport::removed);
    QCOMPARE(t.enumerate(), QStringList{QStringLiteral("sim:bin")});
    QVERIFY(t.open(QStringLiteral("sim:bin")));
    const QByteArray version = readRequest(9, 4);
    const QByteArray slotWrite = writeRequest(4, 3, 0, 2, pattern(296, 3));
    Reply r;
    QCOMPARE(exchange(t, version, &r), IoResult::Done);
    QVERIFY(r.payload.startsWith("MPNV-DV2.00"));
    QCOMPARE(exchange(t, slotWrite, &r), IoResult::Done);
    QCOMPARE(r.header.kind, quint8(frame::Acknowledge));
    t.close();

    // The stop must be a normal exit with code 0 that removes the socket; QTRY_COMPARE polls
    // because the transport may report the removal only some time later.
    sim->terminate();
    QVERIFY(sim->waitForFinished(5000));
    QCOMPARE(sim->exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim->exitCode(), 0);
    QVERIFY(!QFile::exists(m_folder + QStringLiteral("/bin.sock")));
    QTRY_COMPARE(removed.count(), 1);

    QFile log(logFile);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // Each request is logged as hex on its own line, in the order received.
    QCOMPARE(log.readAll(), version.toHex() + '\n' + slotWrite.toHex() + '\n');
}

void TestVqdSim::stateSurvivesARestart()
{
    const QString stateFile = m_dir->filePath(QStringLiteral("memory.state"));
    const QStringList arguments = {QStringLiteral("--name"), QStringLiteral("kept"),
                                   QStringLiteral("--state"), stateFile};
    {
        // The first simulator and its transport live in an inner scope, so both are gone before a
        // second one starts with the same name; only the state file carries the written bytes
        // across.
        auto sim = launch(arguments);
        SimTransport t(m_folder);
        QVERIFY(t.open(QStringLiteral("sim:kept")));
        QCOMPARE(exchange(t, writeRequest(9, 0, 0, 2, QByteArray("Stage left").leftJustified(16, '\0'))),
                 IoResult::Done);
        t.close();
        sim->terminate();
        QVERIFY(sim->waitForFinished(5000));
    }
    auto sim = launch(arguments);
    SimTransport t(m_folder);
    QVERIFY(t.open(QStringLiteral("sim:kept")));
    Reply r;
    QCOMPARE(exchange(t, readRequest(9, 0, 0, 2), &r), IoResult::Done);
    // Eleven bytes are compared: the ten characters and the first of the zeros that
    // `leftJustified` added to reach 16.
    QCOMPARE(r.payload.left(11), QByteArray("Stage left") + '\0');
    t.close();
    sim->terminate();
    QVERIFY(sim->waitForFinished(5000));
}

void TestVqdSim::unplugsAfterItsCount()
{
    // With `--unplug-after 1` the first request is answered and the second finds the link lost;
    // the simulator then exits with code 0, reports it on its output and is no longer enumerated.
    auto sim = launch({QStringLiteral("--name"), QStringLiteral("brief"), QStringLiteral("--unplug-after"),
                       QStringLiteral("1")});
    SimTransport t(m_folder);
    QVERIFY(t.open(QStringLiteral("sim:brief")));
    QCOMPARE(exchange(t, readRequest(9, 3)), IoResult::Done);
    QCOMPARE(exchange(t, readRequest(9, 3)), IoResult::LinkLost);
    QVERIFY(sim->waitForFinished(5000));
    QCOMPARE(sim->exitCode(), 0);
    QVERIFY(sim->readAll().contains("unplugged after 1 requests"));
    QVERIFY(t.enumerate().isEmpty());
}

// vqd-tool status connects as the tuner does; without a processor it says so.
void TestVqdSim::statusCommandReadsTheProcessor()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir->path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("VQD_TRANSPORT"), QStringLiteral("sim"));
    // Each call runs a fresh `vqd-tool status` over the simulator transport with a private config
    // folder, and gives -1 if it runs for more than 20 seconds.
    const auto status = [&](QByteArray* out) {
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(VQD_TOOL), {QStringLiteral("status")});
        if (!tool.waitForFinished(20000))
            return -1;
        *out = tool.readAllStandardOutput() + tool.readAllStandardError();
        return tool.exitCode();
    };

    QByteArray output;
    // With no simulator running, the tool exits with 3 and prints nothing but this one line.
    QCOMPARE(status(&output), 3);
    QCOMPARE(output, QByteArray("No device connected\n"));

    // A state file with known system values: main source 3, master volume 0x0123, master off.
    const QString stateFile = m_dir->filePath(QStringLiteral("memory.state"));
    {
        // A SimProcessor in this process writes the state file that the launched simulator then
        // loads; the gain is stored low byte first, so 0x23 then 0x01 read back as 0x0123 = 291,
        // the master_volume that status prints.
        SimProcessor processor(QStringLiteral("st"));
        QByteArray memory = processor.memory();
        memory[sys::MainSource] = 3;
        memory[sys::MasterGain] = 0x23;
        memory[sys::MasterGain + 1] = 0x01;
        memory[sys::MasterOn] = 0;
        QVERIFY(processor.setMemory(memory));
        QVERIFY(processor.saveState(stateFile));
    }
    QString line;
    auto sim =
        launch({QStringLiteral("--name"), QStringLiteral("st"), QStringLiteral("--state"), stateFile}, &line);
    QVERIFY2(line.contains(QLatin1String("sim:st")), qPrintable(line));
    QCOMPARE(status(&output), 0);
    const QString text = QString::fromUtf8(output);
    QVERIFY2(text.contains(QLatin1String("version: MPNV-DV2.00\n")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("serial: ") + SimProcessor(QStringLiteral("st")).serialNumber()),
             qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("main_source: 3\n")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("master_volume: 291\n")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("master_on: 0\n")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("temperature: ")), qPrintable(text));
    // The tool released its claim and let go of the simulator: a second run connects again.
    QCOMPARE(status(&output), 0);
    sim->terminate();
    QVERIFY(sim->waitForFinished(5000));
}

void TestVqdSim::refusesBadOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // Help exits 0 and names an option; a bad numeric value exits 2, while a bad name or a file
    // that is no state file exits 1; each message column holds text that must appear in the joined
    // output.
    QTest::addRow("help") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("--unplug-after");
    QTest::addRow("negative latency")
        << QStringList{QStringLiteral("--latency"), QStringLiteral("-3")} << 2 << QStringLiteral("--latency");
    QTest::addRow("count that is no number")
        << QStringList{QStringLiteral("--reject-every"), QStringLiteral("often")} << 2
        << QStringLiteral("--reject-every");
    QTest::addRow("name with a slash") << QStringList{QStringLiteral("--name"), QStringLiteral("a/b")} << 1
                                       << QStringLiteral("not a valid name");
    // A source file of the project, which cannot be a state file.
    QTest::addRow("damaged state file")
        << QStringList{QStringLiteral("--state"), QStringLiteral(VQD_SOURCE_DIR "/CMakeLists.txt")} << 1
        << QStringLiteral("not a state file");
}

void TestVqdSim::refusesBadOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QByteArray output;
    QCOMPARE(run(arguments, &output), exitCode);
    QVERIFY2(output.contains(message.toUtf8()), output.constData());
}

QTEST_GUILESS_MAIN(TestVqdSim)
#include "test_vqdsim.moc"
