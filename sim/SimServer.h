#pragma once

#include "SimDirectory.h"
#include "SimProcessor.h"

#include <QString>

#include <atomic>
#include <thread>

namespace vqd {

// Serves one SimProcessor on a local socket in the simulators' runtime folder,
// so that a SimTransport in another process (or in this one) can reach it.
// One client at a time: a second client is refused, just as a second open of
// the real device fails while it is held. Each 65-byte report travels as one
// message of a sequenced-packet socket; on connection the server sends one
// byte, 'A' when the client is accepted, 'B' when the processor is busy.
//
// The server runs on its own thread; no event loop is needed.
class SimServer
{
public:
    static constexpr char Accepted = 'A';
    static constexpr char Busy = 'B';

    SimServer(SimProcessor& processor, const QString& name,
              const QString& folder = SimDirectory::defaultFolder());
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Binds the socket and starts serving; false with a reason when the name
    // is taken by a running simulator or the socket cannot be made.
    bool start(QString* error = nullptr);
    // Stops serving, drops the client and removes the socket and lock files.
    void stop();
    // False after stop() and once the processor's unplug fault has struck.
    bool isRunning() const { return m_running; }

    QString name() const { return m_name; }
    QString path() const { return SimDirectory::pathFor(m_name); }
    QString socketFile() const { return m_directory.socketFile(m_name); }

private:
    void run();
    void cleanUp();
    // Binds and listens under the socket's name (through a staging name, so
    // the socket appears only once it accepts clients).
    bool listenSocket(QString* error);
    // A restart: the socket goes, and comes back after `ms` (false when stopped meanwhile).
    bool restart(int ms);

    SimProcessor& m_processor;
    const QString m_name;
    const SimDirectory m_directory;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopRequested{false};
    int m_listenFd = -1;
    int m_lockFd = -1;
    int m_wakeFds[2] = {-1, -1};
};

} // namespace vqd
