#pragma once

#include "CrossoverMemory.h"
#include "OutputConfiguration.h"

#include <QObject>

namespace vqd {

class ParameterImage;

// The output channel that the EQ and Delay pages show, shared by them and by
// the keyboard's channel key, and the one output configuration whose
// left/right link state the EQ page shows. Every page that needs either asks
// this object, so a channel change or an EQ page reset reaches all of them.
class OutputSelection : public QObject
{
    Q_OBJECT
public:
    explicit OutputSelection(ParameterImage& image, QObject* parent = nullptr);

    int currentChannel() const { return m_channel; }
    // Out-of-range channels are refused; a change emits currentChannelChanged().
    void setCurrentChannel(int channel);
    // The channel after the current one, the last wrapping to the first.
    void selectNextChannel();

    OutputConfiguration& configuration() { return m_configuration; }
    const OutputConfiguration& configuration() const { return m_configuration; }

    // The crossover frequencies the panels' on/off switches bring back.
    CrossoverMemory& crossoverMemory() { return m_crossoverMemory; }
    const CrossoverMemory& crossoverMemory() const { return m_crossoverMemory; }

    // The model part of the EQ page reset: links cleared, output map lock off,
    // left/right link off; then eqPageReset() lets the pages drop their link
    // highlighting and delay groups.
    void resetEqPage();

signals:
    void currentChannelChanged(int channel);
    void eqPageReset();
    // The links, the left/right link or the output map lock may have changed,
    // by the user or by a tuning that replaced them.
    void linksChanged();

private:
    OutputConfiguration m_configuration;
    CrossoverMemory m_crossoverMemory;
    int m_channel = 0;
};

} // namespace vqd
