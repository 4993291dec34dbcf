#include "Command.h"
#include "ExitCodes.h"
#include "LinkController.h"
#include "LinkSession.h"
#include "LinkState.h"
#include "Options.h"
#include "SerialNumber.h"
#include "Transport.h"
#include "TransportFactory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

// `list`: the processors attached (or simulators running), each with its path
// for --device, serial number and version, or that another program holds it.
namespace {
using namespace vqd;

struct Found
{
    QString path;
    bool inUse = false;
    QString serial;
    QString version;
};

QStringList attachedPaths()
{
    const std::unique_ptr<Transport> transport = createTransport();
    LinkState state(*transport);
    state.enumerate();
    QStringList paths = state.paths();
    // The same order on every run, whatever order the system reports them in.
    paths.sort();
    return paths;
}

// Connects to `path` as the tuner does, long enough for the connect-time reads.
bool identify(Found& found)
{
    QString discarded;
    QTextStream quiet(&discarded);
    LinkSession session(quiet, found.path);
    const int code = session.run([](DataCommunication*) {}, [&] { session.finish(exitcode::Ok); });
    found.inUse = code == exitcode::InUse;
    if (code != exitcode::Ok)
        return found.inUse;
    found.serial = serialNumber(session.image());
    found.version = session.link().state().versionText();
    return true;
}

int runList(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QStringList args = arguments;
    options::Output output = options::Output::Text;
    if (!options::takeOutput(args, &output, err) || !args.isEmpty()) {
        err << "usage: vqd-tool list [-o json]\n";
        return exitcode::Usage;
    }
    QList<Found> found;
    for (const QString& path : attachedPaths()) {
        Found f;
        f.path = path;
        // One that went away in between is not listed.
        if (identify(f))
            found.append(f);
    }
    if (output == options::Output::Json) {
        QJsonArray list;
        for (const Found& f : found)
            list.append(QJsonObject{{QStringLiteral("path"), f.path},
                                    {QStringLiteral("in_use"), f.inUse},
                                    {QStringLiteral("serial"), f.serial},
                                    {QStringLiteral("version"), f.version}});
        out << QJsonDocument(list).toJson(QJsonDocument::Indented);
    } else {
        for (const Found& f : found) {
            if (f.inUse)
                out << f.path << "\tin use by another program\n";
            else
                out << f.path << '\t' << f.serial << '\t' << f.version << '\n';
        }
    }
    if (found.isEmpty()) {
        err << "No device connected\n";
        return exitcode::NoDevice;
    }
    return exitcode::Ok;
}

const CommandRegistration reg({"list", "[-o json]",
                               "List the processors attached (or simulators running): the path that --device "
                               "takes, serial number and version, or that another program holds it.",
                               &runList});
} // namespace
