#pragma once

#include <QByteArray>
#include <QVector>

#include <array>

// The frame layout shared by requests and replies, the cutting of a frame into
// 65-byte HID reports and the reassembly of reply frames from input reports.
// Pure byte work: no I/O, no parameter image.
namespace vqd {
namespace frame {

constexpr quint8 Sync = 0x7C;
constexpr quint8 Start = 0xEE;
constexpr quint8 End = 0xAA;
constexpr quint8 DeviceAddress = 0x01;

enum Kind : quint8
{
    Write = 0xA1,
    Read = 0xA2,
    Acknowledge = 0x51,
    DataReply = 0x53,
    NotAccepted = 0x52
};
enum Class : quint8
{
    MusicClass = 3,
    OutputClass = 4,
    SystemClass = 9
};
constexpr quint8 WholeBlock = 0x77; // data id of a whole-block transfer ('w')

constexpr int HeaderSize = 14;        // sync, start, kind .. length
constexpr int Overhead = 16;          // header, check byte, end byte
constexpr int SenderCapacity = 416;   // the longest frame the sender holds
constexpr int ReceiverCapacity = 400; // counted from the start byte

constexpr int ReportSize = 65; // report id 0, then 64 frame bytes
constexpr int ReportPayload = 64;
using Report = std::array<quint8, ReportSize>;

struct Header
{
    quint8 kind = 0;
    quint8 group = 0;
    quint8 cls = 0;
    quint8 id = 0;
    quint8 dataId = 0;
    quint16 length = 0;
};

// The header of a request or reply; the length is the payload length.
Header header(quint8 kind, int cls, int id, int dataId, int group, int length);

// A whole frame: header, `length` payload bytes (zero where `payload` is null
// or shorter), check byte and end byte.
QByteArray build(const Header& header, const quint8* payload = nullptr, int payloadSize = 0);

// XOR of the given bytes, the check byte of a frame.
quint8 xorOf(const quint8* bytes, int count);

// Output reports of 65 bytes: report id 0, then the next 64 frame bytes, the
// last one padded with zeros.
QVector<Report> split(const QByteArray& frame);

// Reassembles reply frames from input reports. The search state carries over
// from one report to the next, so sync bytes and frames may straddle reports.
class Receiver
{
public:
    enum class Step
    {
        GoOn,
        Taken
    };

    // Feeds bytes 1..64 of an input report (byte 0, the report id, is skipped).
    // Taken: a frame passed its checks; `header()` and `payload()` describe it
    // and the search for the next frame has begun. Bytes that followed the end
    // byte in the same report are dropped.
    Step feed(const quint8* report);
    Step feed(const Report& report) { return feed(report.data()); }

    const Header& header() const { return m_header; }
    const quint8* payload() const { return m_buffer.data() + 11; }
    int payloadLength() const { return m_header.length; }

    void reset();

private:
    void restartSearch();

    std::array<quint8, ReceiverCapacity> m_buffer{};
    int m_position = 0;
    int m_syncCount = 0;
    bool m_collecting = false;
    Header m_header;
};

} // namespace frame
} // namespace vqd
