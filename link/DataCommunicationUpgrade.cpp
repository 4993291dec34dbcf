// The link cycle of a firmware upgrade: instead of requests from the image,
// the loader's steps, each one report long and answered by one report.
#include "DataCommunication.h"

#include "LinkState.h"
#include "RequestQueue.h"
#include "Transport.h"
#include "UpgradeSequencer.h"

namespace vqd {

namespace {
constexpr int WriteWaitMs = 20;
constexpr unsigned long NothingToSendPauseMs = 50;
constexpr unsigned long RestartPollMs = 10;

QByteArray stepFrame(const UpgradeSequencer::Step& step)
{
    const frame::Header h =
        frame::header(frame::Write, frame::SystemClass, step.id, 0, 0, step.payload.size());
    return frame::build(h, reinterpret_cast<const quint8*>(step.payload.constData()), step.payload.size());
}

// The pattern that makes the processor listen for its loader: 0x43 and 0x11 in turn.
frame::Report startReport()
{
    frame::Report report{};
    for (int i = 1; i < frame::ReportSize; ++i)
        report[size_t(i)] = (i % 2 == 1) ? 0x43 : 0x11;
    return report;
}
} // namespace

void DataCommunication::upgradeCycle()
{
    QElapsedTimer cycle;
    cycle.start();
    Transport& transport = m_state.transport();
    if (m_stop || !m_upgrade || !m_state.isLinkOpen() || !transport.isOpen())
        return;
    if (m_queue.isEmpty())
        for (const UpgradeSequencer::Step& step : m_upgrade->next())
            m_queue.appendUpgradeStep(stepFrame(step), 0, step.id);
    const int step = m_queue.headUpgradeStep();
    if (step < 0) {
        QThread::msleep(NothingToSendPauseMs);
        return;
    }
    m_state.setUpgradeStep(step);
    if (step == UpgradeSequencer::Start) {
        sendStartPattern(cycle);
        m_queue.removeHead();
        return;
    }
    QByteArray head;
    int progress = 0;
    m_queue.head(head, progress);
    const QVector<frame::Report> reports = frame::split(head);
    if (reports.size() != 1 || transport.writeReport(reports.first(), WriteWaitMs) != IoResult::Done) {
        if (step == UpgradeSequencer::Restart) {
            // The processor may already be on its way into the loader.
            m_queue.removeHead();
            waitForRestart();
        } else {
            upgradeFailed(true);
        }
        return;
    }
    if (readUpgradeAnswer(step, cycle) && step == UpgradeSequencer::Restart)
        waitForRestart();
}

void DataCommunication::sendStartPattern(const QElapsedTimer& cycle)
{
    const frame::Report pattern = startReport();
    Transport& transport = m_state.transport();
    // Once: the text does not change while the pattern repeats, and a signal
    // per report would flood the window's event queue on a fast link.
    emit showHexProcess(tr("连接Usb"));
    while (!m_stop && cycle.elapsed() <= m_timings.upgradeStartMs)
        transport.writeReport(pattern, WriteWaitMs);
}

// True when the step may be followed by the next; false when the upgrade failed.
bool DataCommunication::readUpgradeAnswer(int step, const QElapsedTimer& cycle)
{
    if (step == UpgradeSequencer::Erase)
        emit showHexProcess(tr("擦除中..."));
    const int limitSeconds = UpgradeSequencer::answerLimitSeconds(step);
    const qint64 limitMs = qint64(limitSeconds) * m_timings.upgradeSecondMs;
    Transport& transport = m_state.transport();
    frame::Report report;
    for (int wait = 0; wait < limitSeconds && !m_stop; ++wait) {
        const IoResult result = transport.readReport(report, m_timings.upgradeSecondMs);
        if (result == IoResult::Done) {
            // One report, one whole answer, for this step and no other.
            frame::Receiver receiver;
            if (receiver.feed(report) != frame::Receiver::Step::Taken || receiver.header().id != step ||
                receiver.header().kind == frame::NotAccepted) {
                upgradeFailed(false);
                return false;
            }
            emit submitPersent(++m_requestCounter);
            if (step == UpgradeSequencer::Finish) {
                emit submitPersent(m_upgrade->totalSteps());
                emit closeUpDateHex();
            }
            m_queue.removeHead();
            return true;
        }
        if (result == IoResult::LinkLost && step != UpgradeSequencer::Restart) {
            upgradeFailed(true);
            return false;
        }
        if (result == IoResult::LinkLost)
            break; // the processor restarts without an answer
        if (cycle.elapsed() > limitMs && step != UpgradeSequencer::Restart) {
            upgradeFailed(false);
            return false;
        }
    }
    if (m_stop)
        return false;
    if (step == UpgradeSequencer::Restart) {
        m_queue.removeHead();
        return true;
    }
    upgradeFailed(true);
    return false;
}

void DataCommunication::upgradeFailed(bool linkGone)
{
    if (linkGone)
        m_state.setLinkOpen(false);
    linkLost();
}

// The processor restarts into its loader and comes back under the same path;
// the window opens it again, and the cycles go on once the link is open.
void DataCommunication::waitForRestart()
{
    m_state.setLinkOpen(false);
    QElapsedTimer waited;
    waited.start();
    while (!m_stop && waited.elapsed() < m_timings.upgradeRestartMs)
        QThread::msleep(RestartPollMs);
    if (!m_stop)
        emit ReOpenUSB();
}

} // namespace vqd
