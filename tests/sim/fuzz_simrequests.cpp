// libFuzzer harness for the simulated processor's request handling: the input
// is a stream of 64-byte output reports as a client writes them to vqd-sim.
// Whatever arrives, the processor must stay within its memory and answer only
// with frames the tool's own receiver takes whole.
#include "FrameCodec.h"
#include "SimProcessor.h"

#include <cstdlib>
#include <cstring>

using namespace vqd;

namespace {
void expectOneFrame(const QVector<frame::Report>& replies)
{
    frame::Receiver receiver;
    int frames = 0;
    for (const frame::Report& r : replies)
        if (receiver.feed(r) == frame::Receiver::Step::Taken)
            ++frames;
    // One answer, or a damaged frame before it (the garbage fault is off here).
    if (!replies.isEmpty() && frames != 1)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SimProcessor processor;
    for (size_t at = 0; at < size; at += frame::ReportPayload) {
        frame::Report report{};
        std::memcpy(report.data() + 1, data + at, std::min<size_t>(frame::ReportPayload, size - at));
        int delayMs = 0;
        expectOneFrame(processor.feed(report, &delayMs));
        // A restart step leaves the processor away: it comes back, as a real one does.
        if (processor.unplugged())
            processor.replug();
    }
    return 0;
}
