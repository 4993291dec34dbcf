#pragma once

#include "Biquad.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

// Filter lists as measurement programs and auto-EQ tools write them: a neutral
// list, the parsers of the two text formats and the writers.
namespace vqd {
namespace roomeq {

enum class FilterType
{
    Peaking,
    HighPass,
    LowPass,
    LowShelf,
    HighShelf,
    Notch,
    AllPass,
    Other // band-pass, modal and the like: read so that they can be refused by line
};

// 1 / sqrt(2): the quality of a second-order Butterworth section, which the
// plain HP and LP types mean.
constexpr double ButterworthQ = 0.70710678118654752;

struct Filter
{
    FilterType type = FilterType::Peaking;
    QString typeName; // as the file wrote it, for messages
    bool on = true;
    int order = 2; // 1 for a first-order high-pass or low-pass
    double frequency = 1000.0;
    double gainDb = 0.0;
    double q = ButterworthQ; // a bandwidth in octaves is converted on reading
    int line = 0;            // 1-based line of the file, 0 when not read from one
};

struct FilterList
{
    bool hasPreamp = false;
    double preampDb = 0.0;
    int preampLine = 0;
    QVector<Filter> filters;
};

// What a parser made of a text: the list, or the first line it refused and why.
struct ParseOutcome
{
    FilterList list;
    int errorLine = 0; // 0: the file as a whole
    QString error;     // empty when the text was read

    bool ok() const { return error.isEmpty(); }
    // "line N: reason", or the reason alone for the file as a whole.
    QString message() const;
};

// A filter list is a few kilobytes; a file a hundred times that is not one.
constexpr qint64 FilterListMaxBytes = 256 * 1024;

// The text of a filter-list file: Windows tools write UTF-16 with a
// byte-order mark as often as UTF-8.
QString decodeFilterText(const QByteArray& bytes);

enum class ListFormat
{
    Apo,
    FilterSettings
};

// The filter-settings text starts with its title line ("Filter Settings
// file"); anything else is read as the APO text, which refuses what it does
// not know instead of skipping it.
ListFormat detectFormat(const QString& text);

// APO / auto-EQ text. `channel` names the APO channel to import (L, R, C,
// SUB, RL, ..., or a number): the lines after a "Channel:" selection that
// includes it, and the lines that apply to all channels. Without a name only
// lines that apply to all channels are wanted, and a filter or preamp line
// that applies to some channels only is refused as ambiguous.
ParseOutcome parseApo(const QString& text, const QString& channel = QString());
// The channels an APO text's "Channel:" lines select, in the order they first
// appear ("all" left out); empty when the text selects none.
QStringList apoChannelNames(const QString& text);
// Room-measurement filter settings: header lines are skipped, "None" and OFF
// filters too.
ParseOutcome parseFilterSettings(const QString& text);
ParseOutcome parseFilterText(const QString& text, const QString& apoChannel = QString());

QString writeApo(const FilterList& list);
// `title`: one line under the format's title saying where the list comes from.
QString writeFilterSettings(const FilterList& list, const QString& title = QString());
// Normalised sections as the common DSP plug-ins read them: a0 = 1 left out,
// a1 and a2 with the opposite sign of H(z) = B(z) / A(z).
QString writeBiquads(const std::vector<Biquad>& sections);

} // namespace roomeq
} // namespace vqd
