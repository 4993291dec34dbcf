/*
 * Keeps one measurement per output in the tool's QSettings, under a group named after the output's
 * one-based number. storeMeasurement writes the grid curve as one space-separated string, with '-'
 * for unknown points, beside the offset and the source. storedMeasurement returns the measurement
 * only when that string holds exactly one value per grid point, each '-' or a number, and
 * otherwise returns nothing. forgetMeasurement removes the whole group.
 */
#include "MeasurementStore.h"

#include <QSettings>
#include <QStringList>

#include <cmath>

namespace vqd {
namespace roomeq {

namespace {
// Each call opens a fresh QSettings with the same names, so all three functions read and write the
// same storage.
QSettings store()
{
    return QSettings(QStringLiteral("NV VQD-R260"), QStringLiteral("Measurements"));
}

QString key(int channel, const char* what)
{
    // Channel 0 and "Curve" give "CH1/Curve"; the "CH1" group is what forgetMeasurement removes.
    return QStringLiteral("CH%1/%2").arg(channel + 1).arg(QLatin1String(what));
}
} // namespace

void storeMeasurement(int channel, const StoredMeasurement& measurement)
{
    QStringList values;
    for (double v : measurement.curve)
        values << (std::isfinite(v) ? QString::number(v, 'g', 8) : QStringLiteral("-"));
    QSettings settings = store();
    settings.setValue(key(channel, "Curve"), values.join(QLatin1Char(' ')));
    settings.setValue(key(channel, "Offset"), measurement.offsetDb);
    settings.setValue(key(channel, "Source"), measurement.source);
}

std::optional<StoredMeasurement> storedMeasurement(int channel)
{
    QSettings settings = store();
    const QStringList values =
        settings.value(key(channel, "Curve")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A value the tool did not write (another version, a hand edit) is dropped, not half read.
    if (values.size() != int(std::tuple_size<GridCurve>::value))
        return std::nullopt;
    StoredMeasurement m;
    for (int i = 0; i < values.size(); ++i) {
        // ok starts true only for '-', which becomes NaN; any other value must parse in full, or
        // the whole entry is dropped.
        bool ok = values[i] == QLatin1String("-");
        m.curve[size_t(i)] = ok ? std::nan("") : values[i].toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    // A missing offset or source reads as 0 and an empty string.
    m.offsetDb = settings.value(key(channel, "Offset")).toDouble();
    m.source = settings.value(key(channel, "Source")).toString();
    return m;
}

void forgetMeasurement(int channel)
{
    QSettings settings = store();
    settings.remove(QStringLiteral("CH%1").arg(channel + 1));
}

} // namespace roomeq
} // namespace vqd
