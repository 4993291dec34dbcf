#include "EqCommands.h"
#include "ExitCodes.h"

int runEqExport(const QStringList&, QTextStream&, QTextStream& err)
{
    err << "vqd-tool eq export: not built yet\n";
    return exitcode::Failed;
}

int runEqImport(const QStringList&, QTextStream&, QTextStream& err)
{
    err << "vqd-tool eq import: not built yet\n";
    return exitcode::Failed;
}
