#include "LinkController.h"

#include "ImageLock.h"

#include "DataCommunication.h"
#include "FrameCodec.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "Transport.h"

#include <algorithm>

namespace vqd {

namespace {
// The processor restarts into its loader during these upgrade steps and drops
// off the bus on purpose.
constexpr int UpgradeRestartStep = 54;
constexpr int UpgradeStartStep = 255;
} // namespace

LinkController::LinkController(ParameterImage& image, PendingOperations& pending, Transport& transport,
                               QObject* parent)
    : QObject(parent), m_image(image), m_pending(pending), m_state(transport), m_kept(image)
{
    qRegisterMetaType<MessageKind>();
    m_holdOffTimer.setSingleShot(true);
    connect(&m_holdOffTimer, &ClockTimer::timeout, this, [this] { m_holdOff = false; });
    connect(&transport, &Transport::arrived, this, &LinkController::onDeviceArrived);
    connect(&transport, &Transport::removed, this, &LinkController::onDeviceRemoved);

    connect(this, &LinkController::connectedChanged, &m_view, &LinkView::connectedChanged);
    connect(this, &LinkController::allDataRead, &m_view, &LinkView::allDataRead);
    connect(this, &LinkController::statusMirrored, &m_view, &LinkView::statusMirrored);
    connect(this, &LinkController::temperatureChanged, &m_view, &LinkView::temperatureChanged);
    connect(this, &LinkController::transferStarted, &m_view, &LinkView::transferStarted);
    connect(this, &LinkController::transferProgress, &m_view, &LinkView::transferProgress);
}

LinkController::~LinkController()
{
    m_endingThreads.append(m_thread);
    for (const QPointer<DataCommunication>& thread : m_endingThreads)
        if (thread)
            thread->stop();
    m_state.close();
    for (const QPointer<DataCommunication>& thread : m_endingThreads)
        delete thread.data(); // waits for the thread body to end
}

DataCommunication* LinkController::thread() const
{
    return m_thread;
}

void LinkController::SLOT_AutoConnectUSB()
{
    connectDevice(false);
}

void LinkController::SLOT_LinkUSB_Func(bool mFlag)
{
    if (mFlag)
        connectDevice(true);
    else
        SLOT_USB_UnLink(true);
}

void LinkController::SLOT_USB_UnLink()
{
    SLOT_USB_UnLink(true);
}

void LinkController::SLOT_USB_UnLink(bool mShowDlg)
{
    if (!m_state.isConnected())
        return;
    const bool upgrading = m_state.upgradeMode();
    TransferBatch cut;
    if (m_thread && !upgrading)
        cut = m_thread->transferBatch();
    m_dropRefused = m_thread && !upgrading && m_thread->headRefused();
    if (m_thread && m_thread->isRunning())
        m_thread->stop();
    if (upgrading) {
        m_state.setUpgradeMode(false);
        m_state.setUpgradeRunning(false);
    }
    // Closing makes a report read that is still waiting return at once, so the
    // thread ends without the GUI thread waiting for it.
    m_state.close();
    m_settleKept = false;
    if (!upgrading)
        m_kept.linkDropped(cut);
    emit connectedChanged(false);
    if (upgrading) {
        emit message(tr("固件更新失败"), MessageKind::Warning);
        emit upgradeEnded(false);
    }
    if (cut.cutOff()) {
        emit transferCutOff(cut);
        // Said even when the caller asked for no message: the processor is not as the user left it.
        emit message(cut.muted
                         ? tr("USB连接已断开！处理器已静音，只写入了部分调音数据。重新连接后可以再次发送。")
                         : tr("USB连接已断开！预设只写入了一部分。重新连接后可以再次保存。"),
                     MessageKind::Warning);
    } else if (m_dropRefused) {
        // Not a cable problem: the user should not go looking for one.
        emit message(tr("处理器拒绝了请求，USB连接已断开"), MessageKind::Warning);
    } else if (!upgrading && mShowDlg) {
        emit message(tr("USB连接已断开"), MessageKind::Warning);
    }
}

void LinkController::onDeviceArrived(const QString& path)
{
    Q_UNUSED(path)
    if (!m_state.isConnected() && !m_state.upgradeRunning())
        connectDevice(true);
}

void LinkController::onDeviceRemoved(const QString& path)
{
    if (path.compare(m_state.currentPath(), Qt::CaseInsensitive) != 0 || !m_state.isLinkOpen() ||
        !m_state.isConnected())
        return;
    if (m_state.upgradeMode() && m_state.upgradeStep() == UpgradeRestartStep) {
        m_state.setLinkOpen(false);
        return;
    }
    if (m_state.upgradeMode() && m_state.upgradeStep() == UpgradeStartStep)
        return;
    SLOT_USB_UnLink(true);
    m_state.setUpgradeMode(false);
    m_state.setCurrentPath(QString());
}

bool LinkController::connectDevice(bool showFailure)
{
    if (m_state.isConnected())
        return true;
    if (!m_state.connect()) {
        if (showFailure)
            emit message(tr("未连接设备"), MessageKind::Warning);
        return false;
    }
    startLink();
    return true;
}

void LinkController::startLink()
{
    // Before startThread() clears the flags and the connect-time reads replace the working copy.
    m_kept.linkStarting();
    m_settleKept = true;
    DataCommunication* thread = startThread(false);
    // The version read goes out first, before change detection can run against
    // a shadow copy that does not yet hold the processor's values.
    thread->queueRead(frame::SystemClass, sysid::Version, 0, 0);
    thread->start(QThread::InheritPriority);
}

DataCommunication* LinkController::startThread(bool upgrade)
{
    // A transfer asked for on an earlier connection (one that dropped before its
    // relay took it) must not reach the processor now: the connect-time reads
    // replace the image it was prepared from.
    m_pending.clear();
    m_state.setConnected(true);
    emit connectedChanged(true);

    auto* thread = new DataCommunication(m_image, m_pending, m_state, m_queue);
    thread->setTimings(m_timings);
    m_endingThreads.erase(std::remove_if(m_endingThreads.begin(), m_endingThreads.end(),
                                         [](const QPointer<DataCommunication>& t) { return t.isNull(); }),
                          m_endingThreads.end());
    if (m_thread)
        m_endingThreads.append(m_thread);
    m_thread = thread;
    // A loss reported by the thread of an earlier connection, arriving late, leaves this one alone.
    connect(thread, &DataCommunication::USB_Closed, this, [this, thread] {
        if (m_thread == thread)
            SLOT_USB_UnLink();
    });
    connect(thread, &DataCommunication::reLampDataOver, this, &LinkController::mirrorStatus);
    connect(thread, &DataCommunication::linkEnded, thread, &QObject::deleteLater);
    connect(thread, &DataCommunication::reDataOver, this, [this] {
        emit allDataRead();
        if (m_settleKept) {
            m_settleKept = false;
            if (m_kept.processorRead() != KeptTuning::Reason::None)
                emit keptTuningOffered();
        }
    });
    connect(thread, &DataCommunication::factoryResetRead, this, &LinkController::factoryResetDone);
    connect(thread, &DataCommunication::readSysDataOver, this, &LinkController::systemRead);
    connect(thread, &DataCommunication::readOutAllData, this, &LinkController::allSlotsRead);
    connect(thread, &DataCommunication::updateEffName, this, &LinkController::presetNameChanged);
    // Progress goes through the event loop even when the GUI thread raised it,
    // so the overlay starts after the slot that queued the batch has returned.
    connect(thread, &DataCommunication::showProcessBar, this, &LinkController::transferStarted,
            Qt::QueuedConnection);
    // An upgrade counts its steps in its own dialog, not in the transfer overlay.
    connect(thread, &DataCommunication::submitPersent, this,
            upgrade ? &LinkController::upgradeProgress : &LinkController::transferProgress,
            Qt::QueuedConnection);
    connect(thread, &DataCommunication::sendDownPresetFile, this, &LinkController::presetFileSent,
            Qt::QueuedConnection);
    // The upgrade's signals come from the thread's own cycles.
    connect(thread, &DataCommunication::showHexProcess, this, &LinkController::upgradeText);
    connect(thread, &DataCommunication::ReOpenUSB, this, [this, thread] {
        if (m_thread == thread)
            SLOT_UpData_ReOpenUSB();
    });
    connect(thread, &DataCommunication::closeUpDateHex, this, [this, thread] {
        if (m_thread == thread)
            SLOT_Close_UpdateHex_Func();
    });
    emit threadCreated(thread);
    m_queue.clear();
    return thread;
}

QStringList LinkController::listUpgradeDevices()
{
    SLOT_USB_UnLink(false);
    m_state.enumerate();
    m_upgradeDevices = m_state.paths();
    return m_upgradeDevices;
}

void LinkController::loadFirmware(const FirmwareFile& file)
{
    m_upgrade.load(file);
}

bool LinkController::OpenUpdateHex_Usb_Connect(int index)
{
    if (index < 0 || index >= m_upgradeDevices.size() || m_state.isConnected())
        return false;
    const QString path = m_upgradeDevices.at(index);
    if (!m_state.acceptPath(path))
        return false;
    m_state.setCurrentPath(path);
    if (!m_state.openCurrentPath())
        return false;
    m_state.setUpgradeMode(true);
    m_state.setUpgradeRunning(true);
    m_state.setUpgradeStep(0);
    DataCommunication* thread = startThread(true);
    thread->setUpgrade(&m_upgrade);
    thread->start(QThread::InheritPriority);
    return true;
}

void LinkController::SLOT_UpData_ReOpenUSB()
{
    if (!m_state.upgradeMode() || !m_state.isConnected())
        return;
    Transport& transport = m_state.transport();
    transport.close();
    if (!transport.open(m_state.currentPath())) {
        SLOT_USB_UnLink(true);
        return;
    }
    transport.purge();
    m_state.setLinkOpen(true);
}

void LinkController::SLOT_Close_UpdateHex_Func()
{
    if (!m_state.upgradeMode())
        return;
    m_state.setUpgradeMode(false);
    m_state.setUpgradeRunning(false);
    SLOT_USB_UnLink(false);
    emit message(tr("固件更新完成"), MessageKind::Information);
    emit upgradeEnded(true);
}

void LinkController::sendKeptTuning()
{
    if (!m_kept.isOffered() || !isConnected())
        return;
    holdOffMirroring(ResendHoldOffMs);
    int slot = m_state.selectedSlot();
    m_kept.send(m_pending, slot);
    m_state.setSelectedSlot(slot);
}

void LinkController::keepProcessorTuning()
{
    if (m_kept.isOffered())
        m_kept.drop();
}

void LinkController::holdOffMirroring(int ms)
{
    m_holdOff = true;
    m_holdOffTimer.start(ms);
}

void LinkController::clearMirroringHoldOff()
{
    m_holdOffTimer.stop();
    m_holdOff = false;
}

void LinkController::mirrorStatus()
{
    emit temperatureChanged(m_image.status(status::Temperature));
    if (m_holdOff)
        return;
    bool changed = false;
    {
        const ImageLock lock(m_image);
        quint8* working = m_image.systemBytes(lock, ParameterImage::Copy::Working);
        quint8* shadow = m_image.systemBytes(lock, ParameterImage::Copy::Shadow);
        // Into both copies, so that a value the processor reports is not sent back to it.
        const auto mirror = [&](int offset, int value) {
            if (working[offset] == quint8(value))
                return;
            working[offset] = shadow[offset] = quint8(value);
            changed = true;
        };
        mirror(sys::MainSource, m_image.status(status::MainSource));
        mirror(sys::MixSource, m_image.status(status::MixSource));
        mirror(sys::MasterGain, m_image.status(status::MasterGainLow));
        mirror(sys::MasterGain + 1, m_image.status(status::MasterGainHigh));
        mirror(sys::MasterOn, m_image.status(status::MasterOn));
    }
    emit statusMirrored(changed);
}

} // namespace vqd
