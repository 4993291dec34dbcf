#include "Command.h"
#include "DataCommunication.h"
#include "LinkController.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PresetDocument.h"
#include "PresetFileActions.h"
#include "PresetHost.h"
#include "PresetReader.h"
#include "PullWholeMachine.h"
#include "Transport.h"
#include "TransportFactory.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <unistd.h>

#include <functional>
#include <memory>

// `pull` and `push`: preset files to and from the processor, through the same
// link, flags and batches as the tuner's file menu.
namespace {
using namespace vqd;

// 72 slot reads or 98 writes at the link's pace take a few seconds; a
// processor that stops answering drops the link after 5 s of its own.
constexpr int GiveUpMs = 120000;

class CommandLineSink : public PresetMessageSink
{
public:
    explicit CommandLineSink(QTextStream& err) : m_err(err) {}
    void showPresetMessage(const PresetNotice& notice) override { m_err << notice.text << '\n'; }

private:
    QTextStream& m_err;
};

// The window's part of loading a file, for a process without pages.
class CommandLineHost : public PresetHost
{
public:
    explicit CommandLineHost(LinkController& link) : m_link(link) {}
    bool isConnected() const override { return m_link.isConnected(); }
    bool englishInterface() const override { return true; }
    void holdOffMirroring(int ms) override { m_link.holdOffMirroring(ms); }
    void resetEqPage() override {}
    void refreshPages(bool) override {}

private:
    LinkController& m_link;
};

// Connects as the tuner does and runs `work` once the connect-time reads are
// in; `work` quits the loop through `finish` with the exit code.
class Session
{
public:
    explicit Session(QTextStream& err)
        : m_err(err), m_transport(createTransport()), m_link(m_image, m_pending, *m_transport)
    {
        m_image.initialise();
        m_err.setCodec("UTF-8");
    }

    ParameterImage& image() { return m_image; }
    PendingOperations& pending() { return m_pending; }
    LinkController& link() { return m_link; }

    void finish(int code)
    {
        m_code = code;
        m_loop.quit();
    }

    // One line per step for scripts; on a terminal the count is rewritten in place.
    void progress(const char* what, int value, int maximum)
    {
        if (maximum <= 0)
            return;
        const bool terminal = isatty(STDERR_FILENO);
        const bool last = value >= maximum;
        m_err << (terminal ? "\r" : "") << what << ": " << value << '/' << maximum
              << (terminal && !last ? "" : "\n") << Qt::flush;
    }

    // Runs until `finish`, a lost link or the give-up time.
    int run(const std::function<void(DataCommunication*)>& onThread, const std::function<void()>& onConnected)
    {
        bool read = false;
        QObject::connect(
            &m_link, &LinkController::threadCreated, &m_loop, [&, onThread](DataCommunication* thread) {
                QObject::connect(thread, &DataCommunication::reDataOver, &m_loop, [&, onConnected] {
                    if (!read) {
                        read = true;
                        onConnected();
                    }
                });
                onThread(thread);
            });
        QObject::connect(&m_link, &LinkController::connectedChanged, &m_loop, [this](bool connected) {
            if (!connected && m_code < 0) {
                m_err << "USB disconnected!\n";
                finish(1);
            }
        });
        QTimer::singleShot(GiveUpMs, &m_loop, [this] {
            m_err << "the processor did not finish in time\n";
            finish(1);
        });

        // As the tuner does: a claim left by an instance that ended without releasing it goes first.
        m_link.state().releaseClaim();
        m_link.SLOT_AutoConnectUSB();
        if (!m_link.isConnected()) {
            m_err << "No device connected\n";
            return 1;
        }
        m_loop.exec();
        if (m_link.isConnected())
            m_link.SLOT_USB_UnLink(false);
        return m_code;
    }

private:
    QTextStream& m_err;
    ParameterImage m_image;
    PendingOperations m_pending;
    std::unique_ptr<Transport> m_transport;
    LinkController m_link;
    QEventLoop m_loop;
    int m_code = -1;
};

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
    Session session(err);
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
    Session session(err);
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
