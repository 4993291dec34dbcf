/*
 * Sends one request through a transport as the reports frame::split makes of it, then reads
 * reports until the tool's own frame receiver takes a whole frame. Any failed write returns
 * LinkLost, and any read that does not finish returns its result, for example TimedOut after
 * waitMs.
 */
#pragma once

#include "SimTestFrames.h"
#include "Transport.h"

namespace simtest {

// Writes a request through a transport and reads until the tool's receiver takes a frame.
inline IoResult exchange(Transport& t, const QByteArray& request, Reply* reply = nullptr, int waitMs = 3000)
{
    for (const frame::Report& r : frame::split(request))
        if (t.writeReport(r) != IoResult::Done)
            return IoResult::LinkLost;
    frame::Receiver receiver;
    for (;;) {
        frame::Report in{};
        const IoResult result = t.readReport(in, waitMs);
        if (result != IoResult::Done)
            return result;
        // Reports that only partly fill a frame are fed and skipped, and the loop reads again.
        if (receiver.feed(in) == frame::Receiver::Step::Taken) {
            if (reply)
                *reply = {receiver.header(), QByteArray(reinterpret_cast<const char*>(receiver.payload()),
                                                        receiver.payloadLength())};
            return IoResult::Done;
        }
    }
}

} // namespace simtest
