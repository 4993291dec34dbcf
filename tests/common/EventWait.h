#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

// Waits until `done` holds, serving this thread's events as they come.
//
// QTest::qWaitFor sleeps up to 10 ms between looks, and the link's relay
// waits for its calls into this thread to be served: a test that waits for a
// link busy with thousands of records would spend most of its time asleep.
// Here the thread sleeps only until the next event, and a short tick makes it
// look again at what other threads changed without posting an event.
template <typename Done> bool waitUntil(Done done, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    QTimer tick;
    tick.start(1);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Waits until the link is idle and stays idle: `idle` must hold again once
// `requestCount` has grown by two more requests, because a poll may have
// copied a record to the shadow copy before its request reached the queue.
template <typename Idle, typename Count>
bool waitUntilSettled(Idle idle, Count requestCount, int timeoutMs = 10000)
{
    int settledAt = -1;
    return waitUntil(
        [&] {
            const int count = requestCount();
            if (settledAt < 0) {
                if (idle())
                    settledAt = count;
                return false;
            }
            if (count < settledAt + 2)
                return false;
            if (idle())
                return true;
            settledAt = -1;
            return false;
        },
        timeoutMs);
}
