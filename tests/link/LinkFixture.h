#pragma once

#include "DataCommunication.h"
#include "EventWait.h"
#include "FrameCodec.h"
#include "ImageLock.h"
#include "LinkState.h"
#include "LinkTimings.h"
#include "LoopbackTransport.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "RequestQueue.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <mutex>

// A tool's link (image, flags, queue, thread) wired to a simulated processor
// in the same process, without the main window.
namespace linktest {

using namespace vqd;
using Copy = ParameterImage::Copy;

// The device claim lives in the settings store; each test program keeps its own.
inline void isolateSettings()
{
    static QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings(QString::fromLatin1(LinkState::SettingsOrganisation),
              QString::fromLatin1(LinkState::SettingsApplication))
        .clear();
}

// Limits short enough that a test sees a lost link at once, long enough that
// a busy machine does not lose a healthy one.
inline LinkTimings shortTimings()
{
    LinkTimings timings;
    timings.cycleLimitMs = 500;
    timings.readWaitMs = 500;
    return timings;
}

// The product's limits with a 1 ms pause between cycles: the simulated
// processor needs no pause, and tests of batches and edit sequences would
// otherwise spend most of their time in it.
inline LinkTimings quickCycles()
{
    LinkTimings timings;
    timings.cyclePauseMs = 1;
    return timings;
}

inline bool isStatusRead(const QByteArray& frame)
{
    return frame.size() > 9 && quint8(frame[4]) == frame::Read && frame[7] == 9 && frame[8] == 3;
}

// Records a signal of the communication thread in the test thread. (A
// QSignalSpy would record on the emitting thread while the test reads it.)
class ThreadSpy : public QObject
{
public:
    template <typename Sender, typename... Args> ThreadSpy(Sender* sender, void (Sender::*signal)(Args...))
    {
        connect(
            sender, signal, this,
            [this](Args... args) { m_calls.append(QVariantList{QVariant::fromValue(args)...}); },
            Qt::QueuedConnection);
    }

    int count() const { return m_calls.size(); }
    const QVariantList& at(int i) const { return m_calls.at(i); }
    const QVariantList& last() const { return m_calls.last(); }
    void clear() { m_calls.clear(); }
    bool wait(int timeoutMs = 5000)
    {
        const int before = count();
        return waitUntil([&] { return count() > before; }, timeoutMs);
    }

private:
    QList<QVariantList> m_calls;
};

class LinkFixture
{
public:
    ParameterImage image;
    PendingOperations pending;
    LoopbackTransport transport;
    LinkState state{transport};
    RequestQueue queue;
    DataCommunication* comm = nullptr;
    // Given to the thread that connectLink() starts.
    LinkTimings timings = quickCycles();

    LinkFixture()
    {
        image.initialise();
        // The fixture keeps its own log under a standard mutex: the processor's
        // own lock is invisible to ThreadSanitizer.
        sim().setRequestHook([this](const QByteArray& frame) {
            std::lock_guard<std::mutex> lock(m_logLock);
            m_log.append(QByteArray(frame.constData(), frame.size()));
        });
    }

    QVector<QByteArray> requestLog() const
    {
        std::lock_guard<std::mutex> lock(m_logLock);
        QVector<QByteArray> copy;
        for (const QByteArray& f : m_log)
            copy.append(QByteArray(f.constData(), f.size()));
        return copy;
    }
    int requestCount() const
    {
        std::lock_guard<std::mutex> lock(m_logLock);
        return m_count + m_log.size();
    }
    void clearLog()
    {
        std::lock_guard<std::mutex> lock(m_logLock);
        m_count += m_log.size();
        m_log.clear();
    }
    ~LinkFixture() { stopLink(); }

    SimProcessor& sim() { return transport.processor(); }

    // Connects as the main window does and waits for the connect-time reads.
    bool connectLink()
    {
        if (!state.connect())
            return false;
        state.setConnected(true);
        comm = new DataCommunication(image, pending, state, queue);
        comm->setTimings(timings);
        // Queued to this thread: a signal spy would record on the communication thread.
        // The connection goes with the thread object: disconnected while the thread
        // emits, it would be freed there, ordered only by Qt's own locks.
        m_allRead = false;
        QObject::connect(comm, &DataCommunication::reDataOver, &transport, [this] { m_allRead = true; });
        queue.clear();
        comm->queueRead(frame::SystemClass, sysid::Version, 0, 0);
        comm->start();
        if (!waitUntil([this] { return m_allRead; }, 5000))
            qWarning("the connect-time reads did not end");
        return m_allRead;
    }

    void stopLink()
    {
        if (!comm)
            return;
        comm->stop();
        state.close();
        delete comm;
        comm = nullptr;
    }

    // Sets bytes of the working copy under the image lock, so that one poll sees them all.
    // channel -1: system record; -2: music block; 0..11: output block.
    void setBytes(int channel, int offset, const QByteArray& bytes)
    {
        const ImageLock lock(image);
        quint8* base = channel == -1   ? image.systemBytes(lock)
                       : channel == -2 ? image.musicBytes(lock)
                                       : image.outputBytes(lock, channel);
        std::memcpy(base + offset, bytes.constData(), size_t(bytes.size()));
    }

    bool imageSettled() const
    {
        const ImageLock lock(image);
        return std::memcmp(image.systemBytes(lock, Copy::Working), image.systemBytes(lock, Copy::Shadow),
                           48) == 0 &&
               std::memcmp(image.groupBytes(lock, 0, Copy::Working) + layout::MusicBlockOffset,
                           image.groupBytes(lock, 0, Copy::Shadow) + layout::MusicBlockOffset,
                           layout::GroupSize - layout::MusicBlockOffset) == 0;
    }

    // Idle: nothing differs, nothing pending, and the processor sees status reads again.
    bool idle()
    {
        const QVector<QByteArray> log = requestLog();
        return log.size() >= 3 && isStatusRead(log.last()) && isStatusRead(log.at(log.size() - 2)) &&
               !pending.nameSend && !pending.programModified && !pending.presetTransferHold && imageSettled();
    }

    // A poll may have copied a record to the shadow copy while its request has
    // not reached the queue yet: idle counts only when it holds across two more
    // requests.
    bool waitIdle(int timeoutMs = 10000)
    {
        return waitUntilSettled([this] { return idle(); }, [this] { return requestCount(); }, timeoutMs);
    }

    QVector<QByteArray> requestsBesidesStatus()
    {
        QVector<QByteArray> frames;
        for (const QByteArray& f : requestLog())
            if (!isStatusRead(f))
                frames.append(f);
        return frames;
    }

private:
    mutable std::mutex m_logLock;
    QVector<QByteArray> m_log;
    int m_count = 0;
    bool m_allRead = false;
};

} // namespace linktest
