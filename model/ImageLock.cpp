/*
 * Takes the image's recursive mutex when constructed, releasing it at destruction.
 */
#include "ImageLock.h"

#include "ParameterImage.h"

namespace vqd {

ImageLock::ImageLock(const ParameterImage& image) : m_image(&image), m_lock(image.m_mutex) {}

} // namespace vqd
