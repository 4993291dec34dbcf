#pragma once

#include "ImageLayout.h"
#include "ImageLock.h"
#include "ParameterImage.h"

#include <QByteArray>

// The working copy's twelve output blocks of the current program, end to end:
// what tests compare before and after an edit is taken back or put in again.
inline QByteArray outputBlocksOf(const vqd::ParameterImage& image)
{
    const vqd::ImageLock lock(image);
    QByteArray bytes;
    for (int c = 0; c < vqd::layout::OutputCount; ++c)
        bytes.append(reinterpret_cast<const char*>(image.outputBytes(lock, c)), vqd::layout::OutputBlockSize);
    return bytes;
}
