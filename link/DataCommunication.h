#pragma once

#include "FrameCodec.h"
#include "LinkTimings.h"
#include "ReplyHandler.h"
#include "TransferBatch.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>

namespace vqd {

class BufDataProce;
class UpgradeSequencer;
class LinkState;
class ParameterImage;
class RequestQueue;
struct PendingOperations;

// The communication thread. It repeats one link cycle at a time: write the
// request at the head of the queue, then read reports until one reply frame is
// taken, with 5 s for the whole cycle. With the queue empty it polls the relay
// instead, which asks for the next changed record or a status read.
//
// The object lives on the GUI thread: its slots build requests and queue them
// there, and the relay's signals reach them queued through the GUI event loop.
// Everything in run() happens on the thread itself.
class DataCommunication : public QThread
{
    Q_OBJECT
public:
    DataCommunication(ParameterImage& image, PendingOperations& pending, LinkState& state,
                      RequestQueue& queue, QObject* parent = nullptr);
    ~DataCommunication() override;

    BufDataProce* relay() const { return m_relay; }
    // The last progress value handed out; the progress overlay's maximum after a batch.
    int requestCounter() const { return m_requestCounter; }

    // Request builders: each builds a frame from the image and appends it with its progress value.
    void queueRead(int cls, int id, int dataId, int group, int progress = 0);
    void queueWrite(int cls, int id, int dataId, int group, bool wholeBlock, int progress = 0);

    // Before start(): the thread reads them without a lock.
    void setTimings(const LinkTimings& timings) { m_timings = timings; }
    // Before start(), for a link in upgrade mode: the steps of the firmware
    // file. Only this thread uses it while it runs.
    void setUpgrade(UpgradeSequencer* sequencer) { m_upgrade = sequencer; }

    // The writing batch in progress (none once its last write was answered);
    // read after the link was lost, it tells what the processor was left holding.
    TransferBatch transferBatch() const;
    // The processor refused the request the link stopped at: the last frame
    // it sent for it said "not accepted" rather than nothing at all.
    bool headRefused() const { return m_headRefused; }

    // Empties the queue, sets the stop flag and asks the thread to end. Does not wait.
    void stop();
    bool isStopped() const { return m_stop; }

signals:
    void USB_Closed();
    void showProcessBar();
    void submitPersent(int value);
    void readSysDataOver();
    void readOutDataOver();
    void readOutAllData();
    void reLampDataOver();
    void reDataOver();
    void sendDownPresetFile(bool download);
    void showHexProcess(const QString& text);
    void ReOpenUSB();
    void closeUpDateHex();
    void updateEffName();
    // The processor's settings have been read again after a factory reset.
    void factoryResetRead();
    // A relay request with values waits in m_asked; the GUI thread takes it.
    void relayAsked();
    // The last link cycle is over. Unlike QThread::finished it is sent from run(),
    // under the link mutex, so what Qt does on this thread to queue it is ordered
    // before the destructor (see there).
    void linkEnded();

public slots:
    void SendSYSID(int mID);
    void SendOutDataID(int nChannelID, int nDataID);
    void SendMusicDataID(int nChannelID, int nDataID);
    // Slot batches.
    void DownPresetFile();
    void GetAllUserProgroms();
    void DownMCUPreset(bool nFlag);
    void DownMCUPreset();
    void UpMCUPreset();
    void DelPGGroupID(int mPGID);

protected:
    void run() override;

private:
    void linkCycle();
    void upgradeCycle();
    void sendStartPattern(const QElapsedTimer& cycle);
    bool readUpgradeAnswer(int step, const QElapsedTimer& cycle);
    void upgradeFailed(bool linkGone);
    void waitForRestart();
    bool writeHead(int& progress);
    void readReply(qint64 cycleStartMs, int progress);
    bool takeFrame(int progress);
    void dispatch(ReplyHandler::Event event);
    void queueConnectReads();
    void linkLost();
    void queueMasterOn(bool on);
    void beginBatch(TransferBatch::Kind kind, int slot, bool muted);
    void markCustomIfModified();
    void handOver(std::function<void()> call);
    void takeRelayRequest();
    int nextProgress() { return ++m_requestCounter; }

    ParameterImage& m_image;
    PendingOperations& m_pending;
    LinkState& m_state;
    RequestQueue& m_queue;
    BufDataProce* m_relay;
    ReplyHandler m_replies;
    frame::Receiver m_receiver;
    LinkTimings m_timings;
    UpgradeSequencer* m_upgrade = nullptr;

    std::atomic<int> m_requestCounter{0};
    // The writing batch: set on the GUI thread when it is queued, advanced by
    // this thread as its requests go out and are answered.
    std::atomic<TransferBatch::Kind> m_batchKind{TransferBatch::Kind::None};
    std::atomic<int> m_batchSlot{0};
    std::atomic<bool> m_batchMuted{false};
    std::atomic<int> m_batchEnd{0};
    std::atomic<int> m_batchWritten{0};
    std::atomic<bool> m_factoryResetReads{false};
    std::atomic<bool> m_headRefused{false};
    std::atomic<bool> m_stop{false};
    // Set once the link has been reported lost: no more I/O until the window drops the link.
    std::atomic<bool> m_failed{false};
    // Standard mutexes: ThreadSanitizer sees the ordering they give, which it
    // cannot for Qt's own synchronisation.
    std::mutex m_linkMutex;
    std::mutex m_askedLock;
    std::function<void()> m_asked;
};

} // namespace vqd
