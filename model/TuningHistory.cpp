#include "TuningHistory.h"

#include "ImageLayout.h"
#include "ImageLock.h"
#include "ParameterImage.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vqd {

namespace {

// The captured state: the system record, then the twelve output blocks.
constexpr int OutputsAt = TuningHistory::OutputsAt;
constexpr int StateSize = layout::SystemSize + layout::OutputCount * layout::OutputBlockSize;
// Each output's last record holds its lock marker and the password.
constexpr int LockRecordAt = layout::OutputBlockSize - 8;

using Range = sys::ByteRange;

// The parts of the state that are tuning.
const std::vector<Range>& tuningRanges()
{
    static const std::vector<Range> ranges = [] {
        std::vector<Range> r(std::begin(sys::TuningBytes), std::end(sys::TuningBytes));
        for (int c = 0; c < layout::OutputCount; ++c)
            r.push_back({OutputsAt + c * layout::OutputBlockSize, LockRecordAt});
        return r;
    }();
    return ranges;
}

// Changed bytes less than this far apart make one change: fewer, larger
// pieces cost less than many of a byte or two.
constexpr int JoinGap = 8;

// The whole machine: the system record, then groups 0..6.
constexpr int GroupsAt = layout::SystemSize;
constexpr int MachineSize = layout::SystemSize + layout::GroupCount * layout::GroupSize;

} // namespace

TuningHistory::TuningHistory(ParameterImage& image, int limit) : m_image(image), m_limit(limit)
{
    m_recorded = capture();
}

QByteArray TuningHistory::capture() const
{
    QByteArray state(StateSize, Qt::Uninitialized);
    const ImageLock lock(m_image);
    std::memcpy(state.data(), m_image.systemBytes(lock), layout::SystemSize);
    for (int c = 0; c < layout::OutputCount; ++c)
        std::memcpy(state.data() + OutputsAt + c * layout::OutputBlockSize, m_image.outputBytes(lock, c),
                    layout::OutputBlockSize);
    return state;
}

bool TuningHistory::record()
{
    const QByteArray now = capture();
    Step step;
    std::vector<Change>& changes = step.changes;
    for (const Range& range : tuningRanges()) {
        int i = range.from;
        const int end = range.from + range.length;
        while (i < end) {
            if (now[i] == m_recorded[i]) {
                ++i;
                continue;
            }
            int last = i;
            for (int j = i + 1; j < end && j <= last + JoinGap; ++j)
                if (now[j] != m_recorded[j])
                    last = j;
            const int length = last - i + 1;
            changes.push_back({i, m_recorded.mid(i, length), now.mid(i, length)});
            i = last + 1;
        }
    }
    m_recorded = now;
    if (changes.empty())
        return false;
    push(std::move(step));
    return true;
}

void TuningHistory::push(Step step)
{
    m_undo.push_back(std::move(step));
    m_redo.clear();
    if (int(m_undo.size()) > m_limit) {
        m_undo.pop_front();
        if (m_replacedAt > 0)
            --m_replacedAt;
    }
}

QByteArray TuningHistory::captureMachine() const
{
    QByteArray machine(MachineSize, Qt::Uninitialized);
    const ImageLock lock(m_image);
    std::memcpy(machine.data(), m_image.systemBytes(lock), layout::SystemSize);
    for (int g = 0; g < layout::GroupCount; ++g)
        std::memcpy(machine.data() + GroupsAt + g * layout::GroupSize, m_image.groupBytes(lock, g),
                    layout::GroupSize);
    return machine;
}

void TuningHistory::recordWholeMachine(const QByteArray& before)
{
    if (before.size() != MachineSize)
        return;
    Step step;
    step.machineBefore = before;
    step.machineAfter = captureMachine();
    m_recorded = capture();
    push(std::move(step));
}

bool TuningHistory::undoIsWholeMachine() const
{
    return !m_undo.empty() && !m_undo.back().machineBefore.isEmpty();
}

bool TuningHistory::redoIsWholeMachine() const
{
    return !m_redo.empty() && !m_redo.back().machineBefore.isEmpty();
}

std::vector<int> TuningHistory::changedBytes(const std::deque<Step>& steps)
{
    std::vector<int> bytes;
    if (steps.empty())
        return bytes;
    // A change joins nearby changed bytes; the equal ones between are not changes.
    for (const auto& change : steps.back().changes)
        for (int i = 0; i < change.before.size(); ++i)
            if (change.before[i] != change.after[i])
                bytes.push_back(change.offset + i);
    return bytes;
}

std::vector<int> TuningHistory::undoChangedBytes() const
{
    return changedBytes(m_undo);
}

std::vector<int> TuningHistory::redoChangedBytes() const
{
    return changedBytes(m_redo);
}

// `left` is what the other side of the step left in the image.
void TuningHistory::applyMachine(const QByteArray& target, const QByteArray& left)
{
    const ImageLock lock(m_image);
    // The device information is the processor's, whatever a file held.
    std::memcpy(m_image.systemBytes(lock), target.constData(), sys::DeviceInfo);
    std::memcpy(m_image.groupBytes(lock, 0), target.constData() + GroupsAt, layout::GroupSize);
    for (int slot = 1; slot <= layout::SlotCount; ++slot) {
        quint8* group = m_image.groupBytes(lock, slot);
        const int at = GroupsAt + slot * layout::GroupSize;
        // A slot stored or deleted after the load keeps what the user put there.
        if (std::memcmp(group, left.constData() + at, layout::GroupSize) == 0)
            std::memcpy(group, target.constData() + at, layout::GroupSize);
    }
}

void TuningHistory::rebase()
{
    m_recorded = capture();
}

void TuningHistory::rebaseSystemBytes(const std::vector<int>& offsets)
{
    const QByteArray now = capture();
    for (const int offset : offsets)
        if (offset >= 0 && offset < layout::SystemSize)
            m_recorded[offset] = now[offset];
}

void TuningHistory::markReplaced()
{
    rebase();
    m_replacedAt = undoCount();
    // What was undone belongs to the tuning that was replaced.
    m_redo.clear();
}

void TuningHistory::dropBeforeReplacement()
{
    m_undo.erase(m_undo.begin(), m_undo.begin() + std::min(m_replacedAt, undoCount()));
    m_replacedAt = 0;
}

void TuningHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_replacedAt = 0;
    rebase();
}

void TuningHistory::apply(const Step& step, bool forward)
{
    if (!step.machineBefore.isEmpty()) {
        applyMachine(forward ? step.machineAfter : step.machineBefore,
                     forward ? step.machineBefore : step.machineAfter);
        m_recorded = capture();
        return;
    }
    {
        const ImageLock lock(m_image);
        for (const Change& change : step.changes) {
            const QByteArray& bytes = forward ? change.after : change.before;
            quint8* target =
                change.offset < OutputsAt
                    ? m_image.systemBytes(lock) + change.offset
                    : m_image.outputBytes(lock, (change.offset - OutputsAt) / layout::OutputBlockSize) +
                          (change.offset - OutputsAt) % layout::OutputBlockSize;
            std::memcpy(target, bytes.constData(), size_t(bytes.size()));
        }
    }
    m_recorded = capture();
}

bool TuningHistory::undo()
{
    record();
    if (m_undo.empty())
        return false;
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    if (m_replacedAt > undoCount())
        m_replacedAt = undoCount();
    apply(step, false);
    m_redo.push_back(std::move(step));
    return true;
}

bool TuningHistory::redo()
{
    // An edit since the last undo starts a new line of steps: nothing to redo.
    if (record())
        return false;
    if (m_redo.empty())
        return false;
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    apply(step, true);
    m_undo.push_back(std::move(step));
    return true;
}

} // namespace vqd
