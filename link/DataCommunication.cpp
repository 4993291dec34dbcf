#include "DataCommunication.h"

#include "BufDataProce.h"
#include "ImageLock.h"
#include "LinkState.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "RequestBuilder.h"
#include "RequestQueue.h"
#include "Transport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

namespace vqd {

namespace {
constexpr int WriteWaitMs = 20;
constexpr unsigned long EmptyReportPauseMs = 10;
constexpr unsigned long IdlePauseMs = 5;

// The system record item by item, in the record's order.
constexpr int ConnectSystemIds[] = {sysid::Sources,   sysid::Master,        sysid::RolesLow,
                                    sysid::RolesHigh, sysid::CurrentPreset, sysid::BootSettings,
                                    sysid::DeviceInfo};
} // namespace

DataCommunication::DataCommunication(ParameterImage& image, PendingOperations& pending, LinkState& state,
                                     RequestQueue& queue, QObject* parent)
    : QThread(parent), m_image(image), m_pending(pending), m_state(state), m_queue(queue),
      m_relay(new BufDataProce(image, pending)), m_replies(image)
{
    // The poll waits until the slot has queued what it asked for. Otherwise the
    // next poll, a few milliseconds later, could ask for the next changed record
    // before the slot had queued the first one and raised its follow-ups (the
    // name write after a sound edit), and requests would leave out of order.
    const auto blocking = Qt::BlockingQueuedConnection;
    // A blocking call would hand the slot pointers into the polling thread's
    // stack; the values go through m_asked instead (see handOver()).
    const auto direct = Qt::DirectConnection;
    connect(
        m_relay, &BufDataProce::sendSYSData, m_relay,
        [this](int id) { handOver([this, id] { SendSYSID(id); }); }, direct);
    connect(
        m_relay, &BufDataProce::delPGGroup, m_relay,
        [this](int slot) { handOver([this, slot] { DelPGGroupID(slot); }); }, direct);
    connect(
        m_relay, &BufDataProce::sendMusicData, m_relay,
        [this](int channel, int record) {
            handOver([this, channel, record] { SendMusicDataID(channel, record); });
        },
        direct);
    connect(
        m_relay, &BufDataProce::sendOutputData, m_relay,
        [this](int channel, int record) {
            handOver([this, channel, record] { SendOutDataID(channel, record); });
        },
        direct);
    connect(this, &DataCommunication::relayAsked, this, &DataCommunication::takeRelayRequest, blocking);
    connect(m_relay, &BufDataProce::sendPresetFile, this, &DataCommunication::DownPresetFile, blocking);
    connect(m_relay, &BufDataProce::getAllUserProgrom, this, &DataCommunication::GetAllUserProgroms,
            blocking);
    connect(m_relay, &BufDataProce::setDownMCUPreset, this,
            static_cast<void (DataCommunication::*)()>(&DataCommunication::DownMCUPreset), blocking);
    connect(m_relay, &BufDataProce::setUpMCUPreset, this, &DataCommunication::UpMCUPreset, blocking);

    // markCustom() runs in this object's slots; the new name follows through the name-send flag.
    connect(&m_image, &ParameterImage::nameSendRequested, this, [this] { m_pending.nameSend = true; });
}

DataCommunication::~DataCommunication()
{
    m_stop = true; // also ends a read step that is under way
    requestInterruption();
    quit();
    // A poll may be waiting for this object's slot; dropping the call releases it.
    while (!wait(10))
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    // wait() has ordered the thread's last steps before the members go, but
    // through Qt's own synchronisation, which ThreadSanitizer cannot see; the link
    // mutex, released after every cycle and after linkEnded, shows it the same order.
    const std::lock_guard<std::mutex> lastCycle(m_linkMutex);
    delete m_relay;
}

// Runs on the polling thread, which waits until the slot has run on the GUI thread.
void DataCommunication::handOver(std::function<void()> call)
{
    {
        const std::lock_guard<std::mutex> lock(m_askedLock);
        m_asked = std::move(call);
    }
    emit relayAsked();
}

void DataCommunication::takeRelayRequest()
{
    std::function<void()> call;
    {
        const std::lock_guard<std::mutex> lock(m_askedLock);
        call.swap(m_asked);
    }
    if (call)
        call();
}

void DataCommunication::queueRead(int cls, int id, int dataId, int group, int progress)
{
    m_queue.append(request::read(cls, id, dataId, group), progress);
}

void DataCommunication::queueWrite(int cls, int id, int dataId, int group, bool wholeBlock, int progress)
{
    m_queue.append(request::write(m_image, cls, id, dataId, group, wholeBlock), progress);
}

void DataCommunication::stop()
{
    m_queue.clear();
    m_stop = true;
    requestInterruption();
    quit();
}

void DataCommunication::run()
{
    while (!isInterruptionRequested()) {
        if (m_state.isConnected() && !m_stop && !m_failed) {
            const std::lock_guard<std::mutex> cycle(m_linkMutex);
            if (m_state.upgradeMode()) {
                upgradeCycle();
            } else {
                linkCycle();
            }
        } else {
            QThread::msleep(IdlePauseMs);
        }
        // Lets a thread that waits for the link mutex in between cycles.
        m_linkMutex.lock();
        m_linkMutex.unlock();
    }
    const std::lock_guard<std::mutex> last(m_linkMutex);
    emit linkEnded();
}

void DataCommunication::linkCycle()
{
    QElapsedTimer clock;
    clock.start();
    int progress = 0;
    if (m_state.isLinkOpen() && writeHead(progress))
        readReply(clock.elapsed(), progress);
    QThread::msleep(static_cast<unsigned long>(m_timings.cyclePauseMs));
}

// True when a frame went out and a reply is to be read.
bool DataCommunication::writeHead(int& progress)
{
    // Once stopped, the queue and the transport may already serve the next connection's thread.
    if (m_stop)
        return false;
    QByteArray head;
    if (!m_queue.head(head, progress)) {
        m_relay->poll();
        return false;
    }
    m_relay->loadFrame(head);
    Transport& transport = m_state.transport();
    frame::Report report;
    while (m_relay->nextReport(report)) {
        if (m_stop || transport.writeReport(report, WriteWaitMs) != IoResult::Done || !m_state.isLinkOpen()) {
            linkLost();
            return false;
        }
    }
    if (progress > 0 && m_batchEnd > 0 && progress > m_batchWritten)
        m_batchWritten = progress;
    return true;
}

void DataCommunication::readReply(qint64 cycleStartMs, int progress)
{
    QElapsedTimer clock;
    clock.start();
    Transport& transport = m_state.transport();
    frame::Report report;
    for (;;) {
        if (m_stop)
            return;
        if (transport.readReport(report, m_timings.readWaitMs) != IoResult::Done) {
            linkLost();
            return;
        }
        if (std::all_of(report.begin(), report.end(), [](quint8 b) { return b == 0; }))
            QThread::msleep(EmptyReportPauseMs);
        if (m_receiver.feed(report) == frame::Receiver::Step::Taken && takeFrame(progress))
            return;
        if (cycleStartMs + clock.elapsed() > m_timings.cycleLimitMs) {
            linkLost();
            return;
        }
    }
}

// Handles a frame that passed its checks; true when the read step is over.
bool DataCommunication::takeFrame(int progress)
{
    if (m_stop)
        return true;
    const frame::Header& header = m_receiver.header();
    if (header.kind == frame::NotAccepted) {
        // Not an answer: keep waiting for one until the cycle's time runs out.
        // Nor is it progress: a refused write is not in the processor, and
        // counting it would report a batch as complete while its closing
        // master-on never took effect.
        m_headRefused = true;
        return false;
    }
    m_headRefused = false;
    // Progress counts the requests the processor has taken: a frame that
    // leaves the request at the head, to be sent again, is not one.
    const auto taken = [this, progress] {
        if (progress <= 0)
            return;
        if (progress == m_batchEnd)
            m_batchEnd = 0; // the last write is in: nothing is left half-written
        emit submitPersent(progress);
    };
    switch (header.kind) {
    case frame::Acknowledge:
        taken();
        m_queue.removeHead();
        return true;
    case frame::DataReply: {
        if (header.cls != frame::SystemClass && header.cls != frame::OutputClass &&
            header.cls != frame::MusicClass)
            return true; // left at the head: sent again next cycle
        taken();
        const ReplyHandler::Event event = m_replies.handle(header, m_receiver.payload());
        m_queue.removeHead();
        dispatch(event);
        return true;
    }
    default:
        return true;
    }
}

void DataCommunication::dispatch(ReplyHandler::Event event)
{
    switch (event) {
    case ReplyHandler::Event::None:
        break;
    case ReplyHandler::Event::SystemRead:
        emit readSysDataOver();
        break;
    case ReplyHandler::Event::StatusRead:
        emit reLampDataOver();
        break;
    case ReplyHandler::Event::Group0Read:
        emit reDataOver();
        if (m_factoryResetReads.exchange(false))
            emit factoryResetRead();
        break;
    case ReplyHandler::Event::AllSlotsRead:
        emit readOutAllData();
        break;
    case ReplyHandler::Event::VersionAccepted:
        m_state.setVersionText(m_replies.version());
        queueConnectReads();
        emit showProcessBar();
        break;
    case ReplyHandler::Event::VersionRejected:
        m_state.setVersionText(QString());
        linkLost();
        break;
    }
}

void DataCommunication::queueConnectReads()
{
    m_requestCounter = 0;
    for (int id : ConnectSystemIds)
        queueRead(frame::SystemClass, id, 0, 0, nextProgress());
    for (int group = 0; group < layout::GroupCount; ++group)
        queueRead(frame::SystemClass, sysid::GroupName, 0, group, nextProgress());
    for (int channel = 0; channel < layout::OutputCount; ++channel)
        queueRead(frame::OutputClass, channel, frame::WholeBlock, 0, nextProgress());
}

void DataCommunication::linkLost()
{
    if (m_stop || m_failed.exchange(true))
        return;
    emit USB_Closed();
}

void DataCommunication::markCustomIfModified()
{
    if (!m_pending.programModified.exchange(false))
        return;
    const ImageLock lock(m_image);
    m_image.markCustom();
}

// A request asked for by a poll just before the link was dropped must not land
// in the queue of the next connection: the slots do nothing once stopped.
void DataCommunication::SendSYSID(int mID)
{
    if (m_stop)
        return;
    if (mID == sysid::Status) {
        queueRead(frame::SystemClass, sysid::Status, 0, 0);
        return;
    }
    queueWrite(frame::SystemClass, mID, 0, 0, false);
    if (mID == sysid::FactoryReset) {
        // The processor has thrown its settings away: read them again, as on
        // connecting, so that the window shows what it now holds.
        m_factoryResetReads = true;
        queueConnectReads();
        emit showProcessBar();
    }
}

void DataCommunication::SendOutDataID(int nChannelID, int nDataID)
{
    if (m_stop)
        return;
    queueWrite(frame::OutputClass, nChannelID, nDataID, 0, false);
    markCustomIfModified();
}

void DataCommunication::SendMusicDataID(int nChannelID, int nDataID)
{
    if (m_stop)
        return;
    queueWrite(frame::MusicClass, nChannelID, nDataID, 0, false);
    markCustomIfModified();
}

} // namespace vqd
