#pragma once

#include <QtGlobal>

namespace vqd {

// The processor's factory settings, stated here on their own rather than taken
// from the tool's defaults: a tool that started from a wrong value would
// otherwise meet a simulated processor that holds the same wrong value.
namespace simfactory {

// System bytes 0..47, the writable system items. The device information after
// them belongs to the unit, not to its settings.
void writeSystemItems(quint8* system);

// A whole group as the processor leaves the factory: an empty name, the header's
// band records, the music block and the twelve output blocks for the factory
// speaker roles.
void writeGroup(quint8* group);

} // namespace simfactory
} // namespace vqd
