#pragma once

#include <QByteArray>
#include <QString>

namespace vqd {

// Preset and group names as the processor keeps them: GBK bytes, of which it
// stores 13. A cut never splits a two-byte character, so what remains still
// reads as the text the user typed.
namespace groupname {

// The number of GBK bytes of `text`.
int gbkSize(const QString& text);

// The longest leading part of `text` whose GBK form has at most `maxBytes` bytes.
QString cutToBytes(const QString& text, int maxBytes);

} // namespace groupname
} // namespace vqd
