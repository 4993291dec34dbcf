#include "LinkSession.h"

#include "DataCommunication.h"
#include "ExitCodes.h"
#include "TransportFactory.h"

#include <QTimer>
#include <unistd.h>

namespace vqd {

namespace {
// 72 slot reads or 98 writes at the link's pace take a few seconds; a
// processor that stops answering drops the link after 5 s of its own.
constexpr int GiveUpMs = 120000;
} // namespace

LinkSession::LinkSession(QTextStream& err)
    : m_err(err), m_transport(createTransport()), m_link(m_image, m_pending, *m_transport)
{
    m_image.initialise();
    m_err.setCodec("UTF-8");
}

void LinkSession::finish(int code)
{
    m_code = code;
    m_loop.quit();
}

void LinkSession::progress(const char* what, int value, int maximum)
{
    if (maximum <= 0)
        return;
    const bool terminal = isatty(STDERR_FILENO);
    const bool last = value >= maximum;
    m_err << (terminal ? "\r" : "") << what << ": " << value << '/' << maximum
          << (terminal && !last ? "" : "\n") << Qt::flush;
}

int LinkSession::run(const std::function<void(DataCommunication*)>& onThread,
                     const std::function<void()>& onConnected)
{
    bool read = false;
    QObject::connect(&m_link, &LinkController::threadCreated, &m_loop,
                     [&, onThread](DataCommunication* thread) {
                         QObject::connect(thread, &DataCommunication::reDataOver, &m_loop, [&, onConnected] {
                             if (!read) {
                                 read = true;
                                 onConnected();
                             }
                         });
                         onThread(thread);
                     });
    QObject::connect(&m_link, &LinkController::connectedChanged, &m_loop, [this](bool connected) {
        if (!connected && m_code < 0) {
            m_err << "USB disconnected!\n";
            finish(exitcode::Failed);
        }
    });
    QTimer::singleShot(GiveUpMs, &m_loop, [this] {
        m_err << "the processor did not finish in time\n";
        finish(exitcode::Failed);
    });

    // As the tuner does: a claim left by an instance that ended without releasing it goes first.
    m_link.state().releaseClaim();
    m_link.SLOT_AutoConnectUSB();
    if (!m_link.isConnected()) {
        m_err << "No device connected\n";
        return exitcode::Failed;
    }
    m_loop.exec();
    if (m_link.isConnected())
        m_link.SLOT_USB_UnLink(false);
    return m_code;
}

} // namespace vqd
