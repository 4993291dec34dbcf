#pragma once

#include "LinkController.h"
#include "LinkTimings.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PresetHost.h"
#include "PresetMessages.h"
#include "TransferBatch.h"
#include "Transport.h"

#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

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
//
// There is no limit on the whole run: a slow processor that answers every
// request within its limit gets all the time it needs. A request that runs
// over its limit drops the link; a watchdog, re-armed by every answer, ends a
// run in which nothing was answered for a few request limits, whatever the cause.
class LinkSession
{
public:
    // The per-request limit comes from VQD_REQUEST_LIMIT_MS when that is set,
    // and the firmware loader's second from VQD_UPGRADE_SECOND_MS, so that
    // tests need not wait for the processor's real 5 s or the loader's pauses.
    static LinkTimings timingsFromEnvironment();
    // Says why the link did not come up, on `err`, and returns the exit code.
    static int reportConnectFailure(const LinkState& state, QTextStream& err);

    // `device`: the path of the processor to use; empty: the first free one.
    explicit LinkSession(QTextStream& err, const QString& device = QString());

    ParameterImage& image() { return m_image; }
    PendingOperations& pending() { return m_pending; }
    LinkController& link() { return m_link; }

    void finish(int code);
    // On a terminal, a bar rewritten in place; on a pipe nothing, since a
    // script reads only the outcome.
    void progress(const char* what, int value, int maximum);
    // What to say, and which code to return, when the link is lost before
    // finish(); by default that the link was lost, with exitcode::LinkLost.
    void setLinkLostHandler(std::function<int()> handler) { m_onLost = std::move(handler); }
    // The writing batch the lost link cut off part-way, if any (for the handler).
    const TransferBatch& cutOff() const { return m_cut; }
    // The link was dropped because the processor refused a request, not
    // because it went silent or away (for the handler).
    bool refused() const { return m_link.lastDropRefused(); }

    int run(const std::function<void(DataCommunication*)>& onThread,
            const std::function<void()>& onConnected);

private:
    void answered();
    void linkLost();
    void endProgressLine();

    QTextStream& m_err;
    ParameterImage m_image;
    PendingOperations m_pending;
    std::unique_ptr<Transport> m_transport;
    LinkController m_link;
    QEventLoop m_loop;
    QTimer m_watchdog;
    std::function<int()> m_onLost;
    TransferBatch m_cut;
    bool m_progressLineOpen = false;
    int m_code = -1;
};

} // namespace vqd
