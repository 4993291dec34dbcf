#pragma once

#include "ParameterImage.h"
#include "TsanAnnotations.h"

#include <QMutexLocker>

namespace vqd {

// Holds the parameter image's lock for one image operation of the link: a
// poll's compare-and-copy, a reply stored with its commit, a frame's payload.
class ImageLock
{
public:
    explicit ImageLock(const ParameterImage& image) : m_mutex(image.mutex()), m_locker(m_mutex)
    {
        tsan::acquire(m_mutex);
    }
    ~ImageLock()
    {
        if (m_locked)
            tsan::release(m_mutex);
    }
    ImageLock(const ImageLock&) = delete;
    ImageLock& operator=(const ImageLock&) = delete;

    void unlock()
    {
        tsan::release(m_mutex);
        m_locked = false;
        m_locker.unlock();
    }

private:
    QRecursiveMutex* m_mutex;
    QMutexLocker m_locker;
    bool m_locked = true;
};

} // namespace vqd
