/*
 * Turns a request into a frame: read() asks for one record with a zeroed payload, and write()
 * copies the bytes to send from the parameter image into a local zeroed buffer and frames them.
 * The class, id and group choose the source. The source is a group name, a system item, one output
 * or music record, or a whole output or music block. The image lock covers only the copying, and
 * framing runs afterwards on the local copy.
 */
#include "RequestBuilder.h"
#include "ImageLock.h"

#include "FrameCodec.h"
#include "ParameterImage.h"

#include <array>
#include <cstring>

namespace vqd {
namespace request {

namespace {
using Copy = ParameterImage::Copy;

bool validGroup(int group)
{
    return group >= 0 && group < layout::GroupCount;
}
} // namespace

// No payload is passed, so build() fills the RecordSize payload bytes with zeros.
QByteArray read(int cls, int id, int dataId, int group)
{
    return frame::build(frame::header(frame::Read, cls, id, dataId, group, layout::RecordSize));
}

QByteArray write(const ParameterImage& image, int cls, int id, int dataId, int group, bool wholeBlock)
{
    // The buffer is zeroed so that every byte left uncopied goes out as zero. That covers the name
    // field's closing byte and the whole record when no case below matches.
    std::array<quint8, layout::OutputBlockSize> payload{};
    int length = layout::RecordSize;
    // Group 0 is left out here, so its records go through the shadow-copy paths below.
    const bool preset = group >= 1 && group < layout::GroupCount;

    ImageLock lock(image);
    if (cls == frame::SystemClass) {
        if (id == sysid::GroupName) {
            // The processor keeps 13 name bytes; the field goes out as bytes 0..14 and a closing zero.
            length = layout::NameFieldSize;
            if (validGroup(group))
                std::memcpy(payload.data(), image.groupBytes(lock, group), layout::NameFieldSize - 1);
        } else if (sys::itemOffset(id) >= 0 && sys::itemLength(id) == layout::RecordSize) {
            std::memcpy(payload.data(), image.systemBytes(lock, Copy::Shadow) + sys::itemOffset(id),
                        layout::RecordSize);
        }
    } else if (cls == frame::OutputClass && id >= 0 && id < layout::OutputCount) {
        if (preset) {
            length = layout::OutputBlockSize;
            std::memcpy(payload.data(), image.outputBytes(lock, id, Copy::Working, group), size_t(length));
        } else if (wholeBlock) {
            length = layout::OutputBlockSize;
            std::memcpy(payload.data(), image.outputBytes(lock, id, Copy::Shadow), size_t(length));
        } else if (dataId >= 0 && dataId < layout::OutputRecordCount) {
            std::memcpy(payload.data(),
                        image.outputBytes(lock, id, Copy::Shadow) + dataId * layout::RecordSize,
                        layout::RecordSize);
        }
    } else if (cls == frame::MusicClass && id == 0) {
        if (preset) {
            length = layout::MusicBlockSize;
            std::memcpy(payload.data(), image.musicBytes(lock, Copy::Working, group), size_t(length));
        } else if (wholeBlock) {
            length = layout::MusicBlockSize;
            std::memcpy(payload.data(), image.musicBytes(lock, Copy::Shadow), size_t(length));
        } else if (dataId >= 0 && dataId < layout::MusicRecordCount) {
            std::memcpy(payload.data(), image.musicBytes(lock, Copy::Shadow) + dataId * layout::RecordSize,
                        layout::RecordSize);
        }
    }
    lock.unlock();
    return frame::build(frame::header(frame::Write, cls, id, dataId, group, length), payload.data(), length);
}

} // namespace request
} // namespace vqd
