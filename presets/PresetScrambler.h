#pragma once

#include <QByteArray>

namespace vqd {
namespace scrambler {

// Preset files are stored scrambled: the text is cut into blocks of BlockLength
// bytes and each byte is combined by exclusive-or with Mask[offset in block].
// The routine is its own inverse. Every preset file ever written, including the
// factory presets among the resources, depends on these two constants: they
// must never change.
constexpr int BlockLength = 32;

// No entry is 0, so no byte passes through unchanged; entry 0 turns the '{'
// of a plain JSON file into a byte that cannot start a JSON document, so an
// unscrambled file never parses after the routine has been applied.
constexpr unsigned char Mask[BlockLength] = {0x5A, 0xC3, 0x17, 0x8E, 0x2D, 0xF4, 0x69, 0xB0, 0x3B, 0xA2, 0x76,
                                             0xEF, 0x14, 0x8D, 0xD8, 0x41, 0x9C, 0x05, 0xE3, 0x7A, 0x37, 0xAE,
                                             0x62, 0xFB, 0xC6, 0x5F, 0x81, 0x18, 0xBD, 0x24, 0xF0, 0x69};

QByteArray apply(const QByteArray& bytes);

} // namespace scrambler
} // namespace vqd
