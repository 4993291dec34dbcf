// libFuzzer harness for the room-EQ imports: the same bytes as a filter list
// (decoded as the tuner and vqd-tool decode a file, read as APO text with and
// without a channel, and as filter settings) and as a measurement. Every text
// must be read or refused without a crash, and what is read must hold what
// the readers promise: finite numbers, rising frequencies, line numbers
// inside the text.
#include "FilterList.h"
#include "Measurement.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdlib>

using namespace vqd::roomeq;

namespace {

void check(const ParseOutcome& outcome, int lines)
{
    if (!outcome.ok()) {
        if (outcome.errorLine < 0 || outcome.errorLine > lines + 1)
            std::abort();
        return;
    }
    for (const Filter& f : outcome.list.filters)
        if (!std::isfinite(f.frequency) || !std::isfinite(f.gainDb) || !std::isfinite(f.q) || f.line < 1 ||
            f.line > lines + 1)
            std::abort();
    if (!std::isfinite(outcome.list.preampDb))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QString text = decodeFilterText(bytes);
    const int lines = int(text.count(QLatin1Char('\n'))) + int(text.count(QLatin1Char('\r'))) + 1;
    check(parseApo(text), lines);
    check(parseApo(text, QStringLiteral("L")), lines);
    check(parseFilterSettings(text), lines);
    (void)apoChannelNames(text);

    const MeasurementParse measured = parseMeasurement(bytes);
    if (measured.ok()) {
        const Measurement& m = measured.measurement;
        if (m.size() < 2 || m.db.size() != m.size() || (m.hasPhase() && m.phase.size() != m.size()))
            std::abort();
        for (int i = 0; i < m.size(); ++i)
            if (!std::isfinite(m.hz[i]) || !std::isfinite(m.db[i]) || (i > 0 && !(m.hz[i] > m.hz[i - 1])))
                std::abort();
        const GridCurve grid = normalised(resampleToGrid(m));
        for (const double v : grid)
            if (std::isinf(v))
                std::abort();
    }
    return 0;
}
