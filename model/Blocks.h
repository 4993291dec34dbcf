#pragma once

#include "ImageLayout.h"

#include <QByteArray>
#include <QtGlobal>

#include <mutex>

namespace vqd {

// Typed views over the byte areas of a parameter image (or of any buffer with
// the same layout, such as the simulated processor's memory). A view does not
// own its bytes. When it is given the image lock, every access holds it, so a
// value is never seen half written by the other thread.
class ByteView
{
public:
    ByteView(quint8* data, std::recursive_mutex* lock) : m_data(data), m_lock(lock) {}

    int u8(int offset) const;
    int u16(int offset) const;
    void setU8(int offset, int value) const;
    void setU16(int offset, int value) const;

    // Raw access: the caller holds the image lock where one is in use.
    quint8* data() const { return m_data; }

protected:
    // Holds the view's lock, if it has one, until it goes out of scope.
    std::unique_lock<std::recursive_mutex> hold() const;

    quint8* m_data;
    std::recursive_mutex* m_lock;
};

class OutputBlock : public ByteView
{
public:
    using ByteView::ByteView;

    int bandFrequency(int band) const { return u16(out::bandOffset(band) + out::BandFrequency); }
    int bandGain(int band) const { return u16(out::bandOffset(band) + out::BandGain); }
    int bandWidth(int band) const { return u16(out::bandOffset(band) + out::BandWidth); }
    void setBandFrequency(int band, int hz) const { setU16(out::bandOffset(band) + out::BandFrequency, hz); }
    void setBandGain(int band, int code) const { setU16(out::bandOffset(band) + out::BandGain, code); }
    void setBandWidth(int band, int code) const { setU16(out::bandOffset(band) + out::BandWidth, code); }
    // Frequency, gain and bandwidth together, under one lock, so the record is never sent half-edited.
    void setBand(int band, int hz, int gainCode, int widthCode) const;

    bool channelOn() const { return u8(out::ChannelOn) != 0; }
    void setChannelOn(bool on) const { setU8(out::ChannelOn, on ? 1 : 0); }
    bool inverted() const { return u8(out::Polarity) != 0; }
    void setInverted(bool inverted) const { setU8(out::Polarity, inverted ? 1 : 0); }
    int channelGain() const { return u16(out::ChannelGain); }
    void setChannelGain(int code) const { setU16(out::ChannelGain, code); }
    int delay() const { return u16(out::Delay); }
    void setDelay(int samples) const { setU16(out::Delay, samples); }
    bool graphicEq() const { return u8(out::EqMode) != 0; }
    void setGraphicEq(bool graphic) const { setU8(out::EqMode, graphic ? 1 : 0); }
    int linkByte() const { return u8(out::LinkByte); }
    void setLinkByte(int value) const { setU8(out::LinkByte, value); }

    int highPassFrequency() const { return u16(out::HighPassFrequency); }
    int highPassType() const { return u8(out::HighPassType); }
    int highPassSlope() const { return u8(out::HighPassSlope); }
    void setHighPassFrequency(int hz) const { setU16(out::HighPassFrequency, hz); }
    void setHighPassType(int type) const { setU8(out::HighPassType, type); }
    void setHighPassSlope(int slope) const { setU8(out::HighPassSlope, slope); }
    int lowPassFrequency() const { return u16(out::LowPassFrequency); }
    int lowPassType() const { return u8(out::LowPassType); }
    int lowPassSlope() const { return u8(out::LowPassSlope); }
    void setLowPassFrequency(int hz) const { setU16(out::LowPassFrequency, hz); }
    void setLowPassType(int type) const { setU8(out::LowPassType, type); }
    void setLowPassSlope(int slope) const { setU8(out::LowPassSlope, slope); }

    int mixerLevel(int source) const { return u8(out::MixerLevels + source); }
    void setMixerLevel(int source, int level) const { setU8(out::MixerLevels + source, level); }
    int phaseAngle() const { return u8(out::PhaseAngle); }
    void setPhaseAngle(int code) const { setU8(out::PhaseAngle, code); }
    bool lockMarker() const { return u8(out::LockMarker) == '!'; }
    void setLockMarker(bool locked) const { setU8(out::LockMarker, locked ? '!' : ' '); }
    // The data-lock password's six characters (kept in output block 0).
    QByteArray password() const
    {
        QByteArray text(out::PasswordLength, '\0');
        for (int i = 0; i < out::PasswordLength; ++i)
            text[i] = char(u8(out::Password + i));
        return text;
    }
    void setPassword(const QByteArray& text) const
    {
        for (int i = 0; i < out::PasswordLength; ++i)
            setU8(out::Password + i, i < text.size() ? quint8(text.at(i)) : 0);
    }
};

class MusicBlock : public ByteView
{
public:
    using ByteView::ByteView;

    int bandFrequency(int band) const { return u16(out::bandOffset(band) + out::BandFrequency); }
    int bandGain(int band) const { return u16(out::bandOffset(band) + out::BandGain); }
    int bandWidth(int band) const { return u16(out::bandOffset(band) + out::BandWidth); }
    int highPassFrequency() const { return u16(music::HighPassFrequency); }
    int lowPassFrequency() const { return u16(music::LowPassFrequency); }
};

class SystemRecord : public ByteView
{
public:
    using ByteView::ByteView;

    int mainSource() const { return u8(sys::MainSource); }
    void setMainSource(int source) const { setU8(sys::MainSource, source); }
    int mixSource() const { return u8(sys::MixSource); }
    void setMixSource(int source) const { setU8(sys::MixSource, source); }
    int masterGain() const { return u16(sys::MasterGain); }
    void setMasterGain(int level) const { setU16(sys::MasterGain, level); }
    bool masterOn() const { return u8(sys::MasterOn) != 0; }
    void setMasterOn(bool on) const { setU8(sys::MasterOn, on ? 1 : 0); }
    int role(int channel) const { return u8(sys::Roles + channel); }
    void setRole(int channel, int role) const { setU8(sys::Roles + channel, role); }
    int currentPreset() const { return u8(sys::CurrentPreset); }
    void setCurrentPreset(int number) const { setU8(sys::CurrentPreset, number); }
    int mixerInputMode() const { return u8(sys::MixerInputMode); }
    void setMixerInputMode(int mode) const { setU8(sys::MixerInputMode, mode); }
    // The serial-number text of the device information, up to its first NUL.
    QByteArray serialNumber() const;
};

} // namespace vqd
