#include "Command.h"
#include "EQFilter.h"
#include "ExitCodes.h"
#include "FileRefusal.h"
#include "ParameterImage.h"
#include "PresetDocument.h"

#include <cmath>

namespace {
const char* const Usage =
    "usage: vqd-tool response [--channel N] [FILE]   (N = 0..11, default 0; FILE a preset file)\n";

// One line per grid point: the frequency as the EQ frequency table writes it,
// then the channel's total response in dB.
void printResponse(vqd::ParameterImage& image, int channel, QTextStream& out)
{
    vqd::EQFilter filter(image);
    // The plot size does not change the response; any valid area will do.
    filter.setPlotArea(40, 10, 759, 249, channel);
    const auto& total = filter.totalResponse();
    for (int i = 0; i < vqd::EQFilter::PointCount; ++i) {
        out << QString::number(vqd::scales::frequencyAt(i)) << ','
            << (std::isnan(total[size_t(i)]) ? QStringLiteral("nan")
                                             : QString::number(total[size_t(i)], 'f', 4))
            << '\n';
    }
}

int runResponse(const QStringList& args, QTextStream& out, QTextStream& err)
{
    int channel = 0;
    QStringList rest = args;
    if (!rest.isEmpty() && rest[0] == QLatin1String("--channel")) {
        bool ok = false;
        if (rest.size() >= 2)
            channel = rest[1].toInt(&ok);
        if (!ok || channel < 0 || channel >= vqd::layout::OutputCount) {
            err << Usage;
            return exitcode::Usage;
        }
        rest = rest.mid(2);
    }
    if (rest.size() > 1 || (rest.size() == 1 && rest[0].startsWith(QLatin1String("--")))) {
        err << Usage;
        return exitcode::Usage;
    }
    vqd::ParameterImage image;
    image.initialise();
    if (!rest.isEmpty()) {
        // Group 0 of the file, loaded as the tuner opens it.
        vqd::PresetDocument document(image);
        document.setEnglish(true);
        if (!document.readAsOpened(rest[0])) {
            refuseFile(err, rest[0], document.errorString());
            return exitcode::Failed;
        }
    }
    printResponse(image, channel, out);
    return exitcode::Ok;
}

const CommandRegistration reg({"response", "[--channel N] [FILE]",
                               "Print the total EQ and crossover response (frequency,dB) of output N of the "
                               "factory image, or of group 0 of a preset file.",
                               &runResponse});
} // namespace
