#pragma once

#include <QString>
#include <QTextStream>

// How every subcommand refuses a file: its name and the reason on one line of
// stderr, so that a script's log says which file and why.
inline void refuseFile(QTextStream& err, const QString& path, const QString& reason)
{
    err << "vqd-tool: " << path << ": " << reason << '\n';
}
