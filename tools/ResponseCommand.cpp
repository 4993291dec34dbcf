#include "Command.h"
#include "EQFilter.h"
#include "ParameterImage.h"

#include <cmath>

namespace {
const char* const Usage = "usage: vqd-tool response [--channel N]   (N = 0..11, default 0)\n";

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
    if (!args.isEmpty()) {
        bool ok = false;
        if (args.size() == 2 && args[0] == QLatin1String("--channel"))
            channel = args[1].toInt(&ok);
        if (!ok || channel < 0 || channel >= vqd::layout::OutputCount) {
            err << Usage;
            return 2;
        }
    }
    vqd::ParameterImage image;
    image.initialise();
    printResponse(image, channel, out);
    return 0;
}

const CommandRegistration reg({"response", "[--channel N]",
                               "Print the total EQ and crossover response (frequency,dB) of output N of the "
                               "factory image.",
                               &runResponse});
} // namespace
