#include "Command.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
QList<Command>& registry()
{
    static QList<Command> list;
    return list;
}

void printHelp(QTextStream& out)
{
    out << "Usage: vqd-tool COMMAND [ARGS]\n\nCommands:\n";
    QList<Command> sorted = commands();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return qstrcmp(a.name, b.name) < 0; });
    for (const Command& c : sorted)
        out << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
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
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printHelp(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const Command& c : commands()) {
        if (name == QLatin1String(c.name))
            return c.run(args, out, err);
    }
    err << "vqd-tool: unknown command '" << name << "'\n";
    printHelp(err);
    return 2;
}
