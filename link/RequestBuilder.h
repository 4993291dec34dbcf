#pragma once

#include <QByteArray>

namespace vqd {

class ParameterImage;

// Request frames with their payload taken from the parameter image. Records of
// group 0 and system items come from the shadow copy, because change detection
// copies a changed record there just before it asks for the write; group names
// and preset groups come from the working copy, which is the only copy that
// holds them. Each build holds the image lock while it copies, so a frame never
// carries a half-edited record.
namespace request {

// A 24-byte read: length 8, zero payload.
QByteArray read(int cls, int id, int dataId, int group);

// A write; writes to a preset group (1..6) always carry the whole block.
QByteArray write(const ParameterImage& image, int cls, int id, int dataId, int group, bool wholeBlock);

} // namespace request
} // namespace vqd
