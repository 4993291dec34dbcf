#pragma once

#include "FrameCodec.h"

#include <QByteArray>
#include <QObject>

#include <array>

namespace vqd {

class ImageLock;
class ParameterImage;
struct PendingOperations;

// The relay between the pages and the link. Polled by the communication thread
// whenever the request queue is empty, it asks for at most one request per
// poll: a pending transfer, or the write of the first record of the working
// copy that differs from the shadow copy, or else a status read. It copies the
// record into the shadow copy before it asks, so a record is never asked for
// twice while the GUI thread gets round to queueing it.
//
// Also holds the report splitter the thread writes a frame through.
class BufDataProce : public QObject
{
    Q_OBJECT
public:
    BufDataProce(ParameterImage& image, PendingOperations& pending);

    // One change-detection poll. Allocates nothing.
    void poll();

    // The splitter: copies a frame in, then hands out its 65-byte reports.
    void loadFrame(const QByteArray& frame);
    bool nextReport(frame::Report& report);

signals:
    void sendSYSData(int id);
    void delPGGroup(int slot);
    void sendMusicData(int channel, int dataId);
    void sendOutputData(int channel, int dataId);
    void sendPresetFile();
    void getAllUserProgrom();
    void setDownMCUPreset();
    void setUpMCUPreset();

private:
    enum class Ask
    {
        Nothing,
        System,
        Music,
        Output
    };
    struct Request
    {
        Ask ask = Ask::Nothing;
        int id = 0;     // system id or channel
        int record = 0; // data id
    };

    bool pollPending();
    Request detectChange();
    // Each compares and copies under the lock that detectChange() holds.
    bool systemChanged(const ImageLock& lock, int id, Request& request);
    bool musicChanged(const ImageLock& lock, Request& request);
    bool eqChanged(const ImageLock& lock, Request& request);
    bool channelChanged(const ImageLock& lock, int channel, Request& request);
    void markIfSoundChanged(const Request& request);

    ParameterImage& m_image;
    PendingOperations& m_pending;

    std::array<quint8, frame::SenderCapacity> m_sendBuffer{};
    int m_sendLength = 0;
    int m_sendPosition = 0;
};

} // namespace vqd
