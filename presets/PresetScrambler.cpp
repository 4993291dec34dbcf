/*
 * Returns a copy of the bytes with each byte XORed with the mask entry for its offset within its
 * block.
 */
#include "PresetScrambler.h"

namespace vqd {
namespace scrambler {

QByteArray apply(const QByteArray& bytes)
{
    QByteArray result(bytes);
    char* p = result.data();
    for (int i = 0; i < result.size(); ++i)
        p[i] = char(quint8(p[i]) ^ Mask[i % BlockLength]);
    return result;
}

} // namespace scrambler
} // namespace vqd
