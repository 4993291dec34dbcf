#pragma once

#include "ImageLayout.h"

#include <array>

namespace vqd {

class ParameterImage;

// The high-pass and low-pass frequency each output had before its filter was
// switched off, so the crossover panels' on/off switch can bring it back.
// Kept beside the image, never stored or sent; shared by both crossover
// panels and the EQ page, which fill it whenever they take frequencies from
// the image.
class CrossoverMemory
{
public:
    // Until something is remembered every filter counts as off, so the switch
    // has nothing to bring back.
    CrossoverMemory();

    int highPass(int channel) const { return m_highPass[channel]; }
    int lowPass(int channel) const { return m_lowPass[channel]; }
    void setHighPass(int channel, int hz) { m_highPass[channel] = hz; }
    void setLowPass(int channel, int hz) { m_lowPass[channel] = hz; }

    // Takes both frequencies of the working copy: of one output, of an output
    // and every output linked to it, or of all outputs.
    void remember(const ParameterImage& image, int channel);
    void rememberLinked(const ParameterImage& image, int channel);
    void rememberAll(const ParameterImage& image);

    static constexpr int HighPassOff = 20;
    static constexpr int LowPassOff = 20000;

private:
    std::array<int, layout::OutputCount> m_highPass{};
    std::array<int, layout::OutputCount> m_lowPass{};
};

} // namespace vqd
