/*
 * Each call takes the one mutex, so a frame, its progress value and any step id are added or
 * removed together. append() adds no step id, so headUpgradeStep() matches the head frame only
 * while every entry since the last clear() came from appendUpgradeStep().
 */
#include "RequestQueue.h"

namespace vqd {

void RequestQueue::append(const QByteArray& frame, int progress)
{
    std::lock_guard<std::mutex> locker(m_lock);
    m_frames.append(frame);
    m_progress.append(progress);
}

void RequestQueue::appendUpgradeStep(const QByteArray& frame, int progress, int step)
{
    std::lock_guard<std::mutex> locker(m_lock);
    m_frames.append(frame);
    m_progress.append(progress);
    m_upgradeSteps.append(step);
}

bool RequestQueue::head(QByteArray& frame, int& progress) const
{
    std::lock_guard<std::mutex> locker(m_lock);
    if (m_frames.isEmpty())
        return false;
    frame = m_frames.first();
    // Every append grows the progress list along with the frame list, so the 0 fallback is only a
    // guard.
    progress = m_progress.isEmpty() ? 0 : m_progress.first();
    return true;
}

int RequestQueue::headUpgradeStep() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_upgradeSteps.isEmpty() ? -1 : m_upgradeSteps.first();
}

void RequestQueue::removeHead()
{
    std::lock_guard<std::mutex> locker(m_lock);
    // Each list is trimmed on its own, so calling this on an empty queue changes nothing.
    if (!m_frames.isEmpty())
        m_frames.removeFirst();
    if (!m_progress.isEmpty())
        m_progress.removeFirst();
    if (!m_upgradeSteps.isEmpty())
        m_upgradeSteps.removeFirst();
}

void RequestQueue::clear()
{
    std::lock_guard<std::mutex> locker(m_lock);
    m_frames.clear();
    m_progress.clear();
    m_upgradeSteps.clear();
}

bool RequestQueue::isEmpty() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_frames.isEmpty();
}

int RequestQueue::size() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_frames.size();
}

} // namespace vqd
