#pragma once

#include "FrameCodec.h"

#include <QString>

namespace vqd {

class ParameterImage;

// Stores the data of a reply frame into the parameter image. The reply's own
// header decides where the data goes; it is never matched against the request
// that was sent. Storing and the commit to the shadow copy that follows happen
// under one hold of the image lock, so change detection never sees received
// values as edits and never sends them back.
class ReplyHandler
{
public:
    // What a stored reply means for the rest of the link.
    enum class Event
    {
        None,
        SystemRead,   // device information stored (the last system item of the connect-time reads)
        StatusRead,   // the status array was refreshed
        Group0Read,   // output channel 11 of group 0 stored
        AllSlotsRead, // output channel 11 of preset group 6 stored
        VersionAccepted,
        VersionRejected,
    };

    explicit ReplyHandler(ParameterImage& image) : m_image(image) {}

    // A data reply of class 3, 4 or 9.
    Event handle(const frame::Header& header, const quint8* payload);

    // The version text of the last version reply: at most 11 characters, empty when refused.
    QString version() const { return m_version; }

    static bool versionAccepted(const QString& text);

private:
    Event handleSystem(const frame::Header& header, const quint8* payload);
    Event handleOutput(const frame::Header& header, const quint8* payload);
    void handleMusic(const frame::Header& header, const quint8* payload);
    Event handleVersion(const quint8* payload, int length);

    ParameterImage& m_image;
    QString m_version;
};

} // namespace vqd
