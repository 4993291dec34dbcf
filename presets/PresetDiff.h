#pragma once

#include <QStringList>

namespace vqd {
class ParameterImage;
}

// What differs between two images (two preset files, or the processor's tuning
// and the tool's), in user units, one line per field "label: a -> b": group 0,
// and with `wholeMachine` also system bytes 0..39 and
// the six slots (prefixed "P1 ".."P6 "). A channel gain reads as a level where the
// image gives the channel a subwoofer role (22..24), in dB elsewhere.
QStringList presetDifferences(const vqd::ParameterImage& a, const vqd::ParameterImage& b, bool wholeMachine);
