#include "Command.h"
#include "DataCommunication.h"
#include "LinkController.h"
#include "LinkSession.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PresetDocument.h"
#include "PresetFileActions.h"
#include "PresetHost.h"
#include "PresetReader.h"
#include "PullWholeMachine.h"

#include <QFile>

// `pull` and `push`: preset files to and from the processor, through the same
// link, flags and batches as the tuner's file menu.
namespace {
using namespace vqd;

int runPull(const QStringList& args, QTextStream&, QTextStream& err)
{
    if (args.size() != 1) {
        err << "usage: vqd-tool pull OUT.jsah\n";
        return 2;
    }
    return pullWholeMachine(args[0], err);
}
} // namespace

int pullWholeMachine(const QString& file, QTextStream& err)
{
    LinkSession session(err);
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
                if (document.write(file, false)) {
                    session.finish(0);
                } else {
                    err << "Save All Presets Error\n";
                    session.finish(1);
                }
            });
        },
        [&] { session.pending().readAllSlots = true; });
}

namespace {
int runPush(const QStringList& args, QTextStream&, QTextStream& err)
{
    if (args.size() != 1) {
        err << "usage: vqd-tool push FILE.jssh|FILE.jsah\n";
        return 2;
    }
    const QString file = args[0];
    CommandLineSink sink(err);
    bool single = true;
    {
        // Refuse a file the tuner would refuse before anything reaches the processor.
        ParameterImage scratch;
        scratch.initialise();
        PresetDocument check(scratch, &sink);
        check.setEnglish(true);
        if (!check.readAsOpened(file, &single)) {
            if (!QFile::exists(file))
                err << "cannot open " << file << '\n';
            return 1;
        }
    }
    LinkSession session(err);
    CommandLineHost host(session.link());
    PresetFileActions actions(session.image(), session.pending(), host, &sink, nullptr);
    actions.setNameFromFile(false); // the processor gets exactly what the file holds
    int maximum = 0;
    bool batchDone = false;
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
                    session.finish(0);
            });
        },
        [&] {
            const bool ok = single ? actions.openSinglePreset(file) : actions.openAllPreset(file);
            if (!ok)
                session.finish(1);
        });
}

const CommandRegistration pullReg({"pull", "OUT.jsah",
                                   "Read the processor's current program and six preset slots and write them "
                                   "as a whole-machine preset file.",
                                   &runPull});
const CommandRegistration pushReg({"push", "FILE.jssh|FILE.jsah",
                                   "Load a preset file and send it to the processor, names included, exactly "
                                   "as the file holds it; progress on stderr.",
                                   &runPush});
} // namespace
