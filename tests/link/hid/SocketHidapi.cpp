#include "SocketHidapi.h"

#include <atomic>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

struct hid_device_
{
    int fd = -1;
    // hidapi 0.13.1 frees and replaces the device's last error in every read
    // and write, unlocked: one device must never see two calls at once. The
    // plain store below stands for that, so ThreadSanitizer reports any overlap.
    const char* lastError = nullptr;
};

namespace {

std::atomic<int> writes{0};
std::atomic<int> reads{0};

} // namespace

namespace sockethid {

hid_device* adopt(int fd)
{
    auto* device = new hid_device;
    device->fd = fd;
    return device;
}

int writesBegun()
{
    return writes.load(std::memory_order_relaxed);
}

int readsBegun()
{
    return reads.load(std::memory_order_relaxed);
}

void reset()
{
    writes.store(0, std::memory_order_relaxed);
    reads.store(0, std::memory_order_relaxed);
}

} // namespace sockethid

extern "C" {

// No hidraw nodes here: devices come in through sockethid::adopt.
hid_device_info* hid_enumerate(unsigned short, unsigned short)
{
    return nullptr;
}

void hid_free_enumeration(hid_device_info* list)
{
    while (list) {
        hid_device_info* next = list->next;
        delete list;
        list = next;
    }
}

hid_device* hid_open_path(const char*)
{
    return nullptr;
}

int hid_write(hid_device* device, const unsigned char* data, size_t length)
{
    writes.fetch_add(1, std::memory_order_relaxed);
    // No SIGPIPE once the other end is gone: hidraw answers ENODEV instead.
    const ssize_t written = ::send(device->fd, data, length, MSG_NOSIGNAL);
    device->lastError = written < 0 ? "write failed" : nullptr;
    return int(written);
}

int hid_read_timeout(hid_device* device, unsigned char* data, size_t length, int milliseconds)
{
    reads.fetch_add(1, std::memory_order_relaxed);
    device->lastError = nullptr;
    pollfd pending{device->fd, POLLIN, 0};
    const int ready = ::poll(&pending, 1, milliseconds);
    if (ready <= 0)
        return ready;
    // As hidapi: a hang-up ends the read even with reports still queued.
    if (pending.revents & (POLLERR | POLLHUP | POLLNVAL)) {
        device->lastError = "device disconnected";
        return -1;
    }
    const ssize_t count = ::read(device->fd, data, length);
    if (count < 0 && (errno == EAGAIN || errno == EINPROGRESS))
        return 0;
    if (count < 0)
        device->lastError = "read failed";
    return int(count);
}

void hid_close(hid_device* device)
{
    if (!device)
        return;
    ::close(device->fd);
    delete device;
}

} // extern "C"
