#pragma once

#include <QStringList>
#include <QTextStream>

// The verbs of `vqd-tool eq`, each in a file of its own; the arguments follow the verb.
int runEqExport(const QStringList& args, QTextStream& out, QTextStream& err);
int runEqImport(const QStringList& args, QTextStream& out, QTextStream& err);
int runEqFit(const QStringList& args, QTextStream& out, QTextStream& err);
