// libFuzzer harness for what the processor sends back: the input is a stream
// of 64-byte input reports, fed through the frame receiver as the
// communication thread feeds them, and every frame it takes that is a data
// reply is stored by the reply handler into a parameter image. A damaged or
// hostile processor must never make the tool read or write outside a buffer.
#include "FrameCodec.h"
#include "ParameterImage.h"
#include "ReplyHandler.h"

#include <cstdlib>
#include <cstring>

using namespace vqd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ParameterImage image;
    ReplyHandler handler(image);
    frame::Receiver receiver;
    for (size_t at = 0; at < size; at += frame::ReportPayload) {
        frame::Report report{};
        std::memcpy(report.data() + 1, data + at, std::min<size_t>(frame::ReportPayload, size - at));
        if (receiver.feed(report) != frame::Receiver::Step::Taken)
            continue;
        const frame::Header& header = receiver.header();
        // The receiver holds at most its capacity, counted from the start
        // byte: start, ten header bytes, the payload, check and end byte.
        if (header.length + 13 > frame::ReceiverCapacity)
            std::abort();
        if (header.kind == frame::DataReply)
            handler.handle(header, receiver.payload());
        if (handler.version().size() > 11)
            std::abort();
    }
    return 0;
}
