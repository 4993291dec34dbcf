#pragma once

#include "ImageLayout.h"
#include "ImageLock.h"
#include "ParameterImage.h"

#include <QString>

// The processor's serial number, as the connect-time reads left it in the image.
inline QString serialNumber(const vqd::ParameterImage& image)
{
    const vqd::ImageLock lock(image);
    const auto* text = reinterpret_cast<const char*>(image.systemBytes(lock) + vqd::sys::SerialNumber);
    return QString::fromLatin1(text, int(qstrnlen(text, vqd::sys::SerialNumberLength)));
}
