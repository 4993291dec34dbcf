#include "Command.h"
#include "DataCommunication.h"
#include "ExitCodes.h"
#include "FileRefusal.h"
#include "LinkController.h"
#include "LinkSession.h"
#include "Options.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PresetDocument.h"
#include "PresetFileActions.h"
#include "PresetFileRead.h"
#include "PresetHost.h"
#include "PresetReader.h"
#include "PullWholeMachine.h"

#include <QFile>

// `pull` and `push`: preset files to and from the processor, through the same
// link, flags and batches as the tuner's file menu.
namespace {
using namespace vqd;

int runPull(const QStringList& arguments, QTextStream&, QTextStream& err)
{
    QStringList args = arguments;
    QString device;
    if (!options::takeDevice(args, &device, err))
        return exitcode::Usage;
    if (args.size() != 1) {
        err << "usage: vqd-tool pull [--device PATH] OUT.jsah\n";
        return exitcode::Usage;
    }
    return pullWholeMachine(args[0], err, device);
}
} // namespace

int pullWholeMachine(const QString& file, QTextStream& err, const QString& device,
                     const std::function<bool(PresetDocument&)>& write)
{
    // Reading the whole processor takes a while: a file that cannot be written
    // is refused before it starts.
    const QString problem = write ? QString() : writeProblem(file);
    if (!problem.isEmpty()) {
        refuseFile(err, file, QStringLiteral("cannot write: ") + problem);
        return exitcode::Failed;
    }
    LinkSession session(err, device);
    session.setLinkLostHandler([&] {
        if (session.refused()) {
            err << "vqd-tool: the processor refused a request; nothing was written to " << file << '\n';
            return exitcode::Failed;
        }
        err << "vqd-tool: the processor stopped answering or was unplugged; the link was lost and nothing "
               "was written to "
            << file << '\n';
        return exitcode::LinkLost;
    });
    int maximum = 0;
    return session.run(
        [&](DataCommunication* thread) {
            QObject::connect(thread, &DataCommunication::sendDownPresetFile, thread,
                             [&, thread](bool) { maximum = thread->requestCounter(); });
            QObject::connect(thread, &DataCommunication::submitPersent, thread,
                             [&](int value) { session.progress("pull", value, maximum); });
            QObject::connect(thread, &DataCommunication::readOutAllData, thread, [&] {
                CommandLineSink sink(err);
                PresetDocument document(session.image(), &sink);
                if (write ? write(document) : document.write(file, false)) {
                    session.finish(exitcode::Ok);
                } else {
                    refuseFile(err, file, document.errorString());
                    session.finish(exitcode::Failed);
                }
            });
        },
        [&] { session.pending().readAllSlots = true; });
}

namespace {
int reportLinkLost(const TransferBatch& cut, bool refused, bool batchDone, int total, QTextStream& err)
{
    if (cut.cutOff()) {
        // The batch switches the sound off with its first write and back on
        // with its last: cut off in between, the processor stays muted and half written.
        if (refused)
            err << "vqd-tool: the processor refused write " << cut.written << " of " << cut.total;
        else
            err << "vqd-tool: the link was lost after " << cut.written << " of " << cut.total << " writes";
        err << ": the processor is muted and holds a partial tuning; run the same push again to restore it\n";
        return exitcode::PartialDownload;
    }
    if (batchDone) {
        // The tuning is in and the sound is on, but the program's name that
        // follows the batch was never confirmed: the push is not done.
        err << "vqd-tool: the processor took all " << total << " writes, but "
            << (refused ? "refused" : "the link was lost before it confirmed")
            << " the program's name that follows them; run the same push again\n";
        return exitcode::PartialDownload;
    }
    if (refused) {
        err << "vqd-tool: the processor refused a request before anything was written to it; it is as it was\n";
        return exitcode::Failed;
    }
    err << "vqd-tool: the processor stopped answering or was unplugged before anything was written "
           "to it; it is as it was\n";
    return exitcode::LinkLost;
}

int runPush(const QStringList& arguments, QTextStream&, QTextStream& err)
{
    QStringList args = arguments;
    QString device;
    if (!options::takeDevice(args, &device, err))
        return exitcode::Usage;
    if (args.size() != 1) {
        err << "usage: vqd-tool push [--device PATH] FILE.jssh|FILE.jsah\n";
        return exitcode::Usage;
    }
    const QString file = args[0];
    CommandLineSink sink(err);
    bool single = true;
    // Read once: the file is checked, and later loaded, from these bytes.
    const FileRead bytes = readPresetFile(file);
    {
        // Refuse a file the tuner would refuse before anything reaches the processor.
        ParameterImage scratch;
        scratch.initialise();
        PresetDocument check(scratch);
        check.setEnglish(true);
        if (!check.readAsOpened(file, bytes, &single)) {
            refuseFile(err, file, check.errorString());
            return exitcode::Failed;
        }
    }
    LinkSession session(err, device);
    CommandLineHost host(session.link());
    int maximum = 0;
    bool batchDone = false;
    session.setLinkLostHandler(
        [&] { return reportLinkLost(session.cutOff(), session.refused(), batchDone, maximum, err); });
    PresetFileActions actions(session.image(), session.pending(), host, &sink, nullptr);
    actions.setNameFromFile(false); // the processor gets exactly what the file holds
    actions.document().preload(file, bytes);
    return session.run(
        [&](DataCommunication* thread) {
            QObject::connect(thread, &DataCommunication::sendDownPresetFile, thread,
                             [&, thread](bool download) {
                                 if (download)
                                     maximum = thread->requestCounter();
                             });
            QObject::connect(thread, &DataCommunication::submitPersent, thread, [&](int value) {
                if (maximum == 0)
                    return;
                session.progress("push", value, maximum);
                batchDone = batchDone || value == maximum;
            });
            // The first status reply after the batch: everything before it, the
            // program's new name included, has been acknowledged.
            QObject::connect(&session.link(), &LinkController::temperatureChanged, thread, [&] {
                if (batchDone)
                    session.finish(exitcode::Ok);
            });
        },
        [&] {
            const bool ok = single ? actions.openSinglePreset(file) : actions.openAllPreset(file);
            if (!ok)
                session.finish(exitcode::Failed);
        });
}

const CommandRegistration pullReg({"pull", "[--device PATH] OUT.jsah",
                                   "Read the processor's current program and six preset slots and write them "
                                   "as a whole-machine preset file.",
                                   &runPull});
const CommandRegistration pushReg({"push", "[--device PATH] FILE.jssh|FILE.jsah",
                                   "Load a preset file and send it to the processor, names included, exactly "
                                   "as the file holds it; a progress bar on stderr when that is a terminal.",
                                   &runPush});
} // namespace
