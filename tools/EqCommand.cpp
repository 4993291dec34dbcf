#include "Command.h"
#include "EqCommands.h"
#include "ExitCodes.h"

// `eq`: an output's EQ and crossovers to and from the filter lists of
// measurement programs, and the fit of its bands to a measurement.
namespace {

int runEq(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString verb = args.value(0);
    const QStringList rest = args.mid(1);
    if (verb == QLatin1String("export"))
        return runEqExport(rest, out, err);
    if (verb == QLatin1String("import"))
        return runEqImport(rest, out, err);
    if (verb == QLatin1String("fit"))
        return runEqFit(rest, out, err);
    err << "usage: vqd-tool eq export|import|fit --channel N ...\n";
    return exitcode::Usage;
}

const CommandRegistration
    reg({"eq",
         "export --channel N [--preset FILE] [--format apo|rew|biquad] | import --channel N "
         "[--preset FILE] [--apo-channel NAME] FILTERS | fit --channel N --measurement FILE [--target FILE] "
         "[--max-boost DB] [--bands K] [--from HZ] [--to HZ] [--preset FILE]; on a processor, --device PATH "
         "picks one",
         "An output's EQ and crossovers as a measurement program's filter list, a filter "
         "list onto the output, or the bands fitted to a measurement; on the processor, or "
         "in a preset file with --preset.",
         &runEq});
} // namespace
