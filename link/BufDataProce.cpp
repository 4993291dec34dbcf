/*
 * Turns edits in the parameter image into link requests, one poll at a time, and splits outgoing
 * frames into reports. poll() serves the flags in PendingOperations first. Only when none is set
 * does it compare the working copy with the shadow copy under the image lock, in a fixed order:
 * system items, the current preset, boot settings, the music block, the EQ bands, then the rest of
 * each output channel. Each detector copies the difference it found into the shadow before
 * reporting it, so the next poll moves on to the next difference. loadFrame() must come before
 * nextReport(), which hands the buffered frame out in report-sized pieces.
 */
#include "BufDataProce.h"

#include "ImageLock.h"

#include "ParameterImage.h"
#include "PendingOperations.h"

#include <algorithm>
#include <cstring>

namespace vqd {

namespace {
using Copy = ParameterImage::Copy;
constexpr int Rec = layout::RecordSize;

// The system items that change detection watches, in the order it compares them.
constexpr int WholeItemsBefore[] = {sysid::Sources, sysid::Master, sysid::RolesLow, sysid::RolesHigh};
// Items 2..8 fill bytes 0..47; the device information after them is read-only.
constexpr int WatchedSystemBytes = 48;

// Copies the differing bytes of a record; true when there were any.
bool copyDifferences(const quint8* working, quint8* shadow, int count)
{
    // Comparing first means the shadow is written only when something differs; false tells the
    // caller to try the next record.
    if (std::memcmp(working, shadow, size_t(count)) == 0)
        return false;
    std::memcpy(shadow, working, size_t(count));
    return true;
}
} // namespace

BufDataProce::BufDataProce(ParameterImage& image, PendingOperations& pending)
    : m_image(image), m_pending(pending)
{
}

void BufDataProce::poll()
{
    // A served flag uses up the whole poll, so edits in the image wait until no flag is set.
    if (pollPending())
        return;

    const Request request = detectChange();
    switch (request.ask) {
    case Ask::System:
        emit sendSYSData(request.id);
        break;
    case Ask::Music:
        emit sendMusicData(request.id, request.record);
        break;
    case Ask::Output:
        emit sendOutputData(request.id, request.record);
        break;
    case Ask::Nothing:
        // When nothing differs, the poll still asks for a status read.
        emit sendSYSData(sysid::Status);
        break;
    }
}

// Transfers asked for by pages and dialogs come before any record.
bool BufDataProce::pollPending()
{
    // While the hold is set, it is cleared only when a download, save or load actually fires.
    // Until then every poll ends with a status read. Save and load are each cleared by exchange,
    // so both can fire in one poll.
    if (m_pending.presetTransferHold) {
        if (m_pending.singlePresetDownload || m_pending.wholeMachineDownload) {
            m_pending.presetTransferHold = false;
            emit sendPresetFile();
            return true;
        }
        if (m_pending.slotSave.exchange(false)) {
            m_pending.presetTransferHold = false;
            emit setDownMCUPreset();
        }
        if (m_pending.slotLoad.exchange(false)) {
            m_pending.presetTransferHold = false;
            emit setUpMCUPreset();
        }
        // While a dialog prepares a transfer the image is half rewritten: no record is sent.
        emit sendSYSData(sysid::Status);
        return true;
    }
    if (m_pending.readAllSlots.exchange(false)) {
        emit getAllUserProgrom();
        return true;
    }
    if (m_pending.factoryReset.exchange(false)) {
        emit sendSYSData(sysid::FactoryReset);
        return true;
    }
    // exchange(0) clears the request, and a slot of 0 means nothing to delete.
    if (const int slot = m_pending.slotToDelete.exchange(0)) {
        emit delPGGroup(slot);
        return true;
    }
    if (m_pending.nameSend.exchange(false)) {
        emit sendSYSData(sysid::GroupName);
        return true;
    }
    return false;
}

BufDataProce::Request BufDataProce::detectChange()
{
    Request request;
    // One lock covers every comparison and shadow copy in this call, and the detectors receive it
    // instead of locking again.
    const ImageLock lock(m_image);
    // The hold may have been set while this thread waited for the lock, by a
    // writer that was rewriting the image for a transfer: nothing of it is sent.
    if (m_pending.presetTransferHold)
        return request;

    const quint8* workingSystem = m_image.systemBytes(lock, Copy::Working);
    const quint8* shadowSystem = m_image.systemBytes(lock, Copy::Shadow);
    const quint8* workingGroup = m_image.groupBytes(lock, 0, Copy::Working);
    const quint8* shadowGroup = m_image.groupBytes(lock, 0, Copy::Shadow);
    // Nearly every poll finds nothing: one pass over the watched bytes settles that.
    if (std::memcmp(workingSystem, shadowSystem, WatchedSystemBytes) == 0 &&
        std::memcmp(workingGroup + layout::MusicBlockOffset, shadowGroup + layout::MusicBlockOffset,
                    layout::GroupSize - layout::MusicBlockOffset) == 0)
        return request;

    // The order of these checks is the priority order: a later record waits until every earlier
    // one matches its shadow.
    for (int id : WholeItemsBefore)
        if (systemChanged(lock, id, request))
            return request;
    if (systemChanged(lock, sysid::CurrentPreset, request) ||
        systemChanged(lock, sysid::BootSettings, request))
        return request;
    if (musicChanged(lock, request) || eqChanged(lock, request))
        return request;
    for (int channel = 0; channel < layout::OutputCount; ++channel)
        if (channelChanged(lock, channel, request))
            return request;
    return request;
}

bool BufDataProce::systemChanged(const ImageLock& lock, int id, Request& request)
{
    const int offset = sys::itemOffset(id);
    const quint8* working = m_image.systemBytes(lock, Copy::Working) + offset;
    quint8* shadow = m_image.systemBytes(lock, Copy::Shadow) + offset;
    if (id == sysid::CurrentPreset) {
        // The current preset number goes out one byte at a time.
        for (int i = 0; i < Rec; ++i) {
            if (working[i] != shadow[i]) {
                shadow[i] = working[i];
                request = {Ask::System, id, 0};
                return true;
            }
        }
        return false;
    }
    if (!copyDifferences(working, shadow, Rec))
        return false;
    request = {Ask::System, id, 0};
    return true;
}

bool BufDataProce::musicChanged(const ImageLock& lock, Request& request)
{
    const quint8* working = m_image.musicBytes(lock, Copy::Working);
    quint8* shadow = m_image.musicBytes(lock, Copy::Shadow);
    constexpr int LastRecord = layout::MusicRecordCount - 1;
    // Every record except the last is compared whole. The last is scanned byte by byte up to
    // MusicBlockSize, one poll per differing byte, and never calls markIfSoundChanged.
    for (int record = 0; record < LastRecord; ++record) {
        if (copyDifferences(working + record * Rec, shadow + record * Rec, Rec)) {
            request = {Ask::Music, 0, record};
            markIfSoundChanged(request);
            return true;
        }
    }
    for (int i = LastRecord * Rec; i < layout::MusicBlockSize; ++i) {
        if (working[i] != shadow[i]) {
            shadow[i] = working[i];
            request = {Ask::Music, 0, LastRecord};
            return true;
        }
    }
    return false;
}

bool BufDataProce::eqChanged(const ImageLock& lock, Request& request)
{
    for (int channel = 0; channel < layout::OutputCount; ++channel) {
        const quint8* working = m_image.outputBytes(lock, channel, Copy::Working);
        quint8* shadow = m_image.outputBytes(lock, channel, Copy::Shadow);
        // All bands of channel 0 are checked before any band of channel 1.
        for (int record = 0; record < out::BandCount; ++record) {
            if (copyDifferences(working + record * Rec, shadow + record * Rec, Rec)) {
                request = {Ask::Output, channel, record};
                markIfSoundChanged(request);
                return true;
            }
        }
    }
    return false;
}

bool BufDataProce::channelChanged(const ImageLock& lock, int channel, Request& request)
{
    const quint8* working = m_image.outputBytes(lock, channel, Copy::Working);
    quint8* shadow = m_image.outputBytes(lock, channel, Copy::Shadow);
    const auto whole = [&](int record) {
        if (!copyDifferences(working + record * Rec, shadow + record * Rec, Rec))
            return false;
        request = {Ask::Output, channel, record};
        return true;
    };

    // The crossover record is compared only when the channel record already matches.
    // markIfSoundChanged then marks only for the crossover record.
    if (whole(out::RecordChannel) || whole(out::RecordCrossover)) {
        markIfSoundChanged(request);
        return true;
    }
    // The sixteen mixer levels go out one at a time, the two records interleaved.
    const int low = out::RecordMixerLow * Rec;
    const int high = out::RecordMixerHigh * Rec;
    // For i = 0, low byte 0 is checked before high byte 0, then both bytes at 1, and so on. offset
    // / Rec gives back RecordMixerLow or RecordMixerHigh as the record reported.
    for (int i = 0; i < Rec; ++i) {
        for (int offset : {low + i, high + i}) {
            if (working[offset] != shadow[offset]) {
                shadow[offset] = working[offset];
                request = {Ask::Output, channel, offset / Rec};
                markIfSoundChanged(request);
                return true;
            }
        }
    }
    // The lock record does not change the sound, so it is sent without marking the program.
    if (whole(out::RecordLock))
        return true;
    if (whole(out::RecordPhase)) {
        markIfSoundChanged(request);
        return true;
    }
    return false;
}

// Edits that change the sound make the current program no longer a stored preset.
void BufDataProce::markIfSoundChanged(const Request& request)
{
    // Music records 0 to 9, 11 and 12 mark the program modified; any other music record does not.
    // Output records mark unless they are the channel or lock record.
    bool marks = false;
    if (request.ask == Ask::Music)
        marks = request.record <= 9 || request.record == 11 || request.record == 12;
    else if (request.ask == Ask::Output)
        marks = request.record != out::RecordChannel && request.record != out::RecordLock;
    if (marks)
        m_pending.programModified = true;
}

void BufDataProce::loadFrame(const QByteArray& frame)
{
    // A frame longer than SenderCapacity is cut to SenderCapacity bytes.
    m_sendLength = std::min(int(frame.size()), frame::SenderCapacity);
    std::memcpy(m_sendBuffer.data(), frame.constData(), size_t(m_sendLength));
    m_sendPosition = 0;
}

bool BufDataProce::nextReport(frame::Report& report)
{
    if (m_sendPosition >= m_sendLength)
        return false;
    // Zeroing first leaves byte 0 at zero and pads the last, shorter report with zeros. A frame of
    // ReportPayload + 1 bytes gives two reports, the second holding a single byte.
    report.fill(0);
    const int count = std::min(frame::ReportPayload, m_sendLength - m_sendPosition);
    std::memcpy(report.data() + 1, m_sendBuffer.data() + m_sendPosition, size_t(count));
    m_sendPosition += count;
    return true;
}

} // namespace vqd
