// The request batches that move presets between the image and the processor's
// six slots. Each batch is queued whole on the GUI thread and worked off one
// request per link cycle; its progress values run 1..n in queue order.
#include "DataCommunication.h"
#include "ImageLock.h"

#include "LinkState.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "RequestQueue.h"

#include <limits>

namespace vqd {

namespace {
using Copy = ParameterImage::Copy;
// The writable system items, in the record's order.
constexpr int FileSystemItems[] = {sysid::Sources,   sysid::Master,        sysid::RolesLow,
                                   sysid::RolesHigh, sysid::CurrentPreset, sysid::BootSettings};
} // namespace

// Master off and on frame a transfer so the processor stays silent meanwhile.
// Only the shadow copy changes: what the user set stays in the working copy.
void DataCommunication::queueMasterOn(bool on)
{
    {
        const ImageLock lock(m_image);
        m_image.systemBytes(lock, Copy::Shadow)[sys::MasterOn] = on ? 1 : 0;
    }
    queueWrite(frame::SystemClass, sysid::Master, 0, 0, false, nextProgress());
}

void DataCommunication::beginBatch(TransferBatch::Kind kind, int slot, bool muted)
{
    m_batchKind = kind;
    m_batchSlot = slot;
    m_batchMuted = muted;
    m_batchWritten = 0;
    // Open-ended until the last request is queued: the thread may already be writing the first.
    m_batchEnd = std::numeric_limits<int>::max();
}

TransferBatch DataCommunication::transferBatch() const
{
    TransferBatch batch;
    const int end = m_batchEnd;
    if (end == 0)
        return batch;
    batch.total = end == std::numeric_limits<int>::max() ? int(m_requestCounter) : end;
    batch.kind = m_batchKind;
    batch.slot = m_batchSlot;
    batch.muted = m_batchMuted;
    batch.written = m_batchWritten;
    return batch;
}

void DataCommunication::DownMCUPreset()
{
    DownMCUPreset(true);
}

void DataCommunication::DownMCUPreset(bool nFlag)
{
    if (m_stop)
        return;
    const int slot = m_state.selectedSlot();
    m_requestCounter = 0;
    beginBatch(TransferBatch::Kind::SlotStore, slot, !nFlag);
    if (!nFlag)
        queueMasterOn(false);
    queueWrite(frame::SystemClass, sysid::GroupName, 0, slot, false, nextProgress());
    if (nFlag)
        queueWrite(frame::SystemClass, sysid::GroupName, 0, 0, false, nextProgress());
    for (int channel = 0; channel < layout::OutputCount; ++channel)
        queueWrite(frame::OutputClass, channel, 0, slot, true, nextProgress());
    if (!nFlag)
        queueMasterOn(true);
    m_batchEnd = m_requestCounter.load();
    emit showProcessBar();
    emit updateEffName();
}

void DataCommunication::UpMCUPreset()
{
    if (m_stop)
        return;
    const int slot = m_state.selectedSlot();
    m_requestCounter = 0;
    if (slot != 0) {
        beginBatch(TransferBatch::Kind::SlotRecall, slot, true);
        queueMasterOn(false);
    }
    // Data id 0, not the whole-block marker: the replies land in the current program.
    for (int channel = 0; channel < layout::OutputCount; ++channel)
        queueRead(frame::OutputClass, channel, 0, slot, nextProgress());
    if (slot != 0) {
        queueWrite(frame::SystemClass, sysid::GroupName, 0, 0, false, nextProgress());
        queueMasterOn(true);
        m_batchEnd = m_requestCounter.load();
    }
    emit showProcessBar();
    emit updateEffName();
}

void DataCommunication::DelPGGroupID(int mPGID)
{
    if (m_stop)
        return;
    queueWrite(frame::SystemClass, sysid::GroupName, 0, mPGID, false);
    queueWrite(frame::SystemClass, sysid::GroupName, 0, 0, false);
    queueWrite(frame::SystemClass, sysid::CurrentPreset, 0, 0, false);
    const ImageLock lock(m_image);
    if (m_image.systemBytes(lock)[sys::CurrentPreset] == mPGID) {
        m_pending.programModified = true;
        markCustomIfModified();
    }
}

void DataCommunication::GetAllUserProgroms()
{
    if (m_stop)
        return;
    m_requestCounter = 0;
    for (int slot = 1; slot <= layout::SlotCount; ++slot)
        for (int channel = 0; channel < layout::OutputCount; ++channel)
            queueRead(frame::OutputClass, channel, frame::WholeBlock, slot, nextProgress());
    emit sendDownPresetFile(false);
}

void DataCommunication::DownPresetFile()
{
    if (m_stop)
        return;
    m_requestCounter = 0;
    beginBatch(m_pending.wholeMachineDownload ? TransferBatch::Kind::WholeMachine
                                              : TransferBatch::Kind::PresetFile,
               0, true);
    queueMasterOn(false);
    if (m_pending.singlePresetDownload.exchange(false)) {
        for (int channel = 0; channel < layout::OutputCount; ++channel)
            queueWrite(frame::OutputClass, channel, 0, 0, true, nextProgress());
    }
    if (m_pending.wholeMachineDownload.exchange(false)) {
        for (int id : FileSystemItems)
            queueWrite(frame::SystemClass, id, 0, 0, false, nextProgress());
        for (int channel = 0; channel < layout::OutputCount; ++channel)
            queueWrite(frame::OutputClass, channel, 0, 0, true, nextProgress());
        for (int slot = 1; slot <= layout::SlotCount; ++slot) {
            queueWrite(frame::SystemClass, sysid::GroupName, 0, slot, false, nextProgress());
            for (int channel = 0; channel < layout::OutputCount; ++channel)
                queueWrite(frame::OutputClass, channel, 0, slot, true, nextProgress());
        }
    }
    queueMasterOn(true);
    m_batchEnd = m_requestCounter.load();
    emit sendDownPresetFile(true);
}

} // namespace vqd
