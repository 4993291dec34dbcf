/*
 * Connects to the processor, waits until the connect-time reads and a status read that follows
 * them have both arrived, then prints system fields from the parameter image, either as indented
 * JSON or as "name: value" lines. The session's two callbacks share the pagesRead flag: the second
 * one sets it, and the statusMirrored handler from the first only finishes the session once it is
 * set.
 */
#include "Command.h"
#include "DataCommunication.h"
#include "ExitCodes.h"
#include "LinkController.h"
#include "LinkSession.h"
#include "Options.h"
#include "ParameterImage.h"
#include "SerialNumber.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
using namespace vqd;

int runStatus(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QStringList args = arguments;
    QString device;
    options::Output output = options::Output::Text;
    // Each option taker removes its own flags from args, so any word left over is not a known
    // option and is a usage error.
    if (!options::takeDevice(args, &device, err) || !options::takeOutput(args, &output, err) ||
        !args.isEmpty()) {
        err << "usage: vqd-tool status [--device PATH] [-o json]\n";
        return exitcode::Usage;
    }
    LinkSession session(err, device);
    // A statusMirrored that arrives before run's second callback has set this flag is ignored, so
    // the session cannot end before the connect-time reads are in.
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
    // Any code other than Ok, whether from the connection or the link, is returned as it is and
    // nothing is printed.
    if (code != exitcode::Ok)
        return code;

    const ParameterImage& image = session.image();
    const SystemRecord system = image.system();
    // One ordered list feeds both outputs. The path must stay first, because the text output drops
    // the first entry. The system fields are the stored codes, printed as they are.
    const QList<QPair<QString, QJsonValue>> fields{
        {QStringLiteral("path"), session.link().state().currentPath()},
        {QStringLiteral("version"), session.link().state().versionText()},
        {QStringLiteral("serial"), serialNumber(image)},
        {QStringLiteral("main_source"), system.u8(sys::MainSource)},
        {QStringLiteral("mix_source"), system.u8(sys::MixSource)},
        {QStringLiteral("master_volume"), system.u16(sys::MasterGain)},
        {QStringLiteral("master_on"), system.u8(sys::MasterOn)},
        {QStringLiteral("temperature"), image.status(status::Temperature)}};
    if (output == options::Output::Json) {
        QJsonObject object;
        for (const auto& field : fields)
            object.insert(field.first, field.second);
        // QJsonObject keeps its keys sorted, so the JSON keys come out alphabetically rather than
        // in the list's order.
        out << QJsonDocument(object).toJson(QJsonDocument::Indented);
        return exitcode::Ok;
    }
    // The path is new; scripts read the other lines as they always were.
    for (const auto& field : fields.mid(1))
        out << field.first << ": " << field.second.toVariant().toString() << '\n';
    return exitcode::Ok;
}

const CommandRegistration
    reg({"status", "[--device PATH] [-o json]",
         "Connect to the processor as the tuner does and print its version, serial number, "
         "sources, master volume, master on and temperature.",
         &runStatus});
} // namespace
