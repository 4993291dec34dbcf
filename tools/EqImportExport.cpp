#include "DataCommunication.h"
#include "EqCommands.h"
#include "ExitCodes.h"
#include "FileRefusal.h"
#include "FilterDesign.h"
#include "FilterList.h"
#include "FilterMapping.h"
#include "ImageLock.h"
#include "LinkController.h"
#include "LinkSession.h"
#include "Options.h"
#include "ParameterImage.h"
#include "PresetDocument.h"
#include "PresetFileRead.h"
#include "ValueScales.h"

#include <atomic>
#include <cmath>

// `eq export` and `eq import`: an output's bands and crossovers as the filter
// lists of measurement programs and auto-EQ tools, and such a list onto the
// output, on the processor or in a preset file.
namespace {
using namespace vqd;
using namespace vqd::roomeq;

const char* const ExportUsage =
    "usage: vqd-tool eq export --channel N [--preset FILE] [--format apo|rew|biquad] "
    "[--device PATH]   (N = 0..11)\n";
const char* const ImportUsage = "usage: vqd-tool eq import --channel N [--preset FILE] [--apo-channel NAME] "
                                "[--device PATH] FILTERS   (N = 0..11)\n";

struct Arguments
{
    int channel = -1;
    QString preset;
    QString format = QStringLiteral("apo");
    QString apoChannel;
    QString device;
    QStringList rest;
};

// Options in any order; false (the usage is the caller's) when one is wrong.
bool parseArguments(QStringList args, bool import, Arguments& a, QTextStream& err)
{
    if (!options::takeDevice(args, &a.device, err))
        return false;
    bool present = false, complete = true;
    const QString channel = options::take(args, "--channel", &present, &complete);
    bool ok = false;
    a.channel = channel.toInt(&ok);
    if (!present || !complete || !ok || a.channel < 0 || a.channel >= layout::OutputCount)
        return false;
    a.preset = options::take(args, "--preset", &present, &complete);
    if (present && (!complete || a.preset.isEmpty()))
        return false;
    if (import) {
        a.apoChannel = options::take(args, "--apo-channel", &present, &complete);
        if (present && (!complete || a.apoChannel.isEmpty()))
            return false;
    } else {
        const QString format = options::take(args, "--format", &present, &complete);
        if (present) {
            if (!complete || (format != QLatin1String("apo") && format != QLatin1String("rew") &&
                              format != QLatin1String("biquad")))
                return false;
            a.format = format;
        }
    }
    for (const QString& arg : args)
        if (arg.startsWith(QLatin1String("--")))
            return false;
    a.rest = args;
    return import ? a.rest.size() == 1 : a.rest.isEmpty();
}

QString exportText(const ParameterImage& image, const Arguments& a, const QString& source)
{
    const ExportFormat format = a.format == QLatin1String("biquad") ? ExportFormat::Biquads
                                : a.format == QLatin1String("rew")  ? ExportFormat::FilterSettings
                                                                    : ExportFormat::Apo;
    return roomeq::exportText(image, a.channel, format, source);
}

// Group 0 of a preset file into `image`, read as the tuner opens it.
bool loadPreset(ParameterImage& image, PresetDocument& document, const QString& path, bool* single,
                QTextStream& err)
{
    image.initialise();
    document.setEnglish(true);
    const FileRead file = readPresetFile(path);
    if (!document.readAsOpened(path, file, single)) {
        refuseFile(err, path, document.errorString());
        return false;
    }
    return true;
}

int runExportFromPreset(const Arguments& a, QTextStream& out, QTextStream& err)
{
    ParameterImage image;
    PresetDocument document(image);
    if (!loadPreset(image, document, a.preset, nullptr, err))
        return exitcode::Failed;
    out << exportText(image, a, a.preset);
    return exitcode::Ok;
}

int runExportFromProcessor(const Arguments& a, QTextStream& out, QTextStream& err)
{
    LinkSession session(err, a.device);
    const int code = session.run([](DataCommunication*) {}, [&] { session.finish(exitcode::Ok); });
    if (code == exitcode::Ok)
        out << exportText(session.image(), a, QStringLiteral("the processor"));
    return code;
}

QString filterText(const Filter& f)
{
    return QStringLiteral("%1 Hz %2 dB Q %3")
        .arg(f.frequency, 0, 'f', f.frequency < 100 ? 1 : 0)
        .arg(f.gainDb, 0, 'f', 1)
        .arg(f.q, 0, 'f', 3);
}

QString crossoverText(const CrossoverCode& code)
{
    static const char* const types[] = {"Linkwitz-Riley", "Bessel", "Butterworth"};
    return QStringLiteral("%1 Hz %2 %3 dB/oct")
        .arg(code.frequency)
        .arg(QLatin1String(types[code.type]))
        .arg(6 * (code.slope + 1));
}

QString lineNumbers(const QVector<Filter>& filters)
{
    QStringList numbers;
    for (const Filter& f : filters)
        numbers << QString::number(f.line);
    return numbers.join(QStringLiteral(", "));
}

// One line per band and crossover, from what the list said to what the
// processor will make, then the largest difference between the two.
void printMapping(const FilterList& list, const Mapping& m, QTextStream& out)
{
    for (const MappedBand& band : m.mapped) {
        const BandCode& to = band.to;
        const double grid = gridFrequencyOf(to.frequency);
        out << QStringLiteral("band %1: %2 (line %3) -> %4 Hz %5 dB Q %6\n")
                   .arg(band.band + 1, 2)
                   .arg(filterText(band.from))
                   .arg(band.from.line)
                   .arg(grid, 0, 'f', grid < 100 ? 1 : 0)
                   .arg(scales::gainCodeToDb(to.gainCode), 0, 'f', 1)
                   .arg(octavesToQ(scales::bandwidthCodeToOctaves(to.widthCode)), 0, 'f', 3);
    }
    if (m.setHighPass)
        out << "high-pass: line " << lineNumbers(m.highPassFilters) << " -> " << crossoverText(m.highPass)
            << '\n';
    if (m.setLowPass)
        out << "low-pass: line " << lineNumbers(m.lowPassFilters) << " -> " << crossoverText(m.lowPass)
            << '\n';
    if (m.setGain)
        out << QStringLiteral("channel gain: preamp %1 dB (line %2) -> %3 dB\n")
                   .arg(list.preampDb, 0, 'f', 1)
                   .arg(list.preampLine)
                   .arg(m.gainCode / 10.0 - 60.0, 0, 'f', 1);
    const QuantisationReport report = quantisationReport(list, m);
    out << QStringLiteral("largest difference from the list over 20 Hz - 20 kHz: %1 dB at %2 Hz\n")
               .arg(report.maxDifferenceDb, 0, 'f', 2)
               .arg(report.atHz, 0, 'f', 0);
}

// The list from the file, or a message and false.
bool readList(const Arguments& a, FilterList& list, QTextStream& err)
{
    const QString path = a.rest.first();
    const FileRead file = readRegularFile(path, FilterListMaxBytes, "filter list");
    if (!file.ok()) {
        refuseFile(err, path, file.error);
        return false;
    }
    const ParseOutcome outcome = parseFilterText(decodeFilterText(file.bytes), a.apoChannel);
    if (!outcome.ok()) {
        refuseFile(err, path, outcome.message());
        return false;
    }
    list = outcome.list;
    return true;
}

int runImportToPreset(const Arguments& a, const FilterList& list, QTextStream& out, QTextStream& err)
{
    ParameterImage image;
    PresetDocument document(image);
    bool single = true;
    if (!loadPreset(image, document, a.preset, &single, err))
        return exitcode::Failed;
    const Mapping m = mapFilterList(list, image, a.channel);
    if (!m.ok()) {
        refuseFile(err, a.rest.first(), m.message() + QStringLiteral("; nothing was changed"));
        return exitcode::Failed;
    }
    applyMapping(image, a.channel, m);
    // Written beside the file and renamed into place: a failure leaves it as it was.
    if (!document.write(a.preset, single)) {
        refuseFile(err, a.preset, document.errorString());
        return exitcode::Failed;
    }
    printMapping(list, m, out);
    return exitcode::Ok;
}

// Whether the working copy of the output has reached the shadow copy, that
// is, whether the change detection has taken every changed record of it.
bool outputSent(const ParameterImage& image, int channel)
{
    const ImageLock lock(image);
    return std::equal(image.outputBytes(lock, channel),
                      image.outputBytes(lock, channel) + layout::OutputBlockSize,
                      image.outputBytes(lock, channel, ParameterImage::Copy::Shadow));
}

int runImportToProcessor(const Arguments& a, const FilterList& list, QTextStream& out, QTextStream& err)
{
    LinkSession session(err, a.device);
    Mapping m;
    std::atomic<bool> edited{false};
    std::atomic<bool> idle{false};
    session.setLinkLostHandler([&] {
        if (!edited) {
            if (session.refused()) {
                err << "vqd-tool: the processor refused a request before anything was written to it; it is "
                       "as it was\n";
                return exitcode::Failed;
            }
            err << "vqd-tool: the processor stopped answering or was unplugged before anything was written "
                   "to it; it is as it was\n";
            return exitcode::LinkLost;
        }
        err << "vqd-tool: "
            << (session.refused() ? "the processor refused a write" : "the link was lost") << " while output "
            << a.channel << " was being written: it may hold part of the list; run the same import again\n";
        return exitcode::PartialDownload;
    });
    return session.run(
        [&](DataCommunication* thread) {
            // A status read is asked for only when the change detection finds
            // nothing to send, and the shadow copy does not change while it is
            // under way. So when a status reply finds the output's working and
            // shadow copies alike after the edit, every record of the edit went
            // out before that read and was acknowledged. Checked on the link's
            // own thread, at the reply, before its next poll.
            QObject::connect(
                thread, &DataCommunication::reLampDataOver, thread,
                [&] {
                    if (edited && outputSent(session.image(), a.channel))
                        idle = true;
                },
                Qt::DirectConnection);
            QObject::connect(&session.link(), &LinkController::temperatureChanged, &session.link(), [&] {
                if (idle) {
                    printMapping(list, m, out);
                    session.finish(exitcode::Ok);
                }
            });
        },
        [&] {
            m = mapFilterList(list, session.image(), a.channel);
            if (!m.ok()) {
                refuseFile(err, a.rest.first(),
                           m.message() + QStringLiteral("; nothing was sent to the processor"));
                session.finish(exitcode::Failed);
                return;
            }
            applyMapping(session.image(), a.channel, m);
            edited = true;
        });
}
} // namespace

int runEqExport(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Arguments a;
    if (!parseArguments(args, false, a, err)) {
        err << ExportUsage;
        return exitcode::Usage;
    }
    return a.preset.isEmpty() ? runExportFromProcessor(a, out, err) : runExportFromPreset(a, out, err);
}

int runEqImport(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Arguments a;
    if (!parseArguments(args, true, a, err)) {
        err << ImportUsage;
        return exitcode::Usage;
    }
    // The list is read and checked before the processor or the preset is touched.
    FilterList list;
    if (!readList(a, list, err))
        return exitcode::Failed;
    return a.preset.isEmpty() ? runImportToProcessor(a, list, out, err)
                              : runImportToPreset(a, list, out, err);
}
