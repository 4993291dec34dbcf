#pragma once

#include "FrameCodec.h"

#include <QByteArray>
#include <QVector>

// Request frames as the tool builds them, and the reply frames read back from input reports.
namespace simtest {

using namespace vqd;

inline QByteArray readRequest(int cls, int id, int dataId = 0, int group = 0)
{
    return frame::build(frame::header(frame::Read, cls, id, dataId, group, 8));
}

inline QByteArray writeRequest(int cls, int id, int dataId, int group, const QByteArray& payload)
{
    return frame::build(frame::header(frame::Write, cls, id, dataId, group, payload.size()),
                        reinterpret_cast<const quint8*>(payload.constData()), payload.size());
}

struct Reply
{
    frame::Header header;
    QByteArray payload;
};

// The frames a tool's receiver takes from the given input reports.
inline QVector<Reply> repliesIn(const QVector<frame::Report>& reports)
{
    frame::Receiver receiver;
    QVector<Reply> replies;
    for (const frame::Report& r : reports)
        if (receiver.feed(r) == frame::Receiver::Step::Taken)
            replies.append({receiver.header(), QByteArray(reinterpret_cast<const char*>(receiver.payload()),
                                                          receiver.payloadLength())});
    return replies;
}

// A block of recognisable bytes, different for each seed.
inline QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed * 31 + 1) & 0xFF);
    return bytes;
}

} // namespace simtest
