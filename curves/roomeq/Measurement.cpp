/*
 * Turns a measurement program's text export into a Measurement and places it on the EQ frequency
 * grid. parseMeasurement splits each line into tokens, may take a header line before the first
 * point to pick the columns, then checks and appends each point, merging a repeated frequency into
 * a running mean. Any fault empties the measurement and records the line and the reason.
 * resampleToGrid averages or log-interpolates the points onto the grid and leaves NaN outside the
 * measured range. normalised then shifts a grid curve by its mean level over the levelling band,
 * or over all its known points when that band has none.
 */
#include "Measurement.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vqd {
namespace roomeq {

QString MeasurementParse::message() const
{
    return line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(error) : error;
}

namespace {

// Marks a grid point with no measured level; meanLevel skips it, and normalised leaves it NaN
// because NaN minus an offset stays NaN.
constexpr double Unknown = std::numeric_limits<double>::quiet_NaN();

// Far beyond any measured level or unwrapped phase, and small enough that the
// averages and differences taken of them later stay finite.
constexpr double MostLevelDb = 1000.0;
constexpr double MostPhaseDegrees = 1e9;

// Zero-based token indices read from each data line. The defaults read the frequency from the
// first token and the level from the second, with no phase. fromHeader records that a header named
// the columns, which stops a third data column from being taken as the phase.
struct Columns
{
    int frequency = 0;
    int level = 1;
    int phase = -1; // none
    bool fromHeader = false;

    // The fewest tokens a data line may have so that every index used exists; a phase of -1 never
    // wins the max, so the defaults give 2, and a phase at index 2 gives 3.
    int needed() const { return std::max({frequency, level, phase}) + 1; }
};

QStringList tokens(const QString& line)
{
    // Static, so the pattern is compiled once for all lines; a run of whitespace, commas and
    // semicolons counts as one separator, and SkipEmptyParts drops the empty token that a leading
    // separator would give.
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    QStringList parts = line.split(separators, Qt::SkipEmptyParts);
    // "Freq (Hz)": a unit standing apart belongs to the name before it, so
    // that it does not count as a column of its own.
    QStringList merged;
    for (const QString& part : parts) {
        // For example 'Freq (Hz) SPL [dB]' becomes 'Freq(Hz)' and 'SPL[dB]'; a bracketed token
        // with nothing before it stays a token of its own.
        if (!merged.isEmpty() && (part.startsWith(QLatin1Char('(')) || part.startsWith(QLatin1Char('['))))
            merged.last() += part;
        else
            merged << part;
    }
    return merged;
}

bool number(const QString& text, double* value)
{
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok && std::isfinite(*value);
}

// The columns a header names; the first two (and a third as the phase) when
// it names no frequency and level column.
Columns columnsOfHeader(const QStringList& names)
{
    int frequency = -1;
    int level = -1;
    int phase = -1;
    // Only the first column of each kind is kept. Frequency is tested before phase, and phase
    // before level, so 'Phase(degrees)' is taken as the phase and never as the level.
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i].toLower();
        if (frequency < 0 && (name.contains(QLatin1String("freq")) || name == QLatin1String("hz"))) {
            frequency = i;
        } else if (phase < 0 &&
                   (name.contains(QLatin1String("phase")) || name.contains(QLatin1String("deg")))) {
            phase = i;
        } else if (level < 0 &&
                   (name.contains(QLatin1String("spl")) || name.contains(QLatin1String("db")) ||
                    name.contains(QLatin1String("mag")) || name.contains(QLatin1String("level")))) {
            level = i;
        }
    }
    Columns columns;
    // Unless both a frequency and a level column are named, every index found is dropped and the
    // defaults stand with fromHeader false, so a third data column can still become the phase.
    if (frequency >= 0 && level >= 0) {
        columns.frequency = frequency;
        columns.level = level;
        columns.phase = phase;
        columns.fromHeader = true;
    }
    return columns;
}

} // namespace

MeasurementParse parseMeasurement(const QByteArray& text)
{
    MeasurementParse result;
    Measurement& m = result.measurement;
    // Every refusal replaces the points read so far with an empty measurement, so a refused file
    // never hands back any of its points.
    auto refuse = [&](int line, const QString& reason) {
        result.error = reason;
        result.line = line;
        result.measurement = Measurement();
        return result;
    };

    // Programs on Windows often start their exports with a byte-order mark.
    const QByteArray bom("\xEF\xBB\xBF");
    // Lines are split on '\n' only; a '\r' left by Windows line ends goes with trimmed() below.
    const QList<QByteArray> lines = (text.startsWith(bom) ? text.mid(bom.size()) : text).split('\n');
    Columns columns;
    bool headerSeen = false;
    bool columnsFixed = false;
    int merged = 1; // points averaged into the last one
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNumber = n + 1;
        const QString line = QString::fromUtf8(lines[n]).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('*')))
            continue;
        const QStringList parts = tokens(line);
        double first = 0.0;
        // Only a non-numeric line before any point, and only the first one, is read as a header. A
        // second such line, or one after the points, reaches the number checks below and is
        // refused.
        if (m.hz.isEmpty() && !headerSeen && !number(parts.value(0), &first)) {
            headerSeen = true;
            columns = columnsOfHeader(parts);
            continue;
        }
        // The columns are settled on the first data line and kept after that. For example, a
        // headerless file whose first line has three tokens then needs three tokens on every line.
        if (!columnsFixed) {
            // Without a header naming it, a third column is the phase.
            if (!columns.fromHeader && parts.size() >= 3)
                columns.phase = 2;
            columnsFixed = true;
        }
        if (parts.size() < columns.needed()) {
            return refuse(
                lineNumber,
                QStringLiteral("%1 columns needed, %2 found").arg(columns.needed()).arg(parts.size()));
        }
        double hz = 0.0;
        double db = 0.0;
        double phase = 0.0;
        if (!number(parts[columns.frequency], &hz))
            return refuse(lineNumber,
                          QStringLiteral("frequency '%1' is not a number").arg(parts[columns.frequency]));
        if (!number(parts[columns.level], &db))
            return refuse(lineNumber, QStringLiteral("level '%1' is not a number").arg(parts[columns.level]));
        if (columns.phase >= 0 && !number(parts[columns.phase], &phase))
            return refuse(lineNumber, QStringLiteral("phase '%1' is not a number").arg(parts[columns.phase]));
        if (std::abs(db) > MostLevelDb)
            return refuse(lineNumber, QStringLiteral("level %1 dB is out of range").arg(db));
        if (std::abs(phase) > MostPhaseDegrees)
            return refuse(lineNumber, QStringLiteral("phase %1 degrees is out of range").arg(phase));
        // Refusing zero and negative frequencies keeps the log10 in resampleToGrid defined.
        if (hz <= 0.0)
            return refuse(lineNumber, QStringLiteral("frequency %1 Hz is not above 0").arg(hz));
        // A falling frequency is refused and an equal one is merged below, so the stored hz values
        // rise strictly.
        if (!m.hz.isEmpty() && hz < m.hz.last()) {
            return refuse(lineNumber, QStringLiteral("frequency %1 Hz is below the previous point's %2 Hz")
                                          .arg(hz)
                                          .arg(m.hz.last()));
        }
        if (!m.hz.isEmpty() && hz == m.hz.last()) {
            // The seam of two joined sweeps: one point at the mean level.
            ++merged;
            // Running mean, with merged as the count of points in the last slot. Levels 70 and 72
            // give 70 + 2/2 = 71; a third point at 74 gives 71 + 3/3 = 72.
            m.db.last() += (db - m.db.last()) / merged;
            if (columns.phase >= 0)
                m.phase.last() += (phase - m.phase.last()) / merged;
            continue;
        }
        // A new frequency starts a new slot, so the count for the mean restarts at one.
        merged = 1;
        m.hz << hz;
        m.db << db;
        if (columns.phase >= 0)
            m.phase << phase;
    }
    if (m.hz.isEmpty())
        return refuse(0, QStringLiteral("no measured points"));
    if (m.hz.size() < 2)
        return refuse(0, QStringLiteral("only one measured point, at least 2 are needed"));
    return result;
}

GridCurve resampleToGrid(const Measurement& measurement)
{
    GridCurve curve;
    // Every grid point starts unknown, and only points inside the measured range are filled below;
    // a measurement of fewer than two points gives all NaN.
    curve.fill(Unknown);
    const int count = measurement.size();
    if (count < 2)
        return curve;
    const auto& table = scales::frequencyTable();
    const double* hz = measurement.hz.constData();
    const double* db = measurement.db.constData();
    for (int i = 0; i < scales::FrequencyCount; ++i) {
        const double f = table[size_t(i)];
        if (f < hz[0] || f > hz[count - 1])
            continue;
        // The grid point's own cell: halfway (in log frequency) to its neighbours.
        const double below = i > 0 ? table[size_t(i - 1)] : f * f / table[1];
        const double above =
            i + 1 < scales::FrequencyCount ? table[size_t(i + 1)] : f * f / table[size_t(i - 1)];
        // The cell's edges are the geometric means with the neighbours. Binary searches over the
        // rising hz give the measured points in [lower edge, upper edge).
        const double* from = std::lower_bound(hz, hz + count, std::sqrt(below * f));
        const double* to = std::lower_bound(hz, hz + count, std::sqrt(f * above));
        // Two or more points in the cell are averaged. With one or none, the level is interpolated
        // instead, so a single point is not held across the whole cell.
        if (to - from >= 2) {
            double sum = 0.0;
            for (const double* p = from; p != to; ++p)
                sum += db[p - hz];
            curve[size_t(i)] = sum / double(to - from);
            continue;
        }
        // f >= hz[0] at this point, so j is at least 1 and hz[j-1] <= f exists.
        const int j = int(std::upper_bound(hz, hz + count, f) - hz); // first point above f
        // j reaches count only when f equals the last measured frequency, because frequencies
        // above it were skipped earlier.
        if (j >= count) {
            curve[size_t(i)] = db[count - 1]; // f is the last measured frequency
            continue;
        }
        // t is f's place between its two measured neighbours in log frequency. f = 100 between 50
        // and 200 gives t = log 2 / log 4 = 0.5, so the level is their midpoint.
        const double t =
            (std::log10(f) - std::log10(hz[j - 1])) / (std::log10(hz[j]) - std::log10(hz[j - 1]));
        curve[size_t(i)] = db[j - 1] + t * (db[j] - db[j - 1]);
    }
    return curve;
}

double meanLevel(const GridCurve& curve, double lowHz, double highHz)
{
    const auto& table = scales::frequencyTable();
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < scales::FrequencyCount; ++i) {
        const double f = table[size_t(i)];
        // Both ends of the range count; NaN points are skipped, so gaps neither add to the sum nor
        // to the count.
        if (f >= lowHz && f <= highHz && !std::isnan(curve[size_t(i)])) {
            sum += curve[size_t(i)];
            ++count;
        }
    }
    return count > 0 ? sum / count : Unknown;
}

GridCurve normalised(const GridCurve& curve)
{
    // The 200 Hz - 2 kHz band is tried first. A curve with nothing known there falls back to the
    // whole grid, and a curve with nothing known at all is returned unchanged.
    double offset = meanLevel(curve, LevelBandLowHz, LevelBandHighHz);
    if (std::isnan(offset))
        offset = meanLevel(curve, 0.0, std::numeric_limits<double>::infinity());
    GridCurve result = curve;
    if (std::isnan(offset))
        return result;
    for (double& v : result)
        v -= offset;
    return result;
}

} // namespace roomeq
} // namespace vqd
