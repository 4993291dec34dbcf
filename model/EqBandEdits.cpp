/*
 * Edits the EQ bands of an output in the parameter image and carries some of those edits to linked
 * outputs. A gain change reaches linked outputs as a difference. Frequency and bandwidth reach
 * them only through copyShapeToLinked. Bypass switching parks a band's gain in each output's
 * BandBypass copy. The single-value setters return whether anything changed.
 */
#include "EqBandEdits.h"

#include "ParameterImage.h"
#include "ValueScales.h"

#include <algorithm>

namespace vqd {

namespace {
using Copy = ParameterImage::Copy;

bool eqFlat(const OutputBlock& block)
{
    for (int b = 0; b < out::BandCount; ++b)
        if (block.bandGain(b) != out::FlatGain)
            return false;
    return true;
}
} // namespace

EqBandEdits::EqBandEdits(ParameterImage& image) : m_image(image) {}

// Calls edit for every output c for which links.linked(channel, c) holds.
template <typename Edit> void EqBandEdits::forLinked(int channel, Edit edit) const
{
    const LinkTable& links = m_image.links();
    for (int c = 0; c < layout::OutputCount; ++c)
        if (links.linked(channel, c))
            edit(c);
}

bool EqBandEdits::setFrequency(int channel, int band, int hz)
{
    const OutputBlock block = m_image.output(channel);
    if (block.bandFrequency(band) == hz)
        return false;
    block.setBandFrequency(band, hz);
    return true;
}

bool EqBandEdits::setBandwidth(int channel, int band, int code)
{
    const OutputBlock block = m_image.output(channel);
    if (block.bandWidth(band) == code)
        return false;
    block.setBandWidth(band, code);
    return true;
}

bool EqBandEdits::setGain(int channel, int band, int code)
{
    const OutputBlock block = m_image.output(channel);
    // Linked outputs get the same difference, not the same code. For example, raising this band
    // from 10 to 14 raises a linked output's band from 20 to 24, clamped to the EQ gain range.
    const int difference = code - block.bandGain(band);
    if (difference == 0)
        return false;
    block.setBandGain(band, code);
    forLinked(channel, [&](int c) {
        const OutputBlock other = m_image.output(c);
        other.setBandGain(band, std::clamp(other.bandGain(band) + difference, scales::MinEqGainCode,
                                           scales::MaxEqGainCode));
    });
    return true;
}

void EqBandEdits::copyShapeToLinked(int channel, int band)
{
    const OutputBlock block = m_image.output(channel);
    const int hz = block.bandFrequency(band);
    const int width = block.bandWidth(band);
    forLinked(channel, [&](int c) {
        const OutputBlock other = m_image.output(c);
        other.setBandFrequency(band, hz);
        other.setBandWidth(band, width);
    });
}

bool EqBandEdits::bandActive(int channel, int band) const
{
    return m_image.output(channel).bandGain(band) != out::FlatGain;
}

void EqBandEdits::toggleBandBypass(int channel, int band)
{
    // A band counts as active when its gain is not FlatGain. Toggling an active band parks its
    // gain and flattens it. Toggling a flat band restores the parked gain.
    const bool bypass = bandActive(channel, band);
    // The choice is made once from this channel's band and is applied to the linked outputs as is,
    // whatever their own gain.
    const auto apply = [&](int c) {
        const OutputBlock working = m_image.output(c);
        const OutputBlock parked = m_image.output(c, Copy::BandBypass);
        if (bypass) {
            parked.setBandGain(band, working.bandGain(band));
            m_image.output(c, Copy::ChannelBypass).setBandGain(band, out::FlatGain);
            working.setBandGain(band, out::FlatGain);
        } else {
            working.setBandGain(band, parked.bandGain(band));
        }
    };
    apply(channel);
    forLinked(channel, apply);
}

bool EqBandEdits::workingEqFlat(int channel) const
{
    return eqFlat(m_image.output(channel));
}

bool EqBandEdits::bypassMemoryFlat(int channel) const
{
    return eqFlat(m_image.output(channel, Copy::ChannelBypass));
}

void EqBandEdits::setGraphicMode(int channel, bool graphic)
{
    const auto apply = [&](int c) {
        m_image.output(c).setGraphicEq(graphic);
        const OutputBlock parked = m_image.output(c, Copy::BandBypass);
        // Changing the EQ mode clears every parked gain, so a band bypassed under the old mode
        // cannot be restored into the new one.
        for (int b = 0; b < out::BandCount; ++b)
            parked.setBandGain(b, out::FlatGain);
    };
    apply(channel);
    forLinked(channel, apply);
}

} // namespace vqd
