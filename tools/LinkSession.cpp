#include "LinkSession.h"

#include "DataCommunication.h"
#include "ExitCodes.h"
#include "TransportFactory.h"

#include <unistd.h>

namespace vqd {

namespace {
// Answers that may be missing in a row before the run is given up, in request
// limits. The link itself drops after one; this catches whatever else could
// leave the run waiting.
constexpr int WatchdogLimits = 3;
constexpr int ProgressBarWidth = 20;
} // namespace

LinkTimings LinkSession::timingsFromEnvironment()
{
    LinkTimings timings;
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("VQD_REQUEST_LIMIT_MS", &ok);
    if (ok && limit > 0) {
        timings.cycleLimitMs = limit;
        timings.readWaitMs = limit;
    }
    // The loader's clock: its answer limits, start pattern and restart wait
    // are all counted in its seconds, which tests shorten together.
    const int second = qEnvironmentVariableIntValue("VQD_UPGRADE_SECOND_MS", &ok);
    if (ok && second > 0) {
        const LinkTimings real;
        timings.upgradeStartMs = real.upgradeStartMs * second / real.upgradeSecondMs;
        timings.upgradeRestartMs = real.upgradeRestartMs * second / real.upgradeSecondMs;
        timings.upgradeSecondMs = second;
    }
    return timings;
}

int LinkSession::reportConnectFailure(const LinkState& state, QTextStream& err)
{
    if (state.connectFailure() == LinkState::ConnectFailure::InUse) {
        err << "vqd-tool: the processor " << state.busyPath() << " is in use by another program\n";
        return exitcode::InUse;
    }
    if (!state.restrictedTo().isEmpty())
        err << "vqd-tool: no processor at " << state.restrictedTo()
            << " (vqd-tool list shows the attached ones)\n";
    else
        err << "No device connected\n";
    return exitcode::NoDevice;
}

LinkSession::LinkSession(QTextStream& err, const QString& device)
    : m_err(err), m_transport(createTransport()), m_link(m_image, m_pending, *m_transport)
{
    m_link.state().restrictTo(device);
    m_image.initialise();
    m_err.setCodec("UTF-8");
    const LinkTimings timings = timingsFromEnvironment();
    m_link.setTimings(timings);
    m_watchdog.setSingleShot(true);
    m_watchdog.setInterval(WatchdogLimits * timings.cycleLimitMs);
    // Dropping the link says what a batch under way was left at, as a loss the link noticed does.
    QObject::connect(&m_watchdog, &QTimer::timeout, &m_loop, [this] { m_link.SLOT_USB_UnLink(false); });
    m_onLost = [this] {
        if (refused()) {
            m_err << "vqd-tool: the processor refused a request; the link was dropped\n";
            return exitcode::Failed;
        }
        m_err << "vqd-tool: the processor stopped answering or was unplugged; the link was lost\n";
        return exitcode::LinkLost;
    };
}

void LinkSession::finish(int code)
{
    endProgressLine();
    m_code = code;
    m_watchdog.stop();
    m_loop.quit();
}

void LinkSession::endProgressLine()
{
    if (m_progressLineOpen)
        m_err << '\n' << Qt::flush;
    m_progressLineOpen = false;
}

void LinkSession::progress(const char* what, int value, int maximum)
{
    if (maximum <= 0 || !isatty(STDERR_FILENO))
        return;
    const int shown = qBound(0, value, maximum);
    const int filled = shown * ProgressBarWidth / maximum;
    m_err << '\r' << what << " [" << QString(filled, QLatin1Char('#'))
          << QString(ProgressBarWidth - filled, QLatin1Char('.')) << "] " << shown << '/' << maximum;
    m_progressLineOpen = true;
    if (shown == maximum)
        endProgressLine();
    m_err << Qt::flush;
}

void LinkSession::answered()
{
    if (m_code < 0)
        m_watchdog.start();
}

void LinkSession::linkLost()
{
    if (m_code >= 0)
        return;
    endProgressLine();
    finish(m_onLost());
}

int LinkSession::run(const std::function<void(DataCommunication*)>& onThread,
                     const std::function<void()>& onConnected)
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
            for (auto signal : {&DataCommunication::showProcessBar, &DataCommunication::readSysDataOver,
                                &DataCommunication::reLampDataOver, &DataCommunication::reDataOver,
                                &DataCommunication::readOutAllData})
                QObject::connect(thread, signal, &m_loop, [this] { answered(); });
            QObject::connect(thread, &DataCommunication::submitPersent, &m_loop, [this](int) { answered(); });
            onThread(thread);
        });
    QObject::connect(&m_link, &LinkController::statusMirrored, &m_loop, [this](bool) { answered(); });
    QObject::connect(&m_link, &LinkController::transferCutOff, &m_loop,
                     [this](const TransferBatch& batch) { m_cut = batch; });
    // Handled once the drop is complete: the cut-off batch is reported after the connection's end.
    QObject::connect(&m_link, &LinkController::connectedChanged, &m_loop, [this](bool connected) {
        if (!connected)
            QTimer::singleShot(0, &m_loop, [this] { linkLost(); });
    });

    // As the tuner does: a claim left by an instance that ended without releasing it goes first.
    m_link.state().releaseStaleClaim();
    m_link.SLOT_AutoConnectUSB();
    if (!m_link.isConnected())
        return reportConnectFailure(m_link.state(), m_err);
    m_watchdog.start();
    m_loop.exec();
    if (m_link.isConnected())
        m_link.SLOT_USB_UnLink(false);
    return m_code;
}

} // namespace vqd
