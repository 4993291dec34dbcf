#pragma once

#include <QStringList>
#include <QTextStream>

// A subcommand of vqd-tool. Each lives in a file of its own and registers itself
// with a static `CommandRegistration`.
struct Command
{
    const char* name;
    const char* usage;   // one line for --help, after the name
    const char* summary; // what it does
    int (*run)(const QStringList& args, QTextStream& out, QTextStream& err);
};

const QList<Command>& commands();

struct CommandRegistration
{
    explicit CommandRegistration(const Command& command);
};
