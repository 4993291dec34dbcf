#pragma once

#include "ValueScales.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>

// Measured responses as measurement programs export them, and their place on
// the EQ frequency grid.
namespace vqd {
namespace roomeq {

// A measurement file is a few thousand lines; a sweep exported at the finest
// resolution of the common programs stays well under a megabyte. Anything far
// larger is not a measurement, and reading it only costs memory.
constexpr qint64 MeasurementMaxBytes = 8 * 1024 * 1024;

// Frequencies strictly increasing, in Hz; levels in dB; phase in degrees when
// the file has a phase column (else empty).
struct Measurement
{
    QVector<double> hz;
    QVector<double> db;
    QVector<double> phase;

    int size() const { return hz.size(); }
    bool hasPhase() const { return !phase.isEmpty(); }
};

struct MeasurementParse
{
    Measurement measurement;
    // Empty when the text was taken. Otherwise why not, and on which line
    // (1-based; 0 when the fault is the file as a whole, such as too few points).
    QString error;
    int line = 0;

    bool ok() const { return error.isEmpty(); }
    // "line 7: frequency 'abc' is not a number", or the reason alone for line 0.
    QString message() const;
};

// Reads a measurement program's text export or a plain CSV:
// - columns separated by spaces, tabs, commas or semicolons; blank lines and
//   lines starting with '*' are skipped;
// - before the first point, one header line may name the columns ("Freq(Hz)
//   SPL(dB) Phase(degrees)", "frequency,dB"); the frequency and level columns
//   it names are read, else the first two, and the third as the phase when
//   there is one;
// - frequencies must rise; a frequency equal to the previous one (programs that
//   join two sweeps repeat the seam) is one point with the mean level;
// - at least two points.
// Anything else refuses the whole file with the line and the reason.
MeasurementParse parseMeasurement(const QByteArray& text);

using GridCurve = std::array<double, scales::FrequencyCount>;

// The measurement on the 241 grid frequencies. Where several measured points
// fall within a grid point's own 1/24 octave (a linear-spaced sweep at high
// frequencies), their levels are averaged, so the grid does not pick up noise
// of single points; elsewhere the level is interpolated linearly in log
// frequency. Outside the measured range a point is unknown (NaN): holding the
// end value would invent a response that the fit would then chase.
GridCurve resampleToGrid(const Measurement& measurement);

// The mean of the known points between `lowHz` and `highHz`; NaN when none is known.
double meanLevel(const GridCurve& curve, double lowHz, double highHz);

// The band over which a measurement is levelled for the curve view and the fit.
constexpr double LevelBandLowHz = 200.0;
constexpr double LevelBandHighHz = 2000.0;

// The curve moved so that its mean over 200 Hz - 2 kHz is 0 dB, so that a
// measurement at any sound level lands on the view's ±12 dB. A curve that has
// no known point in that band is levelled on all its known points instead.
GridCurve normalised(const GridCurve& curve);

} // namespace roomeq
} // namespace vqd
