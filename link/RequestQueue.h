#pragma once

#include <QByteArray>
#include <QList>

#include <mutex>

namespace vqd {

// The requests waiting for the link, first in first out. Both threads append
// (the GUI thread's slots, the communication thread's connect-time reads); only
// the communication thread takes the head. Three lists kept in step under one
// lock: the frame, its progress value (0 = reports none) and, in upgrade mode
// only, its upgrade step id.
class RequestQueue
{
public:
    void append(const QByteArray& frame, int progress);
    void appendUpgradeStep(const QByteArray& frame, int progress, int step);

    // Copies the head out under the lock; false when the queue is empty. The
    // copy shares the frame's bytes, so nothing is allocated.
    bool head(QByteArray& frame, int& progress) const;
    int headUpgradeStep() const; // -1 when there is none
    // An accepted reply ends the head request: drops the head of every list that has one.
    void removeHead();
    void clear();

    bool isEmpty() const;
    int size() const;

private:
    // A standard mutex: ThreadSanitizer sees its ordering, which it cannot for Qt's contended path.
    mutable std::mutex m_lock;
    QList<QByteArray> m_frames;
    QList<int> m_progress;
    QList<int> m_upgradeSteps;
};

} // namespace vqd
