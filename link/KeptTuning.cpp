#include "KeptTuning.h"

#include "ImageLayout.h"
#include "ImageLock.h"
#include "ParameterImage.h"
#include "PendingOperations.h"

#include <cstring>

namespace vqd {

namespace {
using Copy = ParameterImage::Copy;
// The system items that pages and preset files change; the device information after them is the processor's
// own.
constexpr int TuningSystemBytes = sys::DeviceInfo;

QByteArray bytesOf(const quint8* data, int size)
{
    return QByteArray(reinterpret_cast<const char*>(data), size);
}

void copyInto(quint8* to, const QByteArray& bytes)
{
    std::memcpy(to, bytes.constData(), size_t(bytes.size()));
}
} // namespace

KeptTuning::KeptTuning(ParameterImage& image) : m_image(image)
{
    m_processor = capture(image, false);
}

KeptTuning::Bytes KeptTuning::capture(const ParameterImage& image, bool shadow)
{
    const ImageLock lock(image);
    const Copy copy = shadow ? Copy::Shadow : Copy::Working;
    Bytes bytes;
    bytes.system = bytesOf(image.systemBytes(lock, copy), TuningSystemBytes);
    bytes.group0 = bytesOf(image.groupBytes(lock, 0, copy), layout::GroupSize);
    // Only the working copy holds slots.
    for (int slot = 1; slot <= layout::SlotCount; ++slot)
        bytes.slotGroups.append(bytesOf(image.groupBytes(lock, slot), layout::GroupSize));
    return bytes;
}

void KeptTuning::linkDropped(const TransferBatch& batch)
{
    if (batch.cutOff())
        m_cut = batch;
    // Edits the link had not sent yet differ from the shadow copy and count as the tool's own.
    m_processor = capture(m_image, true);
}

void KeptTuning::linkStarting()
{
    // A choice not made before the link dropped again is still open.
    if (m_kept)
        return;
    const Bytes now = capture(m_image, false);
    if (!m_cut.cutOff() && now.system == m_processor.system && now.group0 == m_processor.group0 &&
        now.slotGroups == m_processor.slotGroups)
        return;
    m_tuning = now;
    m_kept = true;
}

KeptTuning::Reason KeptTuning::processorRead()
{
    m_offered = false;
    m_reason = Reason::None;
    if (!m_kept)
        return m_reason;
    if (m_cut.cutOff()) {
        m_reason = Reason::CutOff;
    } else {
        const Bytes processor = capture(m_image, false);
        const bool slotsChanged = m_tuning.slotGroups != m_processor.slotGroups;
        if (m_tuning.system == processor.system && m_tuning.group0 == processor.group0 && !slotsChanged) {
            drop();
            return m_reason;
        }
        m_reason = Reason::OfflineChanges;
    }
    m_offered = true;
    return m_reason;
}

bool KeptTuning::includesSlots() const
{
    if (m_reason == Reason::CutOff)
        return m_cut.kind == TransferBatch::Kind::WholeMachine;
    return m_tuning.slotGroups != m_processor.slotGroups;
}

void KeptTuning::put(ParameterImage& image, const Bytes& bytes)
{
    const ImageLock lock(image);
    copyInto(image.systemBytes(lock), bytes.system);
    copyInto(image.groupBytes(lock, 0), bytes.group0);
    for (int slot = 1; slot <= layout::SlotCount; ++slot)
        copyInto(image.groupBytes(lock, slot), bytes.slotGroups.at(slot - 1));
}

void KeptTuning::restore(bool withSlots, int slotNameOnly) const
{
    const ImageLock lock(m_image);
    copyInto(m_image.systemBytes(lock), m_tuning.system);
    copyInto(m_image.groupBytes(lock, 0), m_tuning.group0);
    for (int slot = 1; slot <= layout::SlotCount; ++slot) {
        if (withSlots)
            copyInto(m_image.groupBytes(lock, slot), m_tuning.slotGroups.at(slot - 1));
        else if (slot == slotNameOnly)
            copyInto(m_image.groupBytes(lock, slot),
                     m_tuning.slotGroups.at(slot - 1).left(layout::NameFieldSize));
    }
}

void KeptTuning::send(PendingOperations& pending, int& selectedSlot)
{
    if (!m_offered)
        return;
    // Held first: no record may go out while the working copy is rewritten.
    pending.presetTransferHold = true;
    const bool withSlots = includesSlots();
    switch (m_reason == Reason::CutOff ? m_cut.kind : TransferBatch::Kind::PresetFile) {
    case TransferBatch::Kind::SlotRecall:
        // The slot itself was not being written: recalling it again puts it back.
        selectedSlot = m_cut.slot;
        pending.slotLoad = true;
        break;
    case TransferBatch::Kind::SlotStore:
        restore(false, m_cut.slot);
        selectedSlot = m_cut.slot;
        pending.slotSave = true;
        break;
    case TransferBatch::Kind::None:
    case TransferBatch::Kind::PresetFile:
    case TransferBatch::Kind::WholeMachine: {
        // The batches leave the current program's name out.
        const bool nameDiffers = capture(m_image, false).group0.left(layout::NameFieldSize) !=
                                 m_tuning.group0.left(layout::NameFieldSize);
        restore(withSlots, 0);
        // What the batch writes whole is not sent again record by record;
        // system items outside a single preset's batch are, by change detection.
        m_image.commitGroup0();
        if (withSlots) {
            m_image.commitSystem();
            pending.wholeMachineDownload = true;
        } else {
            pending.singlePresetDownload = true;
        }
        if (nameDiffers)
            pending.nameSend = true;
        break;
    }
    }
    drop();
}

void KeptTuning::drop()
{
    m_kept = false;
    m_offered = false;
    m_cut = TransferBatch();
    m_tuning = Bytes();
    m_processor = capture(m_image, false);
}

} // namespace vqd
