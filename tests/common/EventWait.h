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
