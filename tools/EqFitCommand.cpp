#include "EqCommands.h"
#include "ExitCodes.h"

int runEqFit(const QStringList&, QTextStream&, QTextStream& err)
{
    err << "vqd-tool eq fit: not built yet\n";
    return exitcode::Failed;
}
