#pragma once

// The distribution's Qt is not built for ThreadSanitizer, so the ordering that
// its mutexes and cross-thread calls provide is invisible to it. The link tells
// ThreadSanitizer about that ordering where it relies on it; in any other
// build these are empty.
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace vqd {
namespace tsan {

inline void acquire(const void* address)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(address));
#else
    (void)address;
#endif
}

inline void release(const void* address)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(address));
#else
    (void)address;
#endif
}

} // namespace tsan
} // namespace vqd
