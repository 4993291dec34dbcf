/*
 * Routes each reply frame by its class to a handler that copies the payload into the parameter
 * image at the place its own header names, clipping lengths to the image's sizes. Every write
 * holds an ImageLock for its scope, and system and output writes commit while it is still held.
 * Handlers return an Event, so the caller learns when the connect-time reads, slot reads or status
 * refreshes finish. The version handler keeps the accepted text for version().
 */
#include "ReplyHandler.h"
#include "ImageLock.h"

#include "ParameterImage.h"

#include <algorithm>
#include <cstring>

namespace vqd {

namespace {
using Copy = ParameterImage::Copy;

// Version replies are read up to 11 bytes, stopping early at a zero byte; only their first nine
// characters are compared against the accepted tags.
constexpr int VersionBytes = 11;
constexpr int VersionPrefixLength = 9;
const char* const AcceptedVersions[] = {"MPNV-DV1.", "MPNV-DV2."};

// Groups 1 up to GroupCount - 1 are the presets; group 0 is the current program.
bool isPreset(int group)
{
    return group >= 1 && group < layout::GroupCount;
}
} // namespace

bool ReplyHandler::versionAccepted(const QString& text)
{
    const QString prefix = text.left(VersionPrefixLength);
    return std::any_of(std::begin(AcceptedVersions), std::end(AcceptedVersions),
                       [&](const char* tag) { return prefix == QLatin1String(tag); });
}

ReplyHandler::Event ReplyHandler::handle(const frame::Header& header, const quint8* payload)
{
    switch (header.cls) {
    case frame::SystemClass:
        return handleSystem(header, payload);
    case frame::OutputClass:
        return handleOutput(header, payload);
    case frame::MusicClass:
        handleMusic(header, payload);
        return Event::None;
    default:
        return Event::None;
    }
}

ReplyHandler::Event ReplyHandler::handleSystem(const frame::Header& header, const quint8* payload)
{
    const int length = header.length;
    switch (header.id) {
    case sysid::GroupName: {
        // Groups outside the image are dropped rather than written past it.
        if (header.group >= layout::GroupCount)
            return Event::None;
        const ImageLock lock(m_image);
        quint8* name = m_image.groupBytes(lock, header.group);
        // Bytes the reply does not carry are cleared rather than taken from past its end.
        std::memset(name, 0, layout::NameMaxBytes + 2);
        std::memcpy(name, payload, size_t(std::min(length, layout::NameMaxBytes)));
        return Event::None;
    }
    case sysid::Status: {
        const ImageLock lock(m_image);
        m_image.storeStatus(payload, length);
    }
        // The lock ends at the case's closing brace, so the event is returned after the image is
        // released.
        return Event::StatusRead;
    case sysid::Version:
        return handleVersion(payload, length);
    default:
        break;
    }

    // A negative offset marks an id with no place in the system record; such replies are ignored.
    const int offset = sys::itemOffset(header.id);
    if (offset < 0)
        return Event::None;
    const ImageLock lock(m_image);
    std::memcpy(m_image.systemBytes(lock) + offset, payload,
                size_t(std::min(length, sys::itemLength(header.id))));
    // Items 7, 8 and 18 end runs of system reads; the record is committed as a
    // whole then, so the items read before them are not sent back either.
    if (header.id == sysid::RolesHigh || header.id == sysid::BootSettings || header.id == sysid::DeviceInfo)
        m_image.commitSystem();
    return header.id == sysid::DeviceInfo ? Event::SystemRead : Event::None;
}

ReplyHandler::Event ReplyHandler::handleOutput(const frame::Header& header, const quint8* payload)
{
    const int channel = header.id;
    const int group = header.group;
    if (channel >= layout::OutputCount || group >= layout::GroupCount)
        return Event::None;
    const int length = std::min(int(header.length), layout::OutputBlockSize);

    Event event = Event::None;
    const ImageLock lock(m_image);
    // Only a whole-block reply for a preset group goes to that group's working copy; any other
    // data id, or group 0, writes the current program.
    if (header.dataId == frame::WholeBlock && isPreset(group)) {
        std::memcpy(m_image.outputBytes(lock, channel, Copy::Working, group), payload, size_t(length));
        if (channel == layout::OutputCount - 1 && group == layout::SlotCount)
            event = Event::AllSlotsRead;
    } else {
        // A slot recall (data id 0 with a preset group) lands in the current program.
        std::memcpy(m_image.outputBytes(lock, channel), payload, size_t(length));
        if (channel == layout::OutputCount - 1)
            event = Event::Group0Read;
    }
    m_image.commitGroup0();
    return event;
}

void ReplyHandler::handleMusic(const frame::Header& header, const quint8* payload)
{
    const int group = header.group;
    if (header.id != 0 || group >= layout::GroupCount)
        return;
    const int length = std::min(int(header.length), layout::MusicBlockSize);
    const ImageLock lock(m_image);
    // Same rule as for outputs: whole-block preset replies go to their group, everything else to
    // group 0.
    const int target = header.dataId == frame::WholeBlock && isPreset(group) ? group : 0;
    std::memcpy(m_image.musicBytes(lock, Copy::Working, target), payload, size_t(length));
}

ReplyHandler::Event ReplyHandler::handleVersion(const quint8* payload, int length)
{
    const int n = std::min(length, VersionBytes);
    int end = 0;
    // Example: with 20 bytes received and a zero at byte 7, n is 11 and end stops at 7, so the
    // 7-character text cannot match a nine-character tag and is refused.
    while (end < n && payload[end] != 0)
        ++end;
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(payload), end);
    if (!versionAccepted(text)) {
        // Cleared so that version() reads empty after a refusal.
        m_version.clear();
        return Event::VersionRejected;
    }
    m_version = text.left(VersionBytes);
    return Event::VersionAccepted;
}

} // namespace vqd
