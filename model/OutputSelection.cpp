/*
 * Keeps the shared current output channel and an output configuration built on the image,
 * re-emitting that configuration's link callback as linksChanged().
 */
#include "OutputSelection.h"

#include "ImageLayout.h"

namespace vqd {

OutputSelection::OutputSelection(ParameterImage& image, QObject* parent)
    : QObject(parent), m_configuration(image)
{
    m_configuration.onLinksChanged([this] { emit linksChanged(); });
}

void OutputSelection::setCurrentChannel(int channel)
{
    if (channel < 0 || channel >= layout::OutputCount || channel == m_channel)
        return;
    m_channel = channel;
    emit currentChannelChanged(channel);
}

void OutputSelection::selectNextChannel()
{
    // At the last output the modulo gives 0, so repeated presses cycle round.
    setCurrentChannel((m_channel + 1) % layout::OutputCount);
}

void OutputSelection::resetEqPage()
{
    m_configuration.resetEqPageState();
    emit eqPageReset();
}

} // namespace vqd
