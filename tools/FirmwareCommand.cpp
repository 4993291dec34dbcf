/*
 * Checks a firmware file, or flashes it onto a processor after saving that processor's tuning.
 * runFirmware sends "check" to runCheck, which parses the file and prints its images, sizes, check
 * bytes and step count. It sends "flash" to runFlash, which reads the firmware and resolves
 * --device to one path before touching any processor, then pulls a whole-machine backup unless
 * --no-backup is given, then calls flash. flash drives the upgrade in a local event loop. The loop
 * ends on the link's upgradeEnded signal or on a quiet timer, which is restarted by every progress
 * or text signal.
 */
#include "Command.h"
#include "ExitCodes.h"
#include "FileRefusal.h"
#include "FirmwareFile.h"
#include "LinkController.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PresetFileRead.h"
#include "PullWholeMachine.h"
#include "Transport.h"
#include "TransportFactory.h"
#include "UpgradeSequencer.h"
#include "LinkSession.h"
#include "LinkTimings.h"
#include "UpgradeBackup.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <unistd.h>

#include <memory>
#include <optional>

// `firmware check` and `firmware flash`: the firmware file as the loader will
// take it, and the upgrade itself through the tuner's link.
namespace {
using namespace vqd;

// The link drops a loader that stops answering after the step's own limit.
// This bounds whatever else could leave the upgrade waiting: no sign from the
// loader for longer than its slowest stretch (a restart without an answer, the
// wait for it to come back, then the erase, the longest step) ends the run.
int quietLimitMs(const LinkTimings& timings)
{
    // This adds the answer limit of a restart to that of an erase, in seconds.
    const int slowestSeconds = UpgradeSequencer::answerLimitSeconds(UpgradeSequencer::Restart) +
                               UpgradeSequencer::answerLimitSeconds(UpgradeSequencer::Erase);
    // The sum is doubled, turned into milliseconds with upgradeSecondMs, and the restart and start
    // delays are added. With limits of 10 s and 30 s, 1000 ms per second, 2000 ms restart and 3000
    // ms start, this gives 2 × 40 × 1000 + 2000 + 3000 = 85000 ms.
    return 2 * slowestSeconds * timings.upgradeSecondMs + timings.upgradeRestartMs + timings.upgradeStartMs;
}

std::optional<FirmwareFile> readFirmware(const QString& path, QTextStream& err)
{
    // Files larger than FirmwareFile::MaxFileSize are refused before parsing.
    const FileRead file = readRegularFile(path, FirmwareFile::MaxFileSize, "firmware file");
    if (!file.ok()) {
        refuseFile(err, path, file.error);
        return std::nullopt;
    }
    QString why;
    std::optional<FirmwareFile> firmware = FirmwareFile::parse(file.bytes, &why);
    // When parsing fails, the reason comes back through why and is added to the refusal.
    if (!firmware)
        refuseFile(err, path, QStringLiteral("not a firmware file: ") + why);
    return firmware;
}

QString hexByte(quint8 value)
{
    // The value is padded to two lowercase hex digits, so 10 prints as "0x0a".
    return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0'));
}

int runCheck(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Exactly one argument is allowed: the file.
    if (args.size() != 1) {
        err << "usage: vqd-tool firmware check FILE\n";
        return exitcode::Usage;
    }
    const std::optional<FirmwareFile> firmware = readFirmware(args[0], err);
    if (!firmware)
        return exitcode::Failed;
    out << args[0] << ": " << firmware->fileSize << " bytes\n";
    // Only the images the file holds are listed.
    if (firmware->hasDsp())
        out << "DSP image: " << firmware->dsp.size() << " bytes\n";
    if (firmware->hasMcu())
        out << "MCU image: " << firmware->mcu.size() << " bytes, check " << hexByte(firmware->mcuCheck)
            << '\n';
    if (firmware->hasPan())
        out << "PAN image: " << firmware->pan.size() << " bytes, check " << hexByte(firmware->panCheck)
            << '\n';
    out << "steps: " << firmware->totalSteps << '\n';
    return exitcode::Ok;
}

// noBackup and backup may both be given. noBackup then wins, because backup is only used when
// noBackup is false.
struct FlashOptions
{
    QString file;
    QString backup;
    bool noBackup = false;
    // The processor: its number among those attached, from 1, or its path.
    QString device = QStringLiteral("1");
};

bool parseFlash(const QStringList& args, FlashOptions& options, QTextStream& err)
{
    // --backup and --device take the next argument. When either is the last argument, it falls
    // through to the usage error. A second file name also gives the usage error, and a later
    // --device replaces an earlier one.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--no-backup")) {
            options.noBackup = true;
        } else if (a == QLatin1String("--backup") && i + 1 < args.size()) {
            options.backup = args[++i];
        } else if (a == QLatin1String("--device") && i + 1 < args.size()) {
            options.device = args[++i];
            bool number = false;
            const int n = options.device.toInt(&number);
            // An empty value, 0 or a negative number is refused. Any value that is not a number is
            // taken as a path and checked later against the attached processors.
            if (options.device.isEmpty() || (number && n < 1)) {
                err << "--device takes the processor's number, from 1, or its path\n";
                return false;
            }
        } else if (!a.startsWith(QLatin1String("--")) && options.file.isEmpty()) {
            options.file = a;
        } else {
            err << "usage: vqd-tool firmware flash FILE [--backup OUT.jsah | --no-backup] [--device "
                   "N|PATH]\n";
            return false;
        }
    }
    if (options.file.isEmpty()) {
        err << "usage: vqd-tool firmware flash FILE [--backup OUT.jsah | --no-backup] [--device N|PATH]\n";
        return false;
    }
    return true;
}

// The path of the processor `device` names (a number from 1, or a path), or empty with a message.
QString resolveDevice(const QString& device, QTextStream& err)
{
    // Numbers count from 1 in the order the enumeration lists the processors. With three attached,
    // --device 2 means paths.at(1) and --device 4 is refused. A path must match an entry exactly.
    const std::unique_ptr<Transport> transport = createTransport();
    LinkState state(*transport);
    state.enumerate();
    const QStringList paths = state.paths();
    if (paths.isEmpty()) {
        err << "No device connected\n";
        return QString();
    }
    bool number = false;
    const int n = device.toInt(&number);
    if (number && n > paths.size()) {
        err << "there are " << paths.size() << " processors; --device " << n << " is not one of them\n";
        return QString();
    }
    if (!number && !paths.contains(device)) {
        err << "vqd-tool: no processor at " << device << " (vqd-tool list shows the attached ones)\n";
        return QString();
    }
    return number ? paths.at(n - 1) : device;
}

int flash(const FirmwareFile& firmware, const QString& path, QTextStream& err)
{
    // The image and link here are separate from those the backup used.
    ParameterImage image;
    image.initialise();
    PendingOperations pending;
    const std::unique_ptr<Transport> transport = createTransport();
    LinkController link(image, pending, *transport);
    const LinkTimings timings = LinkSession::timingsFromEnvironment();
    link.setTimings(timings);
    link.state().releaseStaleClaim();
    const QStringList devices = link.listUpgradeDevices();
    // indexOf gives -1 when the path has left the list since resolveDevice, for example when the
    // processor was unplugged during the backup. That makes device 0. Otherwise device is 1-based,
    // and device - 1 is the index.
    const int device = devices.indexOf(path) + 1;
    if (device == 0) {
        err << "vqd-tool: no processor at " << path << " any more\n";
        return exitcode::NoDevice;
    }
    link.loadFirmware(firmware);
    // The step count is read after loadFirmware has taken the file.
    const int total = link.upgradeTotalSteps();
    QEventLoop loop;
    int code = -1;
    // On a terminal, '\r' redraws one progress line. Otherwise each update goes on a line of its
    // own, so logs stay readable.
    const bool terminal = isatty(STDERR_FILENO);
    QObject::connect(&link, &LinkController::upgradeProgress, &loop, [&](int step) {
        // Progress is capped at 100 %, and a total of 0 shows 0 %. Step 37 of 200 gives 18.50 %
        // and 3 filled cells of 20.
        const double percent = total > 0 ? qMin(100.0, step * 100.0 / total) : 0.0;
        const int filled = int(percent / 5);
        err << (terminal ? "\r" : "") << "firmware [" << QString(filled, QLatin1Char('#'))
            << QString(20 - filled, QLatin1Char('.')) << "] " << QString::number(percent, 'f', 2) << "%"
            << (terminal ? "" : "\n") << Qt::flush;
    });
    QObject::connect(&link, &LinkController::upgradeEnded, &loop, [&](bool completed) {
        err << (terminal ? "\n" : "")
            << (completed ? "Firmware update completed\n" : "Firmware update failed\n");
        code = completed ? exitcode::Ok : exitcode::Failed;
        loop.quit();
    });
    // The timer is single-shot and restarted by every upgradeProgress and upgradeText signal. It
    // fires only after quietLimitMs with no sign from the loader.
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(quietLimitMs(timings));
    QObject::connect(&quiet, &QTimer::timeout, &loop, [&] {
        err << (terminal ? "\n" : "") << "the processor's loader stopped answering\nFirmware update failed\n";
        code = exitcode::Failed;
        loop.quit();
    });
    QObject::connect(&link, &LinkController::upgradeProgress, &quiet, qOverload<>(&QTimer::start));
    QObject::connect(&link, &LinkController::upgradeText, &quiet, qOverload<>(&QTimer::start));
    // When the open fails, the loop is never entered. A path the link state will not accept, or a
    // transport refused as busy, gives InUse; anything else gives Failed.
    if (!link.OpenUpdateHex_Usb_Connect(device - 1)) {
        const QString path = devices.at(device - 1);
        if (!link.state().acceptPath(path) || transport->openRefusedBusy()) {
            err << "vqd-tool: the processor " << path << " is in use by another program\n";
            return exitcode::InUse;
        }
        err << "cannot open " << path << '\n';
        return exitcode::Failed;
    }
    err << "upgrading " << devices.at(device - 1) << ": " << total << " steps\n" << Qt::flush;
    // The quiet timer starts only once the connection is open, just before the loop runs.
    quiet.start();
    loop.exec();
    // After a timeout the link may still be connected, so it is closed here before returning.
    if (link.isConnected())
        link.SLOT_USB_UnLink(false);
    return code;
}

// The steps run in this order: parse, read the firmware, resolve the device, back up, flash. A bad
// file or a bad device therefore stops the command before anything is written.
int runFlash(const QStringList& args, QTextStream&, QTextStream& err)
{
    FlashOptions options;
    if (!parseFlash(args, options, err))
        return exitcode::Usage;
    const std::optional<FirmwareFile> firmware = readFirmware(options.file, err);
    if (!firmware)
        return exitcode::Failed;
    // The backup and the upgrade go to the same processor, however many are attached.
    const QString path = resolveDevice(options.device, err);
    if (path.isEmpty())
        return exitcode::NoDevice;
    if (!options.noBackup) {
        // A new firmware may start from its own settings: the tuning is saved first.
        UpgradeBackup backup =
            options.backup.isEmpty() ? UpgradeBackup() : UpgradeBackup::named(options.backup);
        // When the backup file cannot be written, the problem is reported and the pull is skipped
        // as Failed, so the upgrade does not start.
        const QString problem = backup.problem();
        if (!problem.isEmpty())
            refuseFile(err, backup.path(), QStringLiteral("cannot write: ") + problem);
        // Named once the serial number is in the image, and private: see UpgradeBackup.
        const auto writeBackup = [&](PresetDocument& document) { return backup.write(document); };
        const int pulled =
            problem.isEmpty() ? pullWholeMachine(backup.path(), err, path, writeBackup) : exitcode::Failed;
        if (pulled != exitcode::Ok) {
            err << "could not save the processor's tuning first; nothing was written to it. "
                   "To upgrade without a backup (for example a processor left in its loader), "
                   "add --no-backup\n";
            // A script still learns that the processor was missing, held, or stopped answering.
            const bool linkCause =
                pulled == exitcode::NoDevice || pulled == exitcode::InUse || pulled == exitcode::LinkLost;
            // A missing, held or silent processor keeps its own exit code. Any other failure of
            // the pull becomes Failed.
            return linkCause ? pulled : exitcode::Failed;
        }
        err << "saved the processor's tuning to " << QFileInfo(backup.path()).absoluteFilePath() << '\n';
    }
    return flash(*firmware, path, err);
}

// Anything other than "check" or "flash", including no argument at all, gets the usage message.
int runFirmware(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString sub = args.value(0);
    if (sub == QLatin1String("check"))
        return runCheck(args.mid(1), out, err);
    if (sub == QLatin1String("flash"))
        return runFlash(args.mid(1), out, err);
    err << "usage: vqd-tool firmware check FILE | flash FILE [--backup OUT.jsah | --no-backup] [--device "
           "N]\n";
    return exitcode::Usage;
}

const CommandRegistration firmwareReg(
    {"firmware", "check FILE | flash FILE [--backup OUT.jsah | --no-backup] [--device N|PATH]",
     "Check a firmware file (its images, sizes, checks and step count; exit 1 when the loader would refuse "
     "it), or upgrade the processor with it: its tuning is saved to a whole-machine preset file first "
     "(in the documents folder unless --backup names one), and the exit is 0 only once the loader has "
     "taken the last step.",
     &runFirmware});
} // namespace
