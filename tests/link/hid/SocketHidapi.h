#pragma once

#include <hidapi.h>

// A stand-in for hidapi's hidraw backend, linked instead of the library, so
// that the transport's own threads run under ThreadSanitizer without a hidraw
// node or umockdev. A device is one end of a SOCK_SEQPACKET socket pair, which
// keeps reports whole as hidraw does; the test plays the processor on the other
// end. Reads, writes and close do what hidapi 0.13.1 does with the descriptor
// (poll and read, a blocking write, close), so a write stays in the kernel until
// the other end takes reports off a full queue, and closing the other end is
// an unplug.
namespace sockethid {

// Takes the descriptor over; hid_close closes it.
hid_device* adopt(int fd);

// Calls begun since the last reset(), for a test to see that a write or read
// is under way. Counted without ordering, so that they give ThreadSanitizer
// no synchronisation that the transport does not have itself.
int writesBegun();
int readsBegun();
void reset();

} // namespace sockethid
