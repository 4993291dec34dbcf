#include "Command.h"
#include "DataCommunication.h"
#include "LinkController.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "Transport.h"
#include "TransportFactory.h"

#include <QEventLoop>
#include <QTimer>

namespace {
using namespace vqd;

// Connect-time reads take well under a second; a processor that answers
// slowly still gets the link's own 5 s per request before the link drops.
constexpr int GiveUpMs = 60000;

QString serialNumber(const ParameterImage& image)
{
    const ImageLock lock(image);
    const auto* text = reinterpret_cast<const char*>(image.systemBytes(lock) + sys::SerialNumber);
    return QString::fromLatin1(text, int(qstrnlen(text, sys::SerialNumberLength)));
}

int runStatus(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (!args.isEmpty()) {
        err << "usage: vqd-tool status\n";
        return 2;
    }
    ParameterImage image;
    image.initialise();
    PendingOperations pending;
    std::unique_ptr<Transport> transport = createTransport();
    LinkController link(image, pending, *transport);

    // As the tuner does: a claim left behind by an instance that ended without releasing it goes first.
    link.state().releaseClaim();

    QEventLoop loop;
    bool pagesRead = false;
    bool ok = false;
    QObject::connect(&link, &LinkController::threadCreated, &loop, [&](DataCommunication* thread) {
        QObject::connect(thread, &DataCommunication::reDataOver, &loop, [&] { pagesRead = true; });
    });
    // The first status read after the connect-time reads completes the picture.
    QObject::connect(&link, &LinkController::statusMirrored, &loop, [&] {
        if (pagesRead) {
            ok = true;
            loop.quit();
        }
    });
    QObject::connect(&link, &LinkController::connectedChanged, &loop, [&](bool connected) {
        if (!connected)
            loop.quit();
    });
    QTimer::singleShot(GiveUpMs, &loop, &QEventLoop::quit);

    link.SLOT_AutoConnectUSB();
    if (!link.isConnected()) {
        out << "No device connected\n";
        return 1;
    }
    loop.exec();
    if (!ok) {
        link.SLOT_USB_UnLink(false);
        err << "USB disconnected!\n";
        return 1;
    }

    const SystemRecord system = image.system();
    out << "version: " << link.state().versionText() << '\n';
    out << "serial: " << serialNumber(image) << '\n';
    out << "main_source: " << system.u8(sys::MainSource) << '\n';
    out << "mix_source: " << system.u8(sys::MixSource) << '\n';
    out << "master_volume: " << system.u16(sys::MasterGain) << '\n';
    out << "master_on: " << system.u8(sys::MasterOn) << '\n';
    out << "temperature: " << image.status(status::Temperature) << '\n';
    link.SLOT_USB_UnLink(false);
    return 0;
}

const CommandRegistration
    reg({"status", "",
         "Connect to the processor as the tuner does and print its version, serial number, "
         "sources, master volume, master on and temperature.",
         &runStatus});
} // namespace
