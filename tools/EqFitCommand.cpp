/*
 * Fits one output's EQ bands to a measured response and writes them into a preset file or onto an
 * attached processor. runEqFit parses the options, reads the measurement and the optional target
 * onto the common grid, and passes both to fitPreset or fitProcessor. Both fill a ParameterImage
 * and call fitInto, which builds the request from the image's crossover response, current bands
 * and graphic-EQ flag, runs the fit, applies the bands and prints them. A preset file is read once
 * and rewritten. On the processor the run ends only after two status replies in a row find every
 * output's band records sent.
 */
#include "BandCodes.h"
#include "DataCommunication.h"
#include "EqCommands.h"
#include "EqFit.h"
#include "ExitCodes.h"
#include "FileRefusal.h"
#include "LinkController.h"
#include "LinkSession.h"
#include "Measurement.h"
#include "Options.h"
#include "ParameterImage.h"
#include "PresetDocument.h"
#include "PresetFileRead.h"

#include <cmath>
#include <cstring>
#include <optional>

// `eq fit`: an output's bands fitted to a measurement, on the processor or in
// a preset file. The fit is the tuner's; this only reads the files, chooses
// the range and writes the bands where they belong.
namespace {
using namespace vqd;

// Printed whenever parsing fails, or when both --preset and --device are given.
const char* const Usage =
    "usage: vqd-tool eq fit --channel N --measurement FILE [--target FILE] [--max-boost DB] [--bands K]\n"
    "                       [--from HZ] [--to HZ] [--preset FILE | --device PATH]\n"
    "  N = 0..11; DB = 0..12 (default 3); K = 1..31 (default 31; a graphic EQ always fits its 31 gains);\n"
    "  the range defaults to the output's pass band, where its crossovers take away less than 3 dB\n";

// A channel of -1 means none was given, and parseOptions refuses that. bandsGiven only decides
// whether to warn that a graphic EQ ignores --bands. An empty from or to means that end comes from
// the output's pass band.
struct Options
{
    int channel = -1;
    QString measurement;
    QString target;
    QString preset;
    QString device;
    double maxBoost = 3.0;
    int bands = out::BandCount;
    bool bandsGiven = false;
    std::optional<double> from;
    std::optional<double> to;
};

// Reads the arguments as name and value pairs. An unknown name, a name with no value, a value that
// does not parse, a value out of range or an empty value fails the whole parse. A repeated option
// keeps its last value. --device must already have been taken out by the caller, or it would count
// as unknown.
bool parseOptions(const QStringList& args, Options& o)
{
    for (int i = 0; i < args.size(); i += 2) {
        const QString& name = args[i];
        if (i + 1 >= args.size())
            return false;
        const QString& value = args[i + 1];
        bool ok = true;
        if (name == QLatin1String("--channel")) {
            o.channel = value.toInt(&ok);
            ok = ok && o.channel >= 0 && o.channel < layout::OutputCount;
        } else if (name == QLatin1String("--measurement")) {
            o.measurement = value;
        } else if (name == QLatin1String("--target")) {
            o.target = value;
        } else if (name == QLatin1String("--preset")) {
            o.preset = value;
        } else if (name == QLatin1String("--max-boost")) {
            o.maxBoost = value.toDouble(&ok);
            ok = ok && o.maxBoost >= 0.0 && o.maxBoost <= 12.0;
        } else if (name == QLatin1String("--bands")) {
            o.bands = value.toInt(&ok);
            o.bandsGiven = true;
            ok = ok && o.bands >= 1 && o.bands <= out::BandCount;
        } else if (name == QLatin1String("--from") || name == QLatin1String("--to")) {
            const double hz = value.toDouble(&ok);
            ok = ok && hz >= 20.0 && hz <= 20000.0;
            (name == QLatin1String("--from") ? o.from : o.to) = hz;
        } else {
            ok = false;
        }
        // This applies to every option, so an empty --target is refused rather than read as
        // "flat".
        if (!ok || value.isEmpty())
            return false;
    }
    // The order of the range is checked only when both ends are given. For example, --from 50
    // alone passes here, and fitInto checks the range again once the pass band fills in the other
    // end.
    return o.channel >= 0 && !o.measurement.isEmpty() && (!o.from || !o.to || *o.from < *o.to);
}

// A measurement or target file on the grid, or the reason it was refused.
std::optional<roomeq::GridCurve> readCurve(const QString& path, QTextStream& err)
{
    // The file is refused, with the reason next to its path, when it is not a regular file or is
    // larger than MeasurementMaxBytes.
    const FileRead file = readRegularFile(path, roomeq::MeasurementMaxBytes, "measurement");
    if (!file.ok()) {
        refuseFile(err, path, file.error);
        return std::nullopt;
    }
    const roomeq::MeasurementParse parse = roomeq::parseMeasurement(file.bytes);
    if (!parse.ok()) {
        refuseFile(err, path, parse.message());
        return std::nullopt;
    }
    // The curve is resampled onto the fixed grid, so the measurement and the target line up point
    // by point.
    return roomeq::resampleToGrid(parse.measurement);
}

struct Curves
{
    roomeq::GridCurve measurement;
    roomeq::GridCurve target;
};

QString decibels(double db)
{
    return (db > 0 ? QStringLiteral("+") : QString()) + QString::number(db, 'f', 1) + QStringLiteral(" dB");
}

// Fits the output's bands in `image` and writes them into its working copy (and
// its link group's, as the EQ page does); false with the reason on `err` when
// there is nothing to fit.
bool fitInto(ParameterImage& image, const Options& o, const Curves& curves, QTextStream& out,
             QTextStream& err)
{
    // The request starts from what the image already holds: the output's response without its
    // bands, and its current bands.
    roomeq::FitRequest request;
    request.measurement = curves.measurement;
    request.target = curves.target;
    request.channel = roomeq::channelBaseResponse(image, o.channel);
    request.maxBoostDb = o.maxBoost;
    request.bandCount = o.bands;
    request.current = roomeq::readBands(image, o.channel);
    {
        // The lock is held only while reading the graphic-EQ flag from the output block.
        const ImageLock lock(image);
        const OutputBlock block = image.output(o.channel);
        request.graphic = block.graphicEq();
    }
    // Each end of the range falls back on its own. With a pass band of 80-16000 Hz and --from 200,
    // the range is 200-16000 Hz. With --to 50, it is 80-50 Hz, which is refused below.
    const roomeq::FrequencyRange band = roomeq::passBand(request.channel);
    request.lowHz = o.from.value_or(band.lowHz);
    request.highHz = o.to.value_or(band.highHz);
    // This is only a warning; the fit goes on with the graphic EQ's fixed bands.
    if (request.graphic && o.bandsGiven)
        err << "vqd-tool: output " << o.channel
            << " has a graphic EQ: its 31 fixed bands are fitted, --bands is not used\n";
    if (request.lowHz >= request.highHz) {
        err << "vqd-tool: the range " << request.lowHz << "-" << request.highHz << " Hz is empty\n";
        return false;
    }
    const roomeq::FitResult fit = roomeq::fitEq(request);
    // Zero points means that no grid point in the range had data, so nothing is applied.
    if (fit.points == 0) {
        err << "vqd-tool: the measurement" << (o.target.isEmpty() ? " covers" : " and the target cover")
            << " nothing of " << request.lowHz << "-" << request.highHz << " Hz\n";
        return false;
    }
    roomeq::applyBands(image, o.channel, fit.bands);

    // Every band slot is listed for a graphic EQ. For a parametric EQ, bands left at the flat gain
    // code are skipped.
    for (int b = 0; b < out::BandCount; ++b) {
        const roomeq::BandCode& band = fit.bands[size_t(b)];
        if (!request.graphic && band.gainCode == scales::FlatGainCode)
            continue;
        out << QStringLiteral("band %1: %2 Hz  Q %3  %4\n")
                   .arg(b + 1, 2)
                   .arg(band.frequency, 5)
                   .arg(scales::bandwidthCodeToQ(band.widthCode), 0, 'f', 3)
                   .arg(decibels(scales::gainCodeToDb(band.gainCode)));
    }
    out << QStringLiteral(
               "%1 %2 bands over %3-%4 Hz, boost at most %5: remaining error rms %6 dB, max %7 dB\n")
               .arg(fit.usedBands)
               .arg(request.graphic ? QStringLiteral("graphic") : QStringLiteral("parametric"))
               .arg(request.lowHz)
               .arg(request.highHz)
               .arg(decibels(o.maxBoost))
               .arg(fit.rmsError, 0, 'f', 2)
               .arg(fit.maxError, 0, 'f', 2);
    return true;
}

int fitPreset(const Options& o, const Curves& curves, QTextStream& out, QTextStream& err)
{
    // The image is initialised before the document reads the file into it.
    ParameterImage image;
    image.initialise();
    PresetDocument document(image);
    document.setEnglish(true);
    // Read once: what is rewritten is what was read, the other groups included.
    const FileRead bytes = readPresetFile(o.preset);
    // readAsOpened reports whether the file held a single group. write is given the same flag, so
    // the rewritten file keeps the form it was read in.
    bool single = true;
    if (!document.readAsOpened(o.preset, bytes, &single)) {
        refuseFile(err, o.preset, document.errorString());
        return exitcode::Failed;
    }
    // When the fit fails, write is never reached, so the file is left untouched.
    if (!fitInto(image, o, curves, out, err))
        return exitcode::Failed;
    if (!document.write(o.preset, single)) {
        refuseFile(err, o.preset, document.errorString());
        return exitcode::Failed;
    }
    return exitcode::Ok;
}

// The band records of every output (the fit writes a link group) are as the
// processor was last sent them.
bool bandsSent(const ParameterImage& image)
{
    // One lock covers the whole comparison. Every output is checked, not only the fitted one, and
    // only the first BandCount records of each output are compared.
    const ImageLock lock(image);
    for (int c = 0; c < layout::OutputCount; ++c) {
        const quint8* working = image.outputBytes(lock, c, ParameterImage::Copy::Working);
        const quint8* shadow = image.outputBytes(lock, c, ParameterImage::Copy::Shadow);
        if (std::memcmp(working, shadow, size_t(out::BandCount * layout::RecordSize)) != 0)
            return false;
    }
    return true;
}

int fitProcessor(const Options& o, const Curves& curves, QTextStream& out, QTextStream& err)
{
    LinkSession session(err, o.device);
    // Whether fitInto has applied the bands. The link-lost handler uses it to choose between "as
    // it was" (Failed or LinkLost) and PartialDownload.
    bool written = false;
    int idleReplies = 0;
    // The handler's return value becomes the exit code when the link is lost or a request is
    // refused.
    session.setLinkLostHandler([&] {
        if (!written) {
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
            << (session.refused() ? "the processor refused a write" : "the link was lost")
            << " while the bands were being sent: the processor may hold only part of them; run the same "
               "fit again\n";
        return exitcode::PartialDownload;
    });
    return session.run(
        [&](DataCommunication* thread) {
            // The link asks for a status only when it has nothing left to
            // write, and answers in order: a status reply that finds the
            // bands sent follows their acknowledgement. A second one also
            // lets the program's new name go out.
            QObject::connect(&session.link(), &LinkController::temperatureChanged, thread, [&] {
                if (!written)
                    return;
                // The counter counts consecutive replies that found the bands sent, and any reply
                // that finds them unsent resets it. For example, replies finding sent, unsent,
                // sent, sent give 1, 0, 1, 2, and the run finishes at the last one.
                idleReplies = bandsSent(session.image()) ? idleReplies + 1 : 0;
                if (idleReplies == 2)
                    session.finish(exitcode::Ok);
            });
        },
        [&] {
            // A failed fit ends the session before written is set, so a later link loss is still
            // reported as nothing written.
            if (!fitInto(session.image(), o, curves, out, err)) {
                session.finish(exitcode::Failed);
                return;
            }
            written = true;
        });
}
} // namespace

// takeDevice removes --device and its value first, because parseOptions would refuse it as
// unknown.
int runEqFit(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Options o;
    QStringList rest = args;
    if (!options::takeDevice(rest, &o.device, err))
        return exitcode::Usage;
    if (!parseOptions(rest, o) || (!o.device.isEmpty() && !o.preset.isEmpty())) {
        err << Usage;
        return exitcode::Usage;
    }
    Curves curves;
    const auto measurement = readCurve(o.measurement, err);
    if (!measurement)
        return exitcode::Failed;
    curves.measurement = *measurement;
    // With no target the curve is all zeros: a flat target.
    if (o.target.isEmpty()) {
        curves.target.fill(0.0);
    } else {
        const auto target = readCurve(o.target, err);
        if (!target)
            return exitcode::Failed;
        curves.target = *target;
    }
    // Without --preset the fit goes to the processor, either the one --device names or whatever
    // LinkSession picks when it is empty.
    return o.preset.isEmpty() ? fitProcessor(o, curves, out, err) : fitPreset(o, curves, out, err);
}
