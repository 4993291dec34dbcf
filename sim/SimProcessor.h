#pragma once

#include "FrameCodec.h"
#include "SimFaults.h"
#include "SimMemory.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>
#include <mutex>

namespace vqd {

// A processor without hardware: it takes the tool's output reports, answers
// each request frame with at most one reply frame and keeps a parameter memory
// of the processor's layout. Thread-safe: a transport feeds it on the
// communication thread while a test reads its memory.
class SimProcessor
{
public:
    static const char* const VersionText; // "MPNV-DV2.00"
    static constexpr int StatusLength = layout::StatusCount;

    explicit SimProcessor(const QString& name = QStringLiteral("sim"));

    QString name() const { return m_name; }
    // "VQD-R260-..." , kept in system bytes 56..95.
    QString serialNumber() const;

    void setFaults(const SimFaults& faults);
    SimFaults faults() const;

    // Takes one 65-byte output report. Once a whole request frame has arrived,
    // returns the input reports of the answer (empty while a frame is still
    // incomplete, and for requests the processor leaves unanswered), and in
    // `delayMs` how long the answer takes (the latency fault, the erase time).
    QVector<frame::Report> feed(const frame::Report& report, int* delayMs = nullptr);
    // Splits a whole request frame into reports and feeds them.
    QVector<frame::Report> request(const QByteArray& frame);
    // A new connection starts with a clean receiver.
    void resetReceiver();

    // True once the unplug fault has struck, or a restart step was answered:
    // the processor answers nothing more until it is plugged in again.
    bool unplugged() const;
    // True once the freeze fault has struck: the server stops serving altogether.
    bool frozen() const;
    // After a restart step: how long the processor stays away (0 when it left by the unplug fault).
    int comesBackAfterMs() const;
    // Whether the firmware loader runs (from the first restart step to the finish step).
    bool inLoader() const;
    // How many firmware upgrades reached their finish step.
    int firmwareInstalls() const;
    // Plugged in again (the memory is kept); the request count starts again.
    void replug();

    int requestCount() const;
    // Every request frame taken, from the first sync byte to the end byte.
    QVector<QByteArray> requestLog() const;
    void clearLog();
    // Called (on the feeding thread, outside the processor's lock) for every request frame taken.
    void setRequestHook(std::function<void(const QByteArray& frame)> hook);

    // Memory access for tests and tools.
    QByteArray memory() const;
    bool setMemory(const QByteArray& bytes);
    QByteArray systemRecord() const;
    QByteArray group(int group) const;
    QByteArray outputBlock(int channel, int group = 0) const;
    QByteArray musicBlock(int group = 0) const;
    QByteArray statusBytes() const;
    int temperature() const;
    void factoryReset();

    // The memory is written to `fileName` after every change it accepts (empty: never).
    void setStateFile(const QString& fileName);
    bool saveState(const QString& fileName) const;
    bool loadState(const QString& fileName);

private:
    struct Answer
    {
        QByteArray frame;
        bool changed = false; // memory changed: the state file is rewritten
    };

    QVector<frame::Report> handleFrame(const QByteArray& requestFrame);
    Answer answer(const frame::Header& h, const quint8* payload);
    Answer answerRead(const frame::Header& h);
    Answer answerWrite(const frame::Header& h, const quint8* payload);
    Answer answerSystemRead(const frame::Header& h);
    Answer answerSystemWrite(const frame::Header& h, const quint8* payload);
    Answer answerUpgradeStep(const frame::Header& h);
    QByteArray statusLocked() const;
    void driftTemperature();

    const QString m_name;
    // A standard mutex: the tests read the log while the link thread writes, and
    // ThreadSanitizer cannot see the ordering of Qt's contended mutexes.
    mutable std::mutex m_mutex;
    SimMemory m_memory;
    SimFaults m_faults;
    frame::Receiver m_receiver;
    QVector<QByteArray> m_log;
    std::function<void(const QByteArray&)> m_hook;
    QString m_stateFile;
    int m_requests = 0;
    bool m_unplugged = false;
    bool m_frozen = false;
    int m_comesBackAfterMs = 0;
    bool m_loader = false;
    bool m_loaderHung = false;
    int m_installs = 0;
    int m_replyDelayMs = 0;
    int m_temperature = 38;
    int m_statusReads = 0;
    quint32 m_drift;
};

} // namespace vqd
