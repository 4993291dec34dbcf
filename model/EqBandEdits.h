#pragma once

namespace vqd {

class ParameterImage;

// What the EQ page's band strips and mode buttons do to the image, without
// widgets: every edit of one output's band, repeated on the outputs of its
// link group by the rule of each field (gains move by the same difference,
// clamped; frequency, bandwidth and mode are copied). Each edit returns
// whether it changed the shown output's value.
class EqBandEdits
{
public:
    explicit EqBandEdits(ParameterImage& image);

    // Stored as typed (not snapped to the frequency table).
    bool setFrequency(int channel, int band, int hz);
    bool setBandwidth(int channel, int band, int code);
    // The linked outputs move by the same difference, each clamped to the gain range.
    bool setGain(int channel, int band, int code);
    // Frequency and bandwidth of the band copied to the linked outputs (gain
    // moves by differences, never copied).
    void copyShapeToLinked(int channel, int band);

    // A band is active while its gain is not flat. Bypassing parks the gain in
    // the band bypass memory (and flattens the channel bypass memory's gain);
    // restoring takes it back. The linked outputs follow the shown one.
    bool bandActive(int channel, int band) const;
    void toggleBandBypass(int channel, int band);

    // Every gain of the working EQ (or of the channel bypass memory) is flat.
    bool workingEqFlat(int channel) const;
    bool bypassMemoryFlat(int channel) const;

    // The EQ mode byte and flat band bypass gains for the channel and its link group.
    void setGraphicMode(int channel, bool graphic);

private:
    template <typename Edit> void forLinked(int channel, Edit edit) const;

    ParameterImage& m_image;
};

} // namespace vqd
