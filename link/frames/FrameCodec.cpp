/*
 * Builds outgoing frames and cuts them into reports. A frame is three sync bytes, the start byte,
 * a ten-byte header, the payload, an XOR check byte and the end byte. Receiver does the reverse
 * for replies, one report at a time. Its buffer begins at the start byte, so each field sits three
 * bytes lower than in a built frame: the length moves from bytes 12 and 13 to 9 and 10, and the
 * payload begins at 11.
 */
#include "FrameCodec.h"

#include <algorithm>
#include <cstring>

namespace vqd {
namespace frame {

quint8 xorOf(const quint8* bytes, int count)
{
    quint8 x = 0;
    for (int i = 0; i < count; ++i)
        x ^= bytes[i];
    return x;
}

Header header(quint8 kind, int cls, int id, int dataId, int group, int length)
{
    Header h;
    h.kind = kind;
    h.group = quint8(group);
    h.cls = quint8(cls);
    h.id = quint8(id);
    h.dataId = quint8(dataId);
    h.length = quint16(length);
    return h;
}

QByteArray build(const Header& header, const quint8* payload, int payloadSize)
{
    const int length = header.length;
    // A frame with length 8 is 24 bytes: payload at 14..21, check at 22 and end at 23, with bytes
    // 10 and 11 left zero.
    QByteArray frame(length + Overhead, '\0');
    auto* p = reinterpret_cast<quint8*>(frame.data());
    p[0] = p[1] = p[2] = Sync;
    p[3] = Start;
    p[4] = header.kind;
    p[5] = DeviceAddress;
    p[6] = header.group;
    p[7] = header.cls;
    p[8] = header.id;
    p[9] = header.dataId;
    p[12] = quint8(length & 0xFF);
    p[13] = quint8(length >> 8);
    if (payload)
        std::memcpy(p + HeaderSize, payload, size_t(std::min(payloadSize, length)));
    // The check covers the kind byte through the end of the payload and leaves out the sync and
    // start bytes.
    p[HeaderSize + length] = xorOf(p + 4, HeaderSize - 4 + length);
    p[HeaderSize + length + 1] = End;
    return frame;
}

QVector<Report> split(const QByteArray& frame)
{
    QVector<Report> reports;
    const auto* p = reinterpret_cast<const quint8*>(frame.constData());
    for (int at = 0; at < frame.size(); at += ReportPayload) {
        Report r{};
        // Report{} is zeroed, so byte 0 is report id 0 and the last report is padded with zeros; a
        // 100-byte frame gives two reports, the second carrying 36 bytes.
        std::memcpy(r.data() + 1, p + at, size_t(std::min(ReportPayload, frame.size() - at)));
        reports.append(r);
    }
    return reports;
}

void Receiver::reset()
{
    m_syncCount = 0;
    restartSearch();
    m_header = Header{};
}

void Receiver::restartSearch()
{
    m_collecting = false;
    m_position = 0;
}

Receiver::Step Receiver::feed(const quint8* report)
{
    const quint8* bytes = report + 1;
    int from = 0;
    if (!m_collecting) {
        for (; from < ReportPayload; ++from) {
            const quint8 b = bytes[from];
            if (b == Sync) {
                ++m_syncCount;
            } else if (b == Start && m_syncCount == 3) {
                m_collecting = true;
                m_syncCount = 0;
                m_position = 0;
                break;
            } else {
                m_syncCount = 0;
            }
        }
        if (!m_collecting)
            return Step::GoOn;
    }

    // Bytes past the buffer can only belong to a frame whose declared length
    // makes it too long, which is dropped below, or follow its end byte.
    const int count = std::min(ReportPayload - from, ReceiverCapacity - m_position);
    std::memcpy(m_buffer.data() + m_position, bytes + from, size_t(count));
    m_position += count;

    // 13 bytes is a whole frame with no payload, counted from the start byte.
    if (m_position < 13)
        return Step::GoOn;
    // Example: a payload length of 8 gives a total of 21, with the check at 19 and the end at 20.
    const int total = (m_buffer[10] << 8 | m_buffer[9]) + 13;
    if (total > ReceiverCapacity) {
        restartSearch();
        return Step::GoOn;
    }
    if (m_position < total)
        return Step::GoOn;

    const bool intact = m_buffer[size_t(total - 1)] == End &&
                        xorOf(m_buffer.data() + 1, total - 3) == m_buffer[size_t(total - 2)];
    restartSearch();
    if (!intact)
        return Step::GoOn;

    m_header.kind = m_buffer[1];
    m_header.group = m_buffer[3];
    m_header.cls = m_buffer[4];
    m_header.id = m_buffer[5];
    m_header.dataId = m_buffer[6];
    m_header.length = quint16(total - 13);
    return Step::Taken;
}

} // namespace frame
} // namespace vqd
