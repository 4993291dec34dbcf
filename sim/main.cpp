// vqd-sim: one simulated processor, reachable by the tuner and vqd-tool when
// they run with VQD_TRANSPORT=sim.
#include "SimServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <ctime>
#include <pthread.h>

using namespace vqd;

namespace {
// Settings gathered from the command line; each one is filled only by parse.
struct Options
{
    QString name;
    QString stateFile;
    QString logFile;
    // A count option that is not given leaves its field at the value SimFaults starts with.
    SimFaults faults;
};

// Leaves `value` untouched and succeeds when the option is absent. Otherwise it needs a whole
// number of 0 or more: "--latency 50" stores 50, while "--latency -5" or "--latency x" fails with
// "--latency takes a whole number of 0 or more".
bool parseCount(const QCommandLineParser& parser, const QString& option, int& value, QString& error)
{
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    value = parser.value(option).toInt(&ok);
    if (!ok || value < 0) {
        error = QStringLiteral("--%1 takes a whole number of 0 or more").arg(option);
        return false;
    }
    return true;
}

// Fills `options` from `arguments`, or fails with the reason in `error`.
bool parse(const QStringList& arguments, Options& options, QString& error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A simulated VQD-R260 processor. It serves one client at a time on a local socket in "
                       "$XDG_RUNTIME_DIR/vqd-sim (or /tmp/vqd-sim-<uid>); run the tuner or vqd-tool with "
                       "VQD_TRANSPORT=sim to reach it. Stops on SIGINT or SIGTERM."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("name"), QStringLiteral("Name of the processor; its path is sim:<name>."),
         QStringLiteral("name"), QStringLiteral("r260")},
        {QStringLiteral("state"), QStringLiteral("Keep the parameter memory in this file across runs."),
         QStringLiteral("file")},
        {QStringLiteral("log"),
         QStringLiteral("Write every request frame received to this file, one hex line each."),
         QStringLiteral("file")},
        {QStringLiteral("latency"), QStringLiteral("Wait this many milliseconds before each reply."),
         QStringLiteral("ms")},
        {QStringLiteral("silent-after"), QStringLiteral("Answer nothing after the first N requests."),
         QStringLiteral("N")},
        {QStringLiteral("reject-every"), QStringLiteral("Refuse every N-th request (kind 0x52)."),
         QStringLiteral("N")},
        {QStringLiteral("garbage-every"), QStringLiteral("Send a damaged frame before every N-th reply."),
         QStringLiteral("N")},
        {QStringLiteral("unplug-after"), QStringLiteral("Disappear after answering N requests."),
         QStringLiteral("N")},
        {QStringLiteral("freeze-after"),
         QStringLiteral("Freeze after answering N requests, as a stopped process: nothing is read or answered."),
         QStringLiteral("N")},
        {QStringLiteral("restart-ms"),
         QStringLiteral("After a firmware restart step, stay away this long (default 2000)."),
         QStringLiteral("ms")},
        {QStringLiteral("erase-ms"),
         QStringLiteral("Take this long to answer the firmware erase step (default 1000)."),
         QStringLiteral("ms")},
        {QStringLiteral("loader-silent-at"),
         QStringLiteral("Hang the firmware loader at this upgrade step id (49..59): no answer from then on."),
         QStringLiteral("step")},
    });
    parser.process(arguments); // --help prints and exits; unknown options exit with a message
    // Every setting is an option, so any leftover word is an error.
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return false;
    }
    // Without --name this is "r260", the default given above.
    options.name = parser.value(QStringLiteral("name"));
    options.stateFile = parser.value(QStringLiteral("state"));
    options.logFile = parser.value(QStringLiteral("log"));
    // The && chain stops at the first bad count, so `error` names that option and later fields
    // stay unchanged.
    return parseCount(parser, QStringLiteral("latency"), options.faults.latencyMs, error) &&
           parseCount(parser, QStringLiteral("silent-after"), options.faults.silentAfter, error) &&
           parseCount(parser, QStringLiteral("reject-every"), options.faults.rejectEvery, error) &&
           parseCount(parser, QStringLiteral("garbage-every"), options.faults.garbageEvery, error) &&
           parseCount(parser, QStringLiteral("unplug-after"), options.faults.unplugAfter, error) &&
           parseCount(parser, QStringLiteral("freeze-after"), options.faults.freezeAfter, error) &&
           parseCount(parser, QStringLiteral("restart-ms"), options.faults.restartMs, error) &&
           parseCount(parser, QStringLiteral("erase-ms"), options.faults.eraseMs, error) &&
           parseCount(parser, QStringLiteral("loader-silent-at"), options.faults.loaderSilentAt, error);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vqd-sim"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    Options options;
    QString error;
    // Exit code 2 marks a usage error; failures after parsing exit with 1.
    if (!parse(app.arguments(), options, error)) {
        err << "vqd-sim: " << error << Qt::endl;
        return 2;
    }

    SimProcessor processor(options.name);
    processor.setFaults(options.faults);
    if (!options.stateFile.isEmpty()) {
        // A state file is loaded only if it exists. Saving at once afterwards creates it on a
        // first run and proves it writable before anything is served.
        if (QFile::exists(options.stateFile) && !processor.loadState(options.stateFile)) {
            err << "vqd-sim: " << options.stateFile << " is not a state file of vqd-sim" << Qt::endl;
            return 1;
        }
        if (!processor.saveState(options.stateFile)) {
            err << "vqd-sim: cannot write " << options.stateFile << Qt::endl;
            return 1;
        }
        // The file is handed over only after both the load and the save succeeded.
        processor.setStateFile(options.stateFile);
    }

    // The QFile exists even without --log, but it is opened only when a name was given.
    QFile log(options.logFile);
    if (!options.logFile.isEmpty()) {
        if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            err << "vqd-sim: cannot write " << options.logFile << Qt::endl;
            return 1;
        }
        // Called on the server thread only, one frame at a time.
        processor.setRequestHook([&log](const QByteArray& frame) {
            // Each frame becomes one line of lowercase hex.
            log.write(frame.toHex() + '\n');
            // Flushing each line lets the log be read while the simulator still runs.
            log.flush();
        });
    }

    // The signals are taken by the main thread alone, so block them before the server thread starts.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads started after this call inherit the blocked mask, so a SIGINT or SIGTERM stays
    // pending until the sigtimedwait below takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Built after the mask is set, so its thread never handles the stop signals.
    SimServer server(processor, options.name);
    if (!server.start(&error)) {
        err << "vqd-sim: " << error << Qt::endl;
        return 1;
    }
    out << "vqd-sim: serving " << server.path() << " on " << server.socketFile() << Qt::endl;

    // A 200 ms tick wakes the loop five times a second. This lets it notice a server that stopped
    // by itself, as with --unplug-after.
    const timespec tick = {0, 200 * 1000 * 1000};
    while (server.isRunning()) {
        // The call returns the signal number when a stop signal arrives. It returns -1 on a
        // timeout or interruption, and the loop then checks the server again.
        if (sigtimedwait(&stopSignals, nullptr, &tick) > 0)
            break;
    }
    // This is read before stop(), so it tells a server that ended on its own apart from one ended
    // by a signal.
    const bool unplugged = !server.isRunning();
    server.stop();
    if (unplugged)
        out << "vqd-sim: unplugged after " << processor.requestCount() << " requests" << Qt::endl;
    // Both a signal and an unplug end with success.
    return 0;
}
