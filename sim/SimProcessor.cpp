/*
 * Simulates the processor's side of the link: output reports go into a frame receiver, each
 * complete request frame is logged and answered from a SimMemory image, and the answer is split
 * back into input reports. feed takes the mutex and calls handleFrame, which applies the
 * request-counted faults and passes the frame to answer. answer hands upgrade steps, reads and
 * writes to the answer* helpers, and each helper returns an Answer whose changed flag makes
 * handleFrame rewrite the state file. The loader, unplug, freeze and hang flags outlive single
 * requests and are read through the locked accessors; replug clears some of them and restarts the
 * request count.
 */
#include "SimProcessor.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vqd {

const char* const SimProcessor::VersionText = "MPNV-DV2.00";

namespace {
constexpr int RecordLength = layout::RecordSize;
// Version replies are always this many bytes; answerSystemRead pads the text with zeros to fill
// them.
constexpr int VersionPayload = 16;
constexpr int NamePayload = layout::NameFieldSize;
// The highest record index a single-record write may use: with a count of 8 records, indices 0 to
// 7.
constexpr int MaxOutputRecord = layout::OutputRecordCount - 1;
constexpr int MaxMusicRecord = layout::MusicRecordCount - 1;

QByteArray replyFrame(const frame::Header& request, quint8 kind, const quint8* payload, int length)
{
    // The request's header is copied so the reply repeats its addressing fields; only the kind and
    // length are replaced.
    frame::Header h = request;
    h.kind = kind;
    h.length = quint16(length);
    return frame::build(h, payload, length);
}

// Acknowledgements and refusals carry eight zero bytes, like a read request.
QByteArray acknowledge(const frame::Header& request)
{
    return replyFrame(request, frame::Acknowledge, nullptr, RecordLength);
}

QByteArray refuse(const frame::Header& request)
{
    return replyFrame(request, frame::NotAccepted, nullptr, RecordLength);
}

QByteArray data(const frame::Header& request, const quint8* payload, int length)
{
    return replyFrame(request, frame::DataReply, payload, length);
}

bool isSystemItem(int id)
{
    // An id counts as a system item whenever sys::itemOffset gives it a non-negative offset.
    return sys::itemOffset(id) >= 0;
}

// A serial number of the model's form, stable for a given simulator name.
QString serialFor(const QString& name)
{
    // The hash is reduced to eight decimal digits and zero-padded, so a remainder of 1234 gives
    // the suffix 00001234.
    return QStringLiteral("VQD-R260-SIM-%1").arg(qHash(name) % 100000000u, 8, 10, QLatin1Char('0'));
}
} // namespace

SimProcessor::SimProcessor(const QString& name)
    : m_name(name), m_memory(serialFor(name)), m_drift(qHash(name) | 1u)
{
}

QString SimProcessor::serialNumber() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const char* text = reinterpret_cast<const char*>(m_memory.system() + sys::SerialNumber);
    // qstrnlen stops at the field's length, so a serial that fills every byte without a
    // terminating zero is still read only within its field.
    return QString::fromLatin1(text, int(qstrnlen(text, sys::SerialNumberLength)));
}

void SimProcessor::setFaults(const SimFaults& faults)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_faults = faults;
}

SimFaults SimProcessor::faults() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_faults;
}

QVector<frame::Report> SimProcessor::request(const QByteArray& requestFrame)
{
    QVector<frame::Report> replies;
    // The delay of each answer is dropped here; only feed, given a delayMs pointer, reports it.
    for (const frame::Report& r : frame::split(requestFrame))
        replies += feed(r);
    return replies;
}

QVector<frame::Report> SimProcessor::feed(const frame::Report& report, int* delayMs)
{
    QByteArray taken;
    std::function<void(const QByteArray&)> hook;
    QVector<frame::Report> replies;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Nothing is taken while unplugged, and feed returns empty until the receiver reports a
        // whole frame.
        if (m_unplugged || m_receiver.feed(report) != frame::Receiver::Step::Taken)
            return {};
        // The receiver keeps the frame from its start byte on; the payload sits 11 bytes in.
        const quint8* start = m_receiver.payload() - 11;
        // The logged frame is three sync bytes followed by the receiver's bytes from the start
        // byte through the payload and two bytes beyond it, that is 11 + payloadLength + 2 bytes.
        taken = QByteArray(3, char(frame::Sync));
        taken.append(reinterpret_cast<const char*>(start), m_receiver.payloadLength() + 13);
        m_log.append(taken);
        hook = m_hook;
        // The latency fault sets the base delay for this request; answerUpgradeStep may add the
        // erase time to it before it is handed back.
        m_replyDelayMs = m_faults.latencyMs;
        replies = handleFrame(taken);
        if (delayMs)
            *delayMs = m_replyDelayMs;
    }
    // The hook runs after the lock is released, so it may call back into this processor without
    // deadlocking on the non-recursive std::mutex.
    if (hook)
        hook(taken);
    return replies;
}

QVector<frame::Report> SimProcessor::handleFrame(const QByteArray& requestFrame)
{
    // Every taken frame counts, answered or not, and the count-based faults key off this number:
    // with rejectEvery 3, requests 3, 6 and 9 are refused.
    const int n = ++m_requests;
    const frame::Header& h = m_receiver.header();
    const auto* bytes = reinterpret_cast<const quint8*>(requestFrame.constData());

    QByteArray reply;
    // With silentAfter 5, request 6 and every later one go unanswered; a loader hang silences all
    // requests until replug clears it.
    if ((m_faults.silentAfter > 0 && n > m_faults.silentAfter) || m_loaderHung) {
        // A hung processor: the request is taken and nothing comes back.
    } else if (m_faults.rejectEvery > 0 && n % m_faults.rejectEvery == 0) {
        reply = refuse(h);
    } else {
        // Byte 5 of the frame holds the device address; frames for any other address are refused
        // without touching memory.
        const Answer a =
            bytes[5] == frame::DeviceAddress ? answer(h, bytes + frame::HeaderSize) : Answer{refuse(h)};
        reply = a.frame;
        // The state file is rewritten only for requests that changed memory, and only when a file
        // name was set.
        if (a.changed && !m_stateFile.isEmpty())
            m_memory.save(m_stateFile);
    }

    QVector<frame::Report> reports;
    if (!reply.isEmpty()) {
        // The garbage fault sends an acknowledgement with its next-to-last byte XORed with 0x5A,
        // ahead of the real reply.
        if (m_faults.garbageEvery > 0 && n % m_faults.garbageEvery == 0) {
            QByteArray garbage = acknowledge(h);
            garbage[garbage.size() - 2] = char(garbage.at(garbage.size() - 2) ^ 0x5A);
            reports += frame::split(garbage);
        }
        reports += frame::split(reply);
    }
    // These faults strike after request n's reply is built, so that reply still goes out; unplug
    // blocks later feeds, while freeze is acted on by the server.
    if (m_faults.unplugAfter > 0 && n >= m_faults.unplugAfter)
        m_unplugged = true;
    if (m_faults.freezeAfter > 0 && n >= m_faults.freezeAfter)
        m_frozen = true;
    return reports;
}

static bool isUpgradeStep(const frame::Header& h)
{
    static constexpr int Steps[] = {49, 50, 51, 54, 55, 56, 57, 58, 59};
    // Only writes to the system class, group 0, data id 0, with one of these ids count as upgrade
    // steps.
    return h.kind == frame::Write && h.cls == frame::SystemClass && h.group == 0 && h.dataId == 0 &&
           std::find(std::begin(Steps), std::end(Steps), h.id) != std::end(Steps);
}

SimProcessor::Answer SimProcessor::answer(const frame::Header& h, const quint8* payload)
{
    // Upgrade steps are tested before the loader flag, so they are the only requests a running
    // loader answers.
    if (isUpgradeStep(h))
        return answerUpgradeStep(h);
    if (m_loader)
        return {refuse(h)}; // the loader knows nothing but its steps
    switch (h.kind) {
    case frame::Read:
        return answerRead(h);
    case frame::Write:
        return answerWrite(h, payload);
    default:
        return {refuse(h)};
    }
}

SimProcessor::Answer SimProcessor::answerRead(const frame::Header& h)
{
    if (h.cls == frame::SystemClass)
        return answerSystemRead(h);
    // Group indices beyond the memory's groups are refused before any block pointer is taken.
    if (h.group >= layout::GroupCount)
        return {refuse(h)};

    if (h.cls == frame::OutputClass && h.id < layout::OutputCount) {
        // A whole-block read, or data id 0 in group 0, returns the block unchanged.
        if (h.dataId == frame::WholeBlock || (h.dataId == 0 && h.group == 0))
            return {data(h, m_memory.output(h.group, h.id), layout::OutputBlockSize)};
        // Data id 0 in a later group is a recall; any other data id falls through and is refused,
        // as single records are not read.
        if (h.dataId == 0) {
            // Slot recall: the slot's block becomes the current program's block and is sent back.
            std::memcpy(m_memory.output(0, h.id), m_memory.output(h.group, h.id), layout::OutputBlockSize);
            return {data(h, m_memory.output(0, h.id), layout::OutputBlockSize), true};
        }
    }
    // Music has one block per group, at id 0, and no recall: data id 0 reads it just like a
    // whole-block read.
    if (h.cls == frame::MusicClass && h.id == 0 && (h.dataId == frame::WholeBlock || h.dataId == 0))
        return {data(h, m_memory.music(h.group), layout::MusicBlockSize)};
    return {refuse(h)};
}

SimProcessor::Answer SimProcessor::answerSystemRead(const frame::Header& h)
{
    // Group names exist per group, so only this id checks the group index; the other system ids
    // ignore it.
    if (h.id == sysid::GroupName) {
        if (h.group >= layout::GroupCount)
            return {refuse(h)};
        return {data(h, m_memory.group(h.group), NamePayload)};
    }
    if (isSystemItem(h.id))
        return {data(h, m_memory.system() + sys::itemOffset(h.id), sys::itemLength(h.id))};
    if (h.id == sysid::Status) {
        // Each status read advances the drift counter, so the temperature only moves while status
        // is being read.
        driftTemperature();
        const QByteArray status = statusLocked();
        return {data(h, reinterpret_cast<const quint8*>(status.constData()), status.size())};
    }
    if (h.id == sysid::Version) {
        // The buffer starts zeroed, so the text is padded with zeros to the fixed reply size.
        quint8 text[VersionPayload] = {};
        std::memcpy(text, VersionText, std::strlen(VersionText));
        return {data(h, text, VersionPayload)};
    }
    return {refuse(h)};
}

SimProcessor::Answer SimProcessor::answerWrite(const frame::Header& h, const quint8* payload)
{
    if (h.cls == frame::SystemClass)
        return answerSystemWrite(h, payload);
    if (h.group >= layout::GroupCount)
        return {refuse(h)};

    quint8* block = nullptr;
    int blockSize = 0;
    int maxRecord = 0;
    if (h.cls == frame::OutputClass && h.id < layout::OutputCount) {
        block = m_memory.output(h.group, h.id);
        blockSize = layout::OutputBlockSize;
        maxRecord = MaxOutputRecord;
    } else if (h.cls == frame::MusicClass && h.id == 0) {
        block = m_memory.music(h.group);
        blockSize = layout::MusicBlockSize;
        maxRecord = MaxMusicRecord;
    } else {
        return {refuse(h)};
    }

    // A payload the size of the whole block replaces it in any group, slots included.
    if (h.length == blockSize) {
        std::memcpy(block, payload, size_t(blockSize));
        return {acknowledge(h), true};
    }
    // Single records go to the current program only; the slots take whole blocks.
    if (h.group == 0 && h.length == RecordLength && h.dataId <= maxRecord) {
        // The record goes to byte dataId * RecordLength, so data id 3 overwrites the fourth
        // record.
        std::memcpy(block + h.dataId * RecordLength, payload, RecordLength);
        return {acknowledge(h), true};
    }
    return {refuse(h)};
}

SimProcessor::Answer SimProcessor::answerSystemWrite(const frame::Header& h, const quint8* payload)
{
    if (h.id == sysid::GroupName) {
        // Payloads shorter than the kept name are refused; any bytes past NameMaxBytes are
        // ignored.
        if (h.group >= layout::GroupCount || h.length < layout::NameMaxBytes)
            return {refuse(h)};
        // The processor keeps 13 name bytes; the rest of the field reads back as zero.
        quint8* name = m_memory.group(h.group);
        std::memcpy(name, payload, layout::NameMaxBytes);
        std::memset(name + layout::NameMaxBytes, 0, layout::NameFieldSize - layout::NameMaxBytes);
        return {acknowledge(h), true};
    }
    if (h.id == sysid::FactoryReset) {
        // The reset counts as a change, so the state file is rewritten with the reset memory.
        m_memory.factoryReset();
        return {acknowledge(h), true};
    }
    // The device information is read-only.
    if (isSystemItem(h.id) && h.id != sysid::DeviceInfo && h.length == RecordLength) {
        // Writable items take a payload of exactly one record; any other length is refused.
        std::memcpy(m_memory.system() + sys::itemOffset(h.id), payload, RecordLength);
        return {acknowledge(h), true};
    }
    return {refuse(h)};
}

// The loader acknowledges every step of an upgrade. The processor itself
// takes only the restart step, which sends it into the loader.
SimProcessor::Answer SimProcessor::answerUpgradeStep(const frame::Header& h)
{
    constexpr int Restart = 54;
    constexpr int Finish = 57;
    constexpr int Erase = 58;
    // Outside the loader only the restart step is taken.
    if (!m_loader && h.id != Restart)
        return {refuse(h)};
    // This fault is checked before the step runs, so a silent restart step hangs without entering
    // the loader; the empty Answer means no reply, and m_loaderHung keeps later requests silent.
    if (m_faults.loaderSilentAt > 0 && h.id == m_faults.loaderSilentAt) {
        m_loaderHung = true;
        return {};
    }
    // feed checked m_unplugged before this request, so the acknowledgement still goes out. The
    // wait of at least 1 ms lets comesBackAfterMs tell a restart from the unplug fault, which
    // leaves it at 0.
    if (h.id == Restart) {
        m_loader = true;
        m_unplugged = true; // gone once the answer is out
        m_comesBackAfterMs = std::max(1, m_faults.restartMs);
    } else if (h.id == Erase) {
        // The erase time adds to the latency set in feed: a latency of 10 and an erase time of 500
        // delay the reply by 510 ms.
        m_replyDelayMs += m_faults.eraseMs;
    } else if (h.id == Finish) {
        // Finish leaves the loader and counts one install; normal requests are answered again.
        m_loader = false;
        ++m_installs;
    }
    return {acknowledge(h)};
}

QByteArray SimProcessor::statusLocked() const
{
    // The caller must hold m_mutex; every byte not set below stays zero.
    QByteArray status(StatusLength, '\0');
    const quint8* s = m_memory.system();
    status[status::MainSource] = char(s[sys::MainSource]);
    status[status::MixSource] = char(s[sys::MixSource]);
    // The master gain is copied as two consecutive system bytes, low byte first.
    status[status::MasterGainLow] = char(s[sys::MasterGain]);
    status[status::MasterGainHigh] = char(s[sys::MasterGain + 1]);
    status[status::Temperature] = char(m_temperature);
    status[status::MasterOn] = char(s[sys::MasterOn]);
    return status;
}

void SimProcessor::driftTemperature()
{
    // A slow random walk: at most one step every eight status reads, kept in a plausible band.
    if (++m_statusReads % 8 != 0)
        return;
    m_drift = m_drift * 1664525u + 1013904223u;
    // The top two bits give 0 to 3, so 0 and 3 step down, 1 stays and 2 steps up: a step down is
    // twice as likely as a step up.
    const int step = int(m_drift >> 30) % 3 - 1;
    // The value stays within 30 to 70; at 30, a step down leaves it at 30.
    m_temperature = qBound(30, m_temperature + step, 70);
}

void SimProcessor::resetReceiver()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_receiver.reset();
}

bool SimProcessor::frozen() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_frozen;
}

bool SimProcessor::unplugged() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_unplugged;
}

int SimProcessor::comesBackAfterMs() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Zero is reported while plugged in, whatever a previous restart set.
    return m_unplugged ? m_comesBackAfterMs : 0;
}

bool SimProcessor::inLoader() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_loader;
}

int SimProcessor::firmwareInstalls() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_installs;
}

void SimProcessor::replug()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // This clears the hang, the count and the receiver, but not m_loader, m_frozen or the memory,
    // so after a restart the loader is still running.
    m_unplugged = false;
    m_comesBackAfterMs = 0;
    m_loaderHung = false; // switched off and on again
    // The count-based faults start over: with unplugAfter 4, the processor leaves again on its
    // fourth request after this.
    m_requests = 0;
    m_receiver.reset();
}

int SimProcessor::requestCount() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

QVector<QByteArray> SimProcessor::requestLog() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // A copy with its own storage: a shared one would be detached on the reader's
    // thread while the link thread appends, and Qt reads the share count unordered.
    return QVector<QByteArray>(m_log.cbegin(), m_log.cend());
}

void SimProcessor::clearLog()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_log.clear();
}

void SimProcessor::setRequestHook(std::function<void(const QByteArray&)> hook)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_hook = std::move(hook);
}

QByteArray SimProcessor::memory() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_memory.bytes();
}

bool SimProcessor::setMemory(const QByteArray& bytes)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_memory.setBytes(bytes);
}

QByteArray SimProcessor::systemRecord() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return QByteArray(reinterpret_cast<const char*>(m_memory.system()), layout::SystemSize);
}

QByteArray SimProcessor::group(int group) const
{
    // Q_ASSERT checks only in debug builds; release builds use the index as given.
    Q_ASSERT(group >= 0 && group < layout::GroupCount);
    const std::lock_guard<std::mutex> lock(m_mutex);
    return QByteArray(reinterpret_cast<const char*>(m_memory.group(group)), layout::GroupSize);
}

QByteArray SimProcessor::outputBlock(int channel, int group) const
{
    Q_ASSERT(channel >= 0 && channel < layout::OutputCount);
    // No lock is taken here: group() takes it and returns a copy, from which the channel's block
    // is cut.
    return this->group(group).mid(layout::outputBlockOffset(channel), layout::OutputBlockSize);
}

QByteArray SimProcessor::musicBlock(int group) const
{
    return this->group(group).mid(layout::MusicBlockOffset, layout::MusicBlockSize);
}

QByteArray SimProcessor::statusBytes() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return statusLocked();
}

int SimProcessor::temperature() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_temperature;
}

void SimProcessor::factoryReset()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_memory.factoryReset();
}

void SimProcessor::setStateFile(const QString& fileName)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stateFile = fileName;
}

bool SimProcessor::saveState(const QString& fileName) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_memory.save(fileName);
}

bool SimProcessor::loadState(const QString& fileName)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_memory.load(fileName);
}

} // namespace vqd
