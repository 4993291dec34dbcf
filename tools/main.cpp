/*
 * Starts the command-line tool and dispatches to its commands. Each command file adds itself to a
 * shared list through a static CommandRegistration, and main picks the command whose name equals
 * the first argument, handing it the remaining arguments with streams on stdout and stderr. Help
 * lists the registered commands sorted by name, followed by the exit-code table.
 */
#include "Command.h"
#include "ExitCodes.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
// A function-local static is built on its first call, so registrations made by other files' static
// initialisers find the list ready whatever order those files are initialised in.
QList<Command>& registry()
{
    static QList<Command> list;
    return list;
}

void printHelp(QTextStream& out)
{
    out << "Usage: vqd-tool COMMAND [ARGS]\n\nCommands:\n";
    // Registration order follows the order in which files are initialised, so a sorted copy gives
    // help a stable order.
    QList<Command> sorted = commands();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return qstrcmp(a.name, b.name) < 0; });
    for (const Command& c : sorted)
        out << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
    // The same table as the README's, for scripts that provision processors.
    out << "\nExit codes:\n"
        << "  " << exitcode::Ok << "  done\n"
        << "  " << exitcode::Failed
        << "  failed: a refused or unreadable file, a file that could not be written, a refused request\n"
        << "  " << exitcode::Usage << "  wrong command line\n"
        << "  " << exitcode::NoDevice << "  no processor attached (or no simulator running)\n"
        << "  " << exitcode::InUse
        << "  the processor is in use by another program (a tuner or another vqd-tool)\n"
        << "  " << exitcode::LinkLost
        << "  the processor stopped answering or was unplugged before anything was written to it\n"
        << "  " << exitcode::PartialDownload
        << "  the link was lost, or the processor refused a write, part-way through writing: it holds "
           "part of what was sent (after a push it is muted) until the same command is run again\n";
}
} // namespace

const QList<Command>& commands()
{
    return registry();
}

CommandRegistration::CommandRegistration(const Command& command)
{
    registry().append(command);
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    // A bare invocation prints help to stderr and exits with Usage, while an explicit --help or -h
    // prints it to stdout and exits with Ok.
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printHelp(args.isEmpty() ? err : out);
        return args.isEmpty() ? exitcode::Usage : exitcode::Ok;
    }
    const QString name = args.takeFirst();
    // The first command whose name matches wins, so a duplicate name only ever reaches the earlier
    // registration.
    for (const Command& c : commands()) {
        if (name == QLatin1String(c.name))
            return c.run(args, out, err);
    }
    err << "vqd-tool: unknown command '" << name << "'\n";
    printHelp(err);
    return exitcode::Usage;
}
