#pragma once

#include "SimDirectory.h"
#include "Transport.h"

#include <QFileSystemWatcher>
#include <QTimer>

#include <condition_variable>
#include <mutex>

namespace vqd {

// Reaches simulated processors (vqd-sim, or a SimServer in this process) over
// local sockets in their runtime folder. Each simulator's path is "sim:<name>".
// Arrival and removal are seen by watching the folder, with a slow poll behind
// it for simulators that were killed without removing their socket.
//
// Reads and writes run on the communication thread while open, close and
// enumerate run on the thread that owns the transport, so the socket is a
// plain descriptor with poll() time-outs; close shuts it down first, which
// wakes a read that waits, and closes it once no read or write uses it.
class SimTransport : public Transport
{
    Q_OBJECT
public:
    // The environment variable that chooses this transport: VQD_TRANSPORT=sim.
    static bool isSelected();

    explicit SimTransport(QObject* parent = nullptr);
    explicit SimTransport(const QString& folder, QObject* parent = nullptr);
    ~SimTransport() override;

    QString folder() const { return m_directory.folder(); }

    QStringList enumerate() override;
    bool open(const QString& path) override;
    bool isOpen() const override;
    bool openRefusedBusy() const override { return m_refusedBusy; }
    void purge() override;
    IoResult writeReport(const frame::Report& report, int waitMs = 20) override;
    IoResult readReport(frame::Report& report, int waitMs = 5000) override;
    void close() override;

    // Reads and writes under way: a test closes once a read has begun.
    int callsInProgress() const;

private:
    void rescan();
    // Borrows the descriptor for one read or write; -1 when closed or closing.
    int acquire();
    // Gives it back; true when a close is under way.
    bool release();

    SimDirectory m_directory;
    QFileSystemWatcher m_watcher;
    QTimer m_poll;
    QStringList m_known;

    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_fd = -1;
    int m_users = 0;
    bool m_closing = false;
    bool m_refusedBusy = false; // set by open, on the thread that owns the transport
};

} // namespace vqd
