#pragma once

#include "LinkController.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PresetHost.h"
#include "PresetMessages.h"
#include "Transport.h"

#include <QEventLoop>
#include <QTextStream>

#include <functional>
#include <memory>

namespace vqd {
class DataCommunication;

// Preset messages go to stderr, one line each.
class CommandLineSink : public PresetMessageSink
{
public:
    explicit CommandLineSink(QTextStream& err) : m_err(err) {}
    void showPresetMessage(const PresetNotice& notice) override { m_err << notice.text << '\n'; }

private:
    QTextStream& m_err;
};

// The window's part of loading a file, for a process without pages.
class CommandLineHost : public PresetHost
{
public:
    explicit CommandLineHost(LinkController& link) : m_link(link) {}
    bool isConnected() const override { return m_link.isConnected(); }
    bool englishInterface() const override { return true; }
    void holdOffMirroring(int ms) override { m_link.holdOffMirroring(ms); }
    void resetEqPage() override {}
    void refreshPages(bool) override {}

private:
    LinkController& m_link;
};

// One connection of vqd-tool to the processor, made as the tuner makes it:
// `run` connects, hands each new communication thread to `onThread`, calls
// `onConnected` once the connect-time reads are in, and returns the exit code
// given to `finish`.
class LinkSession
{
public:
    explicit LinkSession(QTextStream& err);

    ParameterImage& image() { return m_image; }
    PendingOperations& pending() { return m_pending; }
    LinkController& link() { return m_link; }

    void finish(int code);
    // One line per step for scripts; on a terminal the count is rewritten in place.
    void progress(const char* what, int value, int maximum);

    int run(const std::function<void(DataCommunication*)>& onThread,
            const std::function<void()>& onConnected);

private:
    QTextStream& m_err;
    ParameterImage m_image;
    PendingOperations m_pending;
    std::unique_ptr<Transport> m_transport;
    LinkController m_link;
    QEventLoop m_loop;
    int m_code = -1;
};

} // namespace vqd
