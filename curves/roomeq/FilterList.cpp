/*
 * Reads and writes lists of EQ filters as text in two forms: APO command lines and "Filter
 * Settings" files. Text is split into lines by linesOf, and detectFormat picks the form from the
 * first non-blank line. Each parser hands the text after "Filter N:" to parseFilterBody, which
 * fills a Filter or throws a LineError. The parser catches that error, records the line number and
 * empties the list, so a caller gets either every filter or none. The writers go the other way for
 * peaking, high-pass and low-pass filters, and writeBiquads prints coefficient sections.
 */
#include "FilterList.h"

#include "BandCodes.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>

#include <cmath>

namespace vqd {
namespace roomeq {

QString ParseOutcome::message() const
{
    return errorLine > 0 ? QStringLiteral("line %1: %2").arg(errorLine).arg(error) : error;
}

// codecForUtfText picks the codec from a byte-order mark and falls back to UTF-8 without one; any
// U+FEFF left in the text is removed so it cannot stick to the first command's name.
QString decodeFilterText(const QByteArray& bytes)
{
    return QTextCodec::codecForUtfText(bytes, QTextCodec::codecForName("UTF-8"))
        ->toUnicode(bytes)
        .remove(QChar(0xFEFF));
}

namespace {

// Thrown only inside parsing and caught by parseApo and parseFilterSettings, which pair the reason
// with the number of the line being read.
struct LineError
{
    QString reason;
};

bool readNumber(const QString& token, double& value)
{
    bool ok = false;
    value = QLocale::c().toDouble(token, &ok);
    return ok && std::isfinite(value);
}

// For high- and low-pass entries, takesQ says whether the line must give a Q (HPQ, LPQ) or must
// not (HP, HP1, LP, LP1); peaking filters are checked for Q separately.
struct TypeEntry
{
    const char* name;
    FilterType type;
    int order;
    bool takesQ; // HP and LP are Butterworth; HPQ and LPQ say their Q
};

// Types are matched without regard to case. Shelves, notches and the rest are
// read only far enough to be refused by line when they are mapped.
const TypeEntry Types[] = {
    {"PK", FilterType::Peaking, 2, true},    {"PEQ", FilterType::Peaking, 2, true},
    {"HP", FilterType::HighPass, 2, false},  {"HPQ", FilterType::HighPass, 2, true},
    {"HP1", FilterType::HighPass, 1, false}, {"LP", FilterType::LowPass, 2, false},
    {"LPQ", FilterType::LowPass, 2, true},   {"LP1", FilterType::LowPass, 1, false},
    {"LS", FilterType::LowShelf, 2, true},   {"LSC", FilterType::LowShelf, 2, true},
    {"LS6", FilterType::LowShelf, 1, true},  {"LS12", FilterType::LowShelf, 2, true},
    {"HS", FilterType::HighShelf, 2, true},  {"HSC", FilterType::HighShelf, 2, true},
    {"HS6", FilterType::HighShelf, 1, true}, {"HS12", FilterType::HighShelf, 2, true},
    {"NO", FilterType::Notch, 2, true},      {"AP", FilterType::AllPass, 2, true},
    {"BP", FilterType::Other, 2, true},      {"MODAL", FilterType::Other, 2, true},
};

// Linear scan in table order, case-insensitive; null for a word the table lacks, which
// parseFilterBody turns into an "unknown filter type" error.
const TypeEntry* findType(const QString& name)
{
    for (const TypeEntry& entry : Types)
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

// Only these three types have their fields read; every other type stops after its type word.
bool isPassOrPeak(FilterType type)
{
    return type == FilterType::Peaking || type == FilterType::HighPass || type == FilterType::LowPass;
}

// The text after "Filter N:", as tokens. Returns false for a filter to skip
// (OFF or None); throws a LineError for a line that cannot be read.
bool parseFilterBody(const QStringList& tokens, Filter& filter)
{
    // i walks the tokens left to right: an optional ON or OFF, the type word, then key-value
    // fields. A leading OFF drops the filter, so it never reaches the list.
    int i = 0;
    if (i < tokens.size() && tokens[i].compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0)
        return false;
    if (i < tokens.size() && tokens[i].compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0)
        ++i;
    if (i >= tokens.size())
        throw LineError{QStringLiteral("the filter has no type")};
    if (tokens[i].compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
        return false;
    const TypeEntry* type = findType(tokens[i]);
    if (!type)
        throw LineError{QStringLiteral("unknown filter type \"%1\"").arg(tokens[i])};
    filter.type = type->type;
    // The upper-cased word is kept for messages; its first two letters also name the Q-taking
    // variant at the end, so "hp1" gives "HP".
    filter.typeName = tokens[i].toUpper();
    filter.order = type->order;
    ++i;
    if (!isPassOrPeak(type->type))
        return true; // refused when mapped, with this line's number

    bool hasFc = false, hasGain = false, hasQ = false;
    // Reads the token at i as a number and moves past it; a missing or unreadable token throws
    // with the key's name, e.g. "Gain without a number".
    const auto number = [&](const QString& what) {
        double value = 0;
        if (i >= tokens.size() || !readNumber(tokens[i], value))
            throw LineError{QStringLiteral("%1 without a number").arg(what)};
        ++i;
        return value;
    };
    // A unit word is optional: it is consumed only when it matches, and any other token is left to
    // be read as the next key.
    const auto unit = [&](const char* expected) {
        if (i < tokens.size() && tokens[i].compare(QLatin1String(expected), Qt::CaseInsensitive) == 0)
            ++i;
    };
    // Keys may come in any order, and a repeated key overwrites the earlier value, so "Q 1 BW Oct
    // 2" keeps the Q converted from BW.
    while (i < tokens.size()) {
        const QString key = tokens[i++];
        if (key.compare(QLatin1String("Fc"), Qt::CaseInsensitive) == 0) {
            filter.frequency = number(QStringLiteral("Fc"));
            // "Fc 1.2 kHz" becomes 1200 Hz; without kHz an optional "Hz" is skipped.
            if (i < tokens.size() && tokens[i].compare(QLatin1String("kHz"), Qt::CaseInsensitive) == 0) {
                filter.frequency *= 1000.0;
                ++i;
            } else {
                unit("Hz");
            }
            if (filter.frequency <= 0)
                throw LineError{QStringLiteral("Fc must be above 0 Hz")};
            // Checked after the kHz step because a finite number such as 1e306 overflows to
            // infinity when multiplied by 1000.
            if (!std::isfinite(filter.frequency))
                throw LineError{QStringLiteral("Fc is out of range")};
            hasFc = true;
        } else if (key.compare(QLatin1String("Gain"), Qt::CaseInsensitive) == 0) {
            filter.gainDb = number(QStringLiteral("Gain"));
            unit("dB");
            hasGain = true;
        } else if (key.compare(QLatin1String("Q"), Qt::CaseInsensitive) == 0) {
            filter.q = number(QStringLiteral("Q"));
            if (filter.q <= 0)
                throw LineError{QStringLiteral("Q must be above 0")};
            hasQ = true;
        } else if (key.compare(QLatin1String("BW"), Qt::CaseInsensitive) == 0) {
            if (i >= tokens.size() || tokens[i].compare(QLatin1String("Oct"), Qt::CaseInsensitive) != 0)
                throw LineError{QStringLiteral("BW is read only in octaves (BW Oct N)")};
            ++i;
            const double octaves = number(QStringLiteral("BW Oct"));
            if (octaves <= 0)
                throw LineError{QStringLiteral("BW must be above 0 octaves")};
            filter.q = octavesToQ(octaves);
            // So wide or so narrow a band has no Q a number can hold.
            if (!std::isfinite(filter.q) || filter.q <= 0)
                throw LineError{QStringLiteral("BW Oct %1 is out of range").arg(octaves)};
            hasQ = true;
        } else {
            throw LineError{QStringLiteral("unexpected \"%1\"").arg(key)};
        }
    }
    // Field rules by type: peaking needs Gain and Q or BW; pass filters never take Gain. HP with a
    // Q is refused and pointed to HPQ, for example "HP Fc 80 Hz Q 0.7"; HPQ without one is
    // refused.
    if (!hasFc)
        throw LineError{QStringLiteral("the filter has no Fc")};
    if (filter.type == FilterType::Peaking) {
        if (!hasGain)
            throw LineError{QStringLiteral("the peaking filter has no Gain")};
        if (!hasQ)
            throw LineError{QStringLiteral("the peaking filter has no Q or BW")};
    } else {
        if (hasGain)
            throw LineError{QStringLiteral("a %1 filter has no Gain").arg(filter.typeName)};
        if (hasQ && !type->takesQ)
            throw LineError{QStringLiteral("%1 is a Butterworth filter without Q; %1Q takes one")
                                .arg(filter.typeName.left(2))};
        if (!hasQ && type->takesQ)
            throw LineError{QStringLiteral("the %1 filter has no Q").arg(filter.typeName)};
    }
    return true;
}

// "Filter", an optional number, a colon: the body after it, or null.
const QRegularExpression& filterLine()
{
    // Capture 1 is the optional filter number and capture 2 the body. "Filter: ON PK ..." matches
    // with an empty capture 1, which parseApo accepts and parseFilterSettings skips.
    static const QRegularExpression re(QStringLiteral("^\\s*Filter\\s*(\\d+)?\\s*:(.*)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QStringList tokens(const QString& text)
{
    // Compiled once: a pattern built per line is compiled again for every line.
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // Runs of whitespace split the text and empty parts are dropped, so leading or trailing spaces
    // add no empty tokens.
    return text.split(space, Qt::SkipEmptyParts);
}

// Accepts "N" or "N dB" only: "-3 dB" gives -3, while "-3 dB extra" or an empty body throws.
double parsePreamp(const QString& body)
{
    const QStringList parts = tokens(body);
    double value = 0;
    if (parts.isEmpty() || parts.size() > 2 || !readNumber(parts[0], value) ||
        (parts.size() == 2 && parts[1].compare(QLatin1String("dB"), Qt::CaseInsensitive) != 0))
        throw LineError{QStringLiteral("the preamp is read as \"Preamp: N dB\"")};
    return value;
}

// CRLF is replaced before lone CR so a Windows line end gives one break, not two, which keeps line
// numbers matching the file.
QStringList linesOf(const QString& text)
{
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

// The APO commands that would change the sound in a way an output's bands and
// crossover cannot hold, or whose lines this file does not contain.
bool refusedApoCommand(const QString& name, QString& reason)
{
    // Matched case-insensitively against the command's first word; each reason becomes the line's
    // error text.
    static const struct
    {
        const char* name;
        const char* reason;
    } refused[] = {
        {"Include", "Include: the filters of another file are not read; paste them in"},
        {"GraphicEQ", "GraphicEQ: a graphic EQ curve is not a filter list; export it as filters"},
        {"Convolution", "Convolution: an impulse response cannot be set as bands"},
        {"Delay", "Delay: set delays on the delay page"},
        {"Copy", "Copy: mixing channels is not a filter"},
        {"Eval", "Eval: expressions are not evaluated"},
        {"If", "If: conditions are not evaluated"},
        {"ElseIf", "ElseIf: conditions are not evaluated"},
        {"Else", "Else: conditions are not evaluated"},
        {"EndIf", "EndIf: conditions are not evaluated"},
        {"Stage", "Stage: only playback filters are read"},
        {"VSTPlugin", "VSTPlugin: plug-ins are not filters"},
        {"LoudnessCorrection", "LoudnessCorrection: a loudness curve is not a filter list"},
    };
    for (const auto& entry : refused) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
            reason = QString::fromLatin1(entry.reason);
            return true;
        }
    }
    return false;
}

} // namespace

// Only the first non-blank line decides; empty or blank text counts as APO.
ListFormat detectFormat(const QString& text)
{
    for (const QString& line : linesOf(text)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        return trimmed.startsWith(QLatin1String("Filter Settings"), Qt::CaseInsensitive)
                   ? ListFormat::FilterSettings
                   : ListFormat::Apo;
    }
    return ListFormat::Apo;
}

// selection holds the channels of the latest Channel: line. channelNamed records whether any
// Channel: line named the requested channel, and sawSelection whether any named a channel at all.
// number counts every line, blanks and comments too, so errors give file line numbers.
ParseOutcome parseApo(const QString& text, const QString& channel)
{
    ParseOutcome outcome;
    // Empty: every channel (the state before any Channel: line).
    QStringList selection;
    bool channelNamed = false;
    bool sawSelection = false;
    int number = 0;
    try {
        for (const QString& line : linesOf(text)) {
            ++number;
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
                continue;
            const int colon = trimmed.indexOf(QLatin1Char(':'));
            if (colon < 0)
                throw LineError{QStringLiteral("not an APO command (\"Name: ...\")")};
            const QString command = trimmed.left(colon).trimmed();
            const QString body = trimmed.mid(colon + 1);
            // The command's first word, so "Filter 3" gives "Filter".
            const QString name = command.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);

            if (name.compare(QLatin1String("Channel"), Qt::CaseInsensitive) == 0) {
                selection = tokens(body);
                if (selection.isEmpty())
                    throw LineError{QStringLiteral("Channel: names no channel")};
                // "Channel: all" on its own returns to the start state, where lines apply to every
                // channel.
                if (selection.size() == 1 &&
                    selection[0].compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
                    selection.clear();
                sawSelection = sawSelection || !selection.isEmpty();
                for (const QString& c : selection)
                    channelNamed = channelNamed || c.compare(channel, Qt::CaseInsensitive) == 0;
                continue;
            }
            // Device: picks which of the PC's sound devices the lines are for.
            // The file is brought to this processor on purpose, so which PC
            // device it named does not matter.
            if (name.compare(QLatin1String("Device"), Qt::CaseInsensitive) == 0)
                continue;
            // Refused and unknown commands throw even on lines for another channel, because these
            // checks come before the channel test.
            QString reason;
            if (refusedApoCommand(name, reason))
                throw LineError{reason};

            const bool isPreamp = name.compare(QLatin1String("Preamp"), Qt::CaseInsensitive) == 0;
            const bool isFilter = name.compare(QLatin1String("Filter"), Qt::CaseInsensitive) == 0;
            if (!isPreamp && !isFilter)
                throw LineError{QStringLiteral("unknown command \"%1\"").arg(name)};
            // Catches a Filter command whose label is not a number, such as "Filter A: ...", which
            // the first-word test let through.
            if (isFilter && filterLine().match(trimmed).hasMatch() == false)
                throw LineError{QStringLiteral("the filter line is read as \"Filter N: ON PK Fc ...\"")};

            // Lines under a named selection need a requested channel; lines before any Channel:
            // line, or after "Channel: all", apply whatever channel is requested.
            if (!selection.isEmpty()) {
                if (channel.isEmpty())
                    throw LineError{
                        QStringLiteral("this line applies to channel %1 only; name the APO channel to "
                                       "import (--apo-channel)")
                            .arg(selection.join(QLatin1Char(' ')))};
                bool wanted = false;
                for (const QString& c : selection)
                    wanted = wanted || c.compare(channel, Qt::CaseInsensitive) == 0;
                if (!wanted)
                    continue;
            }
            if (isPreamp) {
                // APO adds up its preamp lines.
                outcome.list.preampDb += parsePreamp(body);
                if (!outcome.list.hasPreamp)
                    outcome.list.preampLine = number;
                outcome.list.hasPreamp = true;
                continue;
            }
            Filter filter;
            filter.line = number;
            if (parseFilterBody(tokens(filterLine().match(trimmed).captured(2)), filter))
                outcome.list.filters.append(filter);
        }
    } catch (const LineError& e) {
        // The partial list is thrown away, so filters read before the failing line are not
        // returned.
        outcome.errorLine = number;
        outcome.error = e.reason;
        outcome.list = FilterList();
        return outcome;
    }
    // A name that no selection of a file with selections holds is most likely a typing error.
    if (!channel.isEmpty() && sawSelection && !channelNamed) {
        outcome.error = QStringLiteral("no Channel: line of the file names channel %1").arg(channel);
        outcome.list = FilterList();
    }
    return outcome;
}

// Distinct names in order of first appearance, compared without case and skipping "all"; text in
// the Filter Settings form gives an empty list.
QStringList apoChannelNames(const QString& text)
{
    QStringList names;
    if (detectFormat(text) != ListFormat::Apo)
        return names;
    for (const QString& line : linesOf(text)) {
        const QString trimmed = line.trimmed();
        const int colon = trimmed.indexOf(QLatin1Char(':'));
        if (colon < 0 ||
            trimmed.left(colon).trimmed().compare(QLatin1String("Channel"), Qt::CaseInsensitive) != 0)
            continue;
        for (const QString& name : tokens(trimmed.mid(colon + 1)))
            if (name.compare(QLatin1String("all"), Qt::CaseInsensitive) != 0 &&
                !names.contains(name, Qt::CaseInsensitive))
                names << name;
    }
    return names;
}

// Lines other than Preamp and numbered filters are skipped without error, unlike APO, where any
// other command is refused.
ParseOutcome parseFilterSettings(const QString& text)
{
    ParseOutcome outcome;
    int number = 0;
    try {
        for (const QString& line : linesOf(text)) {
            ++number;
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(QLatin1String("Preamp:"), Qt::CaseInsensitive)) {
                // mid(7) skips the seven characters of "Preamp:", whatever their case.
                outcome.list.preampDb += parsePreamp(trimmed.mid(7));
                if (!outcome.list.hasPreamp)
                    outcome.list.preampLine = number;
                outcome.list.hasPreamp = true;
                continue;
            }
            // Only numbered filter lines count; the title, dates, notes and
            // the equaliser's name around them are skipped.
            const QRegularExpressionMatch match = filterLine().match(trimmed);
            if (!match.hasMatch() || match.captured(1).isEmpty())
                continue;
            Filter filter;
            filter.line = number;
            if (parseFilterBody(tokens(match.captured(2)), filter))
                outcome.list.filters.append(filter);
        }
    } catch (const LineError& e) {
        outcome.errorLine = number;
        outcome.error = e.reason;
        outcome.list = FilterList();
    }
    return outcome;
}

// apoChannel has no effect on a Filter Settings file.
ParseOutcome parseFilterText(const QString& text, const QString& apoChannel)
{
    if (detectFormat(text) == ListFormat::FilterSettings)
        return parseFilterSettings(text);
    return parseApo(text, apoChannel);
}

namespace {
// 1000.04 rounds to 1000.0 and prints "1000"; 62.46 rounds to 62.5 and prints "62.5".
QString frequencyText(double hz)
{
    // Whole hertz where the value is whole, one decimal (the grid's) below that.
    const double rounded = std::round(hz * 10.0) / 10.0;
    return QString::number(rounded, 'f', rounded == std::round(rounded) ? 0 : 1);
}

// Type word and the fields after Fc: "PK", "Gain 6.4 dB Q 0.700"; "HP", "".
QString typeWord(const Filter& f)
{
    if (f.type == FilterType::Peaking)
        return QStringLiteral("PK");
    const QString base = f.type == FilterType::HighPass ? QStringLiteral("HP") : QStringLiteral("LP");
    if (f.order == 1)
        return base + QLatin1Char('1');
    return std::abs(f.q - ButterworthQ) < 5e-4 ? base : base + QLatin1Char('Q');
}

// Gain gets one decimal and Q three; the two spaces line up the Filter Settings columns and
// writeApo collapses them to one. HP, HP1 and the other plain words give an empty string.
QString fieldsAfterFc(const Filter& f)
{
    if (f.type == FilterType::Peaking)
        return QStringLiteral("Gain %1 dB  Q %2").arg(f.gainDb, 0, 'f', 1).arg(f.q, 0, 'f', 3);
    if (typeWord(f).endsWith(QLatin1Char('Q')))
        return QStringLiteral("Q %1").arg(f.q, 0, 'f', 3);
    return QString();
}
} // namespace

// Filters are numbered from 1 in list order, not by their source line, giving e.g. "Filter 1: ON
// PK Fc 1000 Hz Gain -3.0 dB Q 1.410".
QString writeApo(const FilterList& list)
{
    QString text;
    if (list.hasPreamp)
        text += QStringLiteral("Preamp: %1 dB\n").arg(list.preampDb, 0, 'f', 1);
    int n = 0;
    for (const Filter& f : list.filters) {
        QString line = QStringLiteral("Filter %1: %2 %3 Fc %4 Hz")
                           .arg(++n)
                           .arg(f.on ? QStringLiteral("ON") : QStringLiteral("OFF"))
                           .arg(typeWord(f))
                           .arg(frequencyText(f.frequency));
        const QString rest = fieldsAfterFc(f);
        if (!rest.isEmpty())
            line += QLatin1Char(' ') + QString(rest).replace(QLatin1String("  "), QLatin1String(" "));
        text += line + QLatin1Char('\n');
    }
    return text;
}

// The first line starts with "Filter Settings", so detectFormat reads this text back in that form.
// Fixed widths line up the columns: number right-aligned in 2, "ON " padded to the width of "OFF",
// type word left-aligned in 8, frequency right-aligned in 7.
QString writeFilterSettings(const FilterList& list, const QString& title)
{
    QString text = QStringLiteral("Filter Settings file\n\n");
    if (!title.isEmpty())
        text += title + QStringLiteral("\n\n");
    text += QStringLiteral("Equaliser: Generic\n");
    if (list.hasPreamp)
        text += QStringLiteral("Preamp: %1 dB\n").arg(list.preampDb, 0, 'f', 1);
    int n = 0;
    for (const Filter& f : list.filters) {
        QString line = QStringLiteral("Filter %1: %2  %3 Fc %4 Hz")
                           .arg(++n, 2)
                           .arg(f.on ? QStringLiteral("ON ") : QStringLiteral("OFF"))
                           .arg(typeWord(f), -8)
                           .arg(frequencyText(f.frequency), 7);
        const QString rest = fieldsAfterFc(f);
        if (!rest.isEmpty())
            line += QStringLiteral("  ") + rest;
        text += line + QLatin1Char('\n');
    }
    return text;
}

// Each section is numbered from 1 with 15 significant digits. a1 and a2 are written with their
// signs flipped, and only the last section's last line has no trailing comma.
QString writeBiquads(const std::vector<Biquad>& sections)
{
    QString text;
    const auto number = [](double v) { return QString::number(v, 'g', 15); };
    for (size_t i = 0; i < sections.size(); ++i) {
        const Biquad q = sections[i].normalised();
        text += QStringLiteral("biquad%1,\n").arg(i + 1);
        text += QStringLiteral("b0=%1,\n").arg(number(q.b0));
        text += QStringLiteral("b1=%1,\n").arg(number(q.b1));
        text += QStringLiteral("b2=%1,\n").arg(number(q.b2));
        text += QStringLiteral("a1=%1,\n").arg(number(-q.a1));
        text += QStringLiteral("a2=%1%2\n")
                    .arg(number(-q.a2), i + 1 < sections.size() ? QStringLiteral(",") : QString());
    }
    return text;
}

} // namespace roomeq
} // namespace vqd
