#pragma once

#include "ClockTimer.h"
#include "KeptTuning.h"
#include "LinkState.h"
#include "LinkTimings.h"
#include "LinkView.h"
#include "RequestQueue.h"
#include "UpgradeSequencer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>

namespace vqd {

class DataCommunication;
class ParameterImage;
class Transport;
struct PendingOperations;

// What the main window does with the link, without the window: connecting
// (silently at start-up, from the link button, on device arrival), starting
// the communication thread, dropping the link on loss, removal or request, and
// mirroring each status reply into the image. The window shows only what this
// reports through its signals.
class LinkController : public QObject
{
    Q_OBJECT
public:
    enum class MessageKind
    {
        Information,
        Warning
    };
    Q_ENUM(MessageKind)

    LinkController(ParameterImage& image, PendingOperations& pending, Transport& transport,
                   QObject* parent = nullptr);
    ~LinkController() override;

    LinkState& state() { return m_state; }
    // The read-only view that pages are given.
    const LinkView& view() const { return m_view; }
    RequestQueue& queue() { return m_queue; }
    // The running communication thread, or null while not connected.
    DataCommunication* thread() const;
    bool isConnected() const { return m_state.isConnected(); }
    // The last drop came after the processor refused a request (and answered
    // nothing else for it), not after a silence or an unplug.
    bool lastDropRefused() const { return m_dropRefused; }

    // Keeps a status reply that predates an edit from undoing it.
    void holdOffMirroring(int ms);
    // The progress overlay ends the hold when a transfer reaches its last step.
    void clearMirroringHoldOff();
    bool mirroringHeldOff() const { return m_holdOff; }
    // Tests run the hold-off on a hand-moved clock and shorten the link's limits.
    void setClock(Clock& clock) { m_holdOffTimer.setClock(clock); }
    void setTimings(const LinkTimings& timings) { m_timings = timings; }

    static constexpr int MessageMs = 2200;

    // Firmware upgrade. The link is dropped without a message and the
    // attached processors listed; the upgrade dialog picks one by its index.
    QStringList listUpgradeDevices();
    QStringList upgradeDevices() const { return m_upgradeDevices; }
    // Takes the steps of `file`; the checks of an earlier file stay where this one has no such image.
    void loadFirmware(const FirmwareFile& file);
    int upgradeTotalSteps() const { return m_upgrade.totalSteps(); }
    // Opens device `index` of the list in upgrade mode and starts the steps;
    // false when another instance holds it or it does not open.
    bool OpenUpdateHex_Usb_Connect(int index);

    // The tool's tuning kept across the last connect, when the processor's differs from it.
    const KeptTuning& keptTuning() const { return m_kept; }
    // The user's choice after keptTuningOffered(): send the tool's tuning
    // (one batch with progress) or keep what the processor holds.
    void sendKeptTuning();
    void keepProcessorTuning();

    // How long status replies are kept from overwriting a tuning being sent back.
    static constexpr int ResendHoldOffMs = 6000;

public slots:
    void SLOT_AutoConnectUSB();
    void SLOT_LinkUSB_Func(bool mFlag);
    void SLOT_USB_UnLink(bool mShowDlg);
    void SLOT_USB_UnLink();
    void onDeviceArrived(const QString& path);
    void onDeviceRemoved(const QString& path);
    // The processor is back from its restart into the loader: open it again.
    void SLOT_UpData_ReOpenUSB();
    // The finish step was acknowledged.
    void SLOT_Close_UpdateHex_Func();

signals:
    // A message for the message box (translated source text, closes after MessageMs).
    void message(const QString& text, vqd::LinkController::MessageKind kind);
    void connectedChanged(bool connected);
    // Emitted before the thread starts, for callers that drive the thread itself (vqd-tool).
    void threadCreated(vqd::DataCommunication* thread);
    // A status reply was mirrored; `changed` when a system value was rewritten.
    void statusMirrored(bool changed);
    void temperatureChanged(int level);

    // The communication thread's signals, forwarded from whichever thread is
    // running, so that the window and the pages connect once.
    void allDataRead();
    void systemRead();
    // Every slot has been read for a whole-machine file.
    void allSlotsRead();
    void presetNameChanged();
    void transferStarted();
    void transferProgress(int acknowledged);
    // A preset file's batch was queued; `download` when it rewrote the processor.
    void presetFileSent(bool download);
    // The processor's settings were read again after a factory reset.
    void factoryResetDone();
    // The link was lost while a batch was writing to the processor.
    void transferCutOff(const vqd::TransferBatch& batch);
    // After the connect-time reads: the tool held a tuning of its own that
    // differs from the processor's (see keptTuning()); the user chooses.
    void keptTuningOffered();

    // Firmware upgrade: the loader's acknowledged steps, a line of text
    // instead of the percentage, and the end (true when the finish step was acknowledged).
    void upgradeProgress(int acknowledged);
    void upgradeText(const QString& text);
    void upgradeEnded(bool completed);

private:
    bool connectDevice(bool showFailure);
    void startLink();
    DataCommunication* startThread(bool upgrade);
    void mirrorStatus();

    ParameterImage& m_image;
    PendingOperations& m_pending;
    LinkState m_state;
    LinkView m_view{m_state};
    RequestQueue m_queue;
    QPointer<DataCommunication> m_thread;
    // Threads of earlier connections end by themselves, but may still be in
    // their last cycle (using the image and the queue) when the controller goes.
    QVector<QPointer<DataCommunication>> m_endingThreads;
    ClockTimer m_holdOffTimer;
    LinkTimings m_timings;
    bool m_holdOff = false;
    UpgradeSequencer m_upgrade;
    KeptTuning m_kept;
    // The next connect-time reads settle the kept tuning.
    bool m_settleKept = false;
    bool m_dropRefused = false;
    QStringList m_upgradeDevices;
};

} // namespace vqd
