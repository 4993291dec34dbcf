#pragma once

#include "Measurement.h"

#include <optional>

// The measurement loaded for each output, kept with the tool (in its settings),
// not in the processor: it survives a restart of the tool and a change of processor.
namespace vqd {
namespace roomeq {

struct StoredMeasurement
{
    GridCurve curve; // levelled, NaN where unknown
    double offsetDb = 0.0;
    QString source; // the file it came from, for the user
};

void storeMeasurement(int channel, const StoredMeasurement& measurement);
std::optional<StoredMeasurement> storedMeasurement(int channel);
void forgetMeasurement(int channel);

} // namespace roomeq
} // namespace vqd
