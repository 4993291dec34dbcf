#pragma once

#include <mutex>

namespace vqd {

class ParameterImage;

// Holds the parameter image's lock for one operation that must not interleave
// with the other thread: a record edit, a poll's compare-and-copy, a reply
// stored with its commit, a frame's payload, a file read or written. The raw
// byte accessors of the image take it as proof that the caller holds the lock.
//
// The lock is a standard recursive mutex, so ThreadSanitizer sees the ordering
// it gives, and an operation that holds it can still use the self-locking views.
class ImageLock
{
public:
    explicit ImageLock(const ParameterImage& image);
    ImageLock(const ImageLock&) = delete;
    ImageLock& operator=(const ImageLock&) = delete;

    // Ends the operation early, where what follows needs no image bytes.
    void unlock() { m_lock.unlock(); }

    bool holds(const ParameterImage& image) const { return m_image == &image && m_lock.owns_lock(); }

private:
    const ParameterImage* m_image;
    std::unique_lock<std::recursive_mutex> m_lock;
};

} // namespace vqd
