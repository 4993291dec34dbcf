#pragma once

#include "BandCodes.h"
#include "Biquad.h"
#include "FilterList.h"

#include <QString>
#include <QVector>

#include <vector>

namespace vqd {
class ParameterImage;

namespace roomeq {

struct CrossoverCode
{
    int frequency = 0;
    int type = 0;
    int slope = 0;
};

// One peaking filter of the list and the band it became.
struct MappedBand
{
    Filter from;
    int band = 0;
    BandCode to;
};

// A filter list in the codes of one output, or the line that cannot be set
// and why. Nothing is written until `applyMapping`.
struct Mapping
{
    int errorLine = 0; // 0: the list or the output as a whole
    QString error;     // empty: everything can be set

    BandCodes bands; // all 31: the list's peaking filters by frequency, the rest flat
    QVector<MappedBand> mapped;
    bool setHighPass = false;
    bool setLowPass = false;
    CrossoverCode highPass;
    CrossoverCode lowPass;
    QVector<Filter> highPassFilters; // the lines each crossover came from
    QVector<Filter> lowPassFilters;
    bool setGain = false;
    int gainCode = 600;

    bool ok() const { return error.isEmpty(); }
    QString message() const;
};

// Maps `list` onto output `channel` of the working copy:
// - peaking filters to bands, in frequency order from band 1: frequency to the
//   nearest grid frequency, Q to the nearest bandwidth code, gain to 0.1 dB;
// - the high-pass lines together, and the low-pass lines together, to the
//   crossover when a type and slope of the processor is made of the same
//   sections (the plain HP / LP, a 12 dB/oct Butterworth, is one);
// - the preamp to the channel gain (-60..+6 dB).
// Refused, naming the line: shelves, notches, all-pass and other types, more
// than 31 peaking filters, values outside the processor's ranges, crossovers
// it cannot make. Refused for the output: graphic EQ mode, whose frequencies
// are fixed (switching to parametric discards the bands, which the EQ page
// asks about first), a preamp on a subwoofer role (its gain is a level, not
// dB), a data-locked tuning, a list with nothing to set.
Mapping mapFilterList(const FilterList& list, const ParameterImage& image, int channel);

// Writes a mapping that is ok() into the working copy in one edit, repeated on
// the output's link group as the EQ page's edits are: band frequencies,
// bandwidths, crossover types and slopes copied; band gains, crossover
// frequencies and the channel gain moved by the same difference, clamped.
void applyMapping(ParameterImage& image, int channel, const Mapping& mapping);

// The output's crossover sections, then its bands that are not flat, and its
// channel gain as the preamp (not for the subwoofer roles, whose gain is a
// level). Bands are given at the grid frequency the processor computes them at.
FilterList exportFilterList(const ParameterImage& image, int channel);

// The same filters as normalised sections for a sample rate given as
// 2*pi / rate: crossover sections as the processor designs them, then the
// bands that are not flat.
std::vector<Biquad> exportSections(const ParameterImage& image, int channel, double radiansPerHz);

enum class ExportFormat
{
    Apo,            // Equalizer APO / auto-EQ text
    FilterSettings, // a room-measurement program's filter settings
    Biquads         // coefficient text at 48 kHz
};

// Output `channel`'s filters as the text of `format`; `source` says where
// they come from, in the filter-settings title.
QString exportText(const ParameterImage& image, int channel, ExportFormat format, const QString& source);

// The shape of one normalised section read back from its coefficients: a
// first-order section's corner, or the frequency and Q of the second-order
// section with the same poles.
struct SectionShape
{
    int order = 2;
    double frequency = 0.0;
    double q = 0.0;
};
SectionShape shapeOf(const Biquad& section, double radiansPerHz);

// How far the processor's codes take the list from the list itself: both
// responses with the processor's designs at 96 kHz, on a log grid over
// 20 Hz - 20 kHz.
struct QuantisationReport
{
    std::vector<double> frequencies;
    std::vector<double> idealDb;     // exact Fc, Q, gain and preamp
    std::vector<double> quantisedDb; // the mapping's codes
    double maxDifferenceDb = 0.0;
    double atHz = 0.0;
};
QuantisationReport quantisationReport(const FilterList& list, const Mapping& mapping, int points = 600);

} // namespace roomeq
} // namespace vqd
