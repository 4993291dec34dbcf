/*
 * Fills the remembered filter frequencies from the working copy: for one output, for an output and
 * its linked outputs, or for all outputs.
 */
#include "CrossoverMemory.h"

#include "ParameterImage.h"

namespace vqd {

CrossoverMemory::CrossoverMemory()
{
    m_highPass.fill(HighPassOff);
    m_lowPass.fill(LowPassOff);
}

void CrossoverMemory::remember(const ParameterImage& image, int channel)
{
    const OutputBlock block = image.output(channel);
    m_highPass[channel] = block.highPassFrequency();
    m_lowPass[channel] = block.lowPassFrequency();
}

void CrossoverMemory::rememberLinked(const ParameterImage& image, int channel)
{
    // The channel itself is always taken, whatever the link table says about it.
    for (int c = 0; c < layout::OutputCount; ++c)
        if (c == channel || image.links().linked(channel, c))
            remember(image, c);
}

void CrossoverMemory::rememberAll(const ParameterImage& image)
{
    for (int c = 0; c < layout::OutputCount; ++c)
        remember(image, c);
}

} // namespace vqd
