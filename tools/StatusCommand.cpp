#include "Command.h"
#include "DataCommunication.h"
#include "ExitCodes.h"
#include "LinkController.h"
#include "LinkSession.h"
#include "ParameterImage.h"

namespace {
using namespace vqd;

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
        return exitcode::Usage;
    }
    LinkSession session(err);
    bool pagesRead = false;
    const int code = session.run(
        [&](DataCommunication*) {
            // The first status read after the connect-time reads completes the picture.
            QObject::connect(&session.link(), &LinkController::statusMirrored, &session.link(), [&] {
                if (pagesRead)
                    session.finish(exitcode::Ok);
            });
        },
        [&] { pagesRead = true; });
    if (code != exitcode::Ok)
        return code;

    const ParameterImage& image = session.image();
    LinkController& link = session.link();
    const SystemRecord system = image.system();
    out << "version: " << link.state().versionText() << '\n';
    out << "serial: " << serialNumber(image) << '\n';
    out << "main_source: " << system.u8(sys::MainSource) << '\n';
    out << "mix_source: " << system.u8(sys::MixSource) << '\n';
    out << "master_volume: " << system.u16(sys::MasterGain) << '\n';
    out << "master_on: " << system.u8(sys::MasterOn) << '\n';
    out << "temperature: " << image.status(status::Temperature) << '\n';
    return exitcode::Ok;
}

const CommandRegistration
    reg({"status", "",
         "Connect to the processor as the tuner does and print its version, serial number, "
         "sources, master volume, master on and temperature.",
         &runStatus});
} // namespace
