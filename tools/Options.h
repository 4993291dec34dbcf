#pragma once

#include <QStringList>
#include <QTextStream>

// Options shared by several subcommands, taken out of the argument list so
// that what is left are the subcommand's own arguments.
namespace options {

// Removes `name VALUE` from `args` and returns VALUE; `present` tells whether
// the option was there, `complete` false when it ended the list without a value.
inline QString take(QStringList& args, const char* name, bool* present, bool* complete)
{
    *present = false;
    *complete = true;
    const int at = args.indexOf(QLatin1String(name));
    if (at < 0)
        return QString();
    *present = true;
    if (at + 1 >= args.size()) {
        *complete = false;
        args.removeAt(at);
        return QString();
    }
    const QString value = args.at(at + 1);
    args.erase(args.begin() + at, args.begin() + at + 2);
    return value;
}

enum class Output
{
    Text,
    Json
};

// `-o json` or `-o text` (the default); false, with a message, for anything else.
inline bool takeOutput(QStringList& args, Output* output, QTextStream& err)
{
    bool present = false;
    bool complete = true;
    const QString value = take(args, "-o", &present, &complete);
    *output = Output::Text;
    if (!present)
        return true;
    if (complete && value == QLatin1String("json")) {
        *output = Output::Json;
        return true;
    }
    if (complete && value == QLatin1String("text"))
        return true;
    err << "vqd-tool: -o takes json or text\n";
    return false;
}

// `--device PATH`: the processor to use when several are attached (vqd-tool list shows them).
inline bool takeDevice(QStringList& args, QString* device, QTextStream& err)
{
    bool present = false;
    bool complete = true;
    *device = take(args, "--device", &present, &complete);
    if (present && (!complete || device->isEmpty())) {
        err << "vqd-tool: --device takes a processor's path, as vqd-tool list shows it\n";
        return false;
    }
    return true;
}

} // namespace options
