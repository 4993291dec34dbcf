/*
 * Keeps five byte areas, each a system record plus group 0, and the preset-group slots that only
 * the working copy has. Typed views receive an address and the recursive mutex, and lock on each
 * access; the raw byte accessors require an ImageLock the caller already holds. initialise()
 * builds the factory working copy step by step, then copies group 0 into every other area and the
 * system record into the default area. The commit calls copy working areas into the shadow. Group
 * names pass through the GBK codec.
 */
#include "ParameterImage.h"

#include "SpeakerRoles.h"

#include <QTextCodec>

#include <cstring>

namespace vqd {

const char* const ParameterImage::CustomName = "Custom";

namespace {
// Indexed by band number: band 0 starts at 20 Hz and band 11 at 250 Hz.
constexpr std::array<int, out::BandCount> DefaultBandFrequencies = {
    20,  25,   32,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
constexpr std::array<int, music::BandCount> DefaultMusicFrequencies = {31,   65,   125,  250,  500,
                                                                       1000, 2000, 4000, 8000, 16000};

// Writes the low 8 bits first, then the next 8, so 20000 (0x4E20) is stored as 0x20, 0x4E; bits
// above 16 are dropped.
void putU16(quint8* p, int value)
{
    p[0] = quint8(value & 0xFF);
    p[1] = quint8((value >> 8) & 0xFF);
}

void putBand(quint8* record, int hz, int gainCode, int widthCode)
{
    putU16(record + out::BandFrequency, hz);
    putU16(record + out::BandGain, gainCode);
    putU16(record + out::BandWidth, widthCode);
    record[6] = 0;
    record[7] = 0;
}

QTextCodec* gbk()
{
    static QTextCodec* codec = QTextCodec::codecForName("GBK");
    return codec;
}
} // namespace

int ParameterImage::defaultBandFrequency(int band)
{
    return DefaultBandFrequencies[size_t(band)];
}

ParameterImage::ParameterImage(QObject* parent) : QObject(parent) {}

// Maps a copy to its area; a value outside the enum falls through to the working area. It is const
// so that the const view accessors can hand out writable pointers into the mutable areas.
ParameterImage::Area& ParameterImage::area(Copy copy) const
{
    switch (copy) {
    case Copy::Working:
        return m_working;
    case Copy::Shadow:
        return m_shadow;
    case Copy::Default:
        return m_default;
    case Copy::BandBypass:
        return m_bandBypass;
    case Copy::ChannelBypass:
        return m_channelBypass;
    }
    return m_working;
}

quint8* ParameterImage::systemAt(Copy copy) const
{
    return area(copy).system.data();
}

// Group 0 lives in the chosen area; groups 1 and up come from the slot array at group - 1, so
// group 3 is m_slots[2].
quint8* ParameterImage::groupAt(int group, Copy copy) const
{
    Q_ASSERT(group >= 0 && group < layout::GroupCount);
    if (group == 0)
        return area(copy).group0.data();
    Q_ASSERT(copy == Copy::Working); // only the working copy holds the preset slots
    return m_slots[size_t(group - 1)].data();
}

quint8* ParameterImage::outputAt(int channel, Copy copy, int group) const
{
    Q_ASSERT(channel >= 0 && channel < layout::OutputCount);
    return groupAt(group, copy) + layout::outputBlockOffset(channel);
}

quint8* ParameterImage::musicAt(Copy copy, int group) const
{
    return groupAt(group, copy) + layout::MusicBlockOffset;
}

// The lock argument shows that the caller holds the mutex; only the debug assertion checks it, and
// release builds leave it unused.
quint8* ParameterImage::systemBytes(const ImageLock& lock, Copy copy) const
{
    Q_ASSERT(lock.holds(*this));
    Q_UNUSED(lock);
    return systemAt(copy);
}

quint8* ParameterImage::groupBytes(const ImageLock& lock, int group, Copy copy) const
{
    Q_ASSERT(lock.holds(*this));
    Q_UNUSED(lock);
    return groupAt(group, copy);
}

quint8* ParameterImage::outputBytes(const ImageLock& lock, int channel, Copy copy, int group) const
{
    Q_ASSERT(lock.holds(*this));
    Q_UNUSED(lock);
    return outputAt(channel, copy, group);
}

quint8* ParameterImage::musicBytes(const ImageLock& lock, Copy copy, int group) const
{
    Q_ASSERT(lock.holds(*this));
    Q_UNUSED(lock);
    return musicAt(copy, group);
}

// The view keeps the address and the mutex, and locks for each access rather than for its whole
// lifetime.
SystemRecord ParameterImage::system(Copy copy) const
{
    return SystemRecord(systemAt(copy), &m_mutex);
}

OutputBlock ParameterImage::output(int channel, Copy copy, int group) const
{
    return OutputBlock(outputAt(channel, copy, group), &m_mutex);
}

MusicBlock ParameterImage::music(Copy copy, int group) const
{
    return MusicBlock(musicAt(copy, group), &m_mutex);
}

int ParameterImage::status(int entry) const
{
    const ImageLock lock(*this);
    return m_status[size_t(entry)];
}

// A reply shorter than StatusCount updates only its leading entries and leaves the rest as they
// were.
void ParameterImage::storeStatus(const quint8* bytes, int length)
{
    const ImageLock lock(*this);
    const int n = qMin(length, layout::StatusCount);
    for (int i = 0; i < n; ++i)
        m_status[size_t(i)] = bytes[i];
}

void ParameterImage::initialise()
{
    // Held for the whole rebuild; applyRoleDefaults() locks again inside it, which the recursive
    // mutex allows.
    const ImageLock lock(*this);
    m_working = Area{};
    m_shadow = Area{};
    m_default = Area{};
    m_bandBypass = Area{};
    m_channelBypass = Area{};
    for (auto& slot : m_slots)
        slot.fill(0);

    initialiseGroup0Header(m_working.group0.data());

    for (auto& slot : m_slots) {
        std::memset(slot.data(), 0x20, layout::NameFieldSize - 1);
        slot[layout::NameFieldSize - 1] = 0;
    }

    m_status.fill(0);
    m_pageState = PageState{};

    quint8* s = m_working.system.data();
    const quint8 systemHead[16] = {1, 0xFF, 60, 60, 0, 0, 0, 2, 27, 0, 0, 55, 0, 100, 1, 0};
    std::memcpy(s, systemHead, sizeof systemHead);
    s[sys::CurrentPreset] = 0;
    s[sys::BootSource] = 1;
    s[sys::MixerInputMode] = 0;

    // Roles must be in place before the blocks below: initialiseOutputBlock() picks the channel
    // gain by role, and applyRoleDefaults() picks the crossover and mixer feed by role.
    for (int c = 0; c < layout::OutputCount; ++c)
        s[sys::Roles + c] = quint8(roles::DefaultAssignment[size_t(c)]);

    initialiseMusicBlock(lock);
    for (int c = 0; c < layout::OutputCount; ++c)
        initialiseOutputBlock(lock, c);
    for (int c = 0; c < layout::OutputCount; ++c)
        applyRoleDefaults(c);

    m_links.clear();
    for (int c = 0; c < layout::OutputCount; ++c)
        outputBytes(lock, c)[out::LinkByte] = 0;

    // Group 0 is duplicated into every other area, so the shadow, default and bypass memories
    // start equal to the factory working copy.
    m_default.group0 = m_working.group0;
    m_shadow.group0 = m_working.group0;
    m_bandBypass.group0 = m_working.group0;
    m_channelBypass.group0 = m_working.group0;
    m_default.system = m_working.system;
    // The shadow system record stays zero until the processor's system items have been read.
}

void ParameterImage::initialiseGroup0Header(quint8* group)
{
    // Band-shaped records the processor keeps in the header; they carry no behaviour in the tool.
    for (int i = 0; i < header::BandRunACount; ++i)
        putBand(group + header::BandRunA + out::bandOffset(i), 1000, out::FlatGain, 0);
    for (int i = 0; i < header::BandRunBCount; ++i)
        putBand(group + header::BandRunB + out::bandOffset(i), 1000, out::FlatGain, 0);
}

void ParameterImage::initialiseMusicBlock(const ImageLock& lock)
{
    quint8* m = musicBytes(lock);
    for (int b = 0; b < music::BandCount; ++b)
        putBand(m + out::bandOffset(b), DefaultMusicFrequencies[size_t(b)], out::FlatGain, 52);
    m[music::ChannelOn] = 1;
    putU16(m + music::ChannelGain, 400);
    putU16(m + music::HighPassFrequency, 20);
    putU16(m + music::LowPassFrequency, 20000);
    std::memset(m + music::LockRecord, 0x20, layout::RecordSize - 1);
    m[music::LockRecord + layout::RecordSize - 1] = 0;
}

void ParameterImage::initialiseOutputBlock(const ImageLock& lock, int channel)
{
    // Rewrites everything except the crossover and mixer fields, which applyRoleDefaults() owns;
    // the channel gain comes from the role currently assigned to the channel.
    quint8* o = outputBytes(lock, channel);
    for (int b = 0; b < out::BandCount; ++b)
        putBand(o + out::bandOffset(b), DefaultBandFrequencies[size_t(b)], out::FlatGain,
                out::DefaultBandWidth);
    o[out::ChannelOn] = 1;
    o[out::Polarity] = 0;
    putU16(o + out::ChannelGain, roles::defaultChannelGain(m_working.system[size_t(sys::Roles + channel)]));
    putU16(o + out::Delay, 0);
    o[out::EqMode] = 0;
    o[out::LinkByte] = 0;
    o[out::PhaseReserved] = 20;
    o[out::PhaseAngle] = 20;
    o[out::LockMarker] = 0x20;
    o[out::LockReserved] = 0x20;
    std::memset(o + out::Password, 0x20, 5);
    o[out::Password + 5] = 0;
}

void ParameterImage::applyRoleDefaults(int channel)
{
    const ImageLock lock(*this);
    const int code = m_working.system[size_t(sys::Roles + channel)];
    const roles::Role& r = roles::role(code);
    quint8* o = outputBytes(lock, channel);
    putU16(o + out::HighPassFrequency, r.highPass.frequency);
    o[out::HighPassType] = quint8(r.highPass.type);
    o[out::HighPassSlope] = quint8(r.highPass.slope);
    putU16(o + out::LowPassFrequency, r.lowPass.frequency);
    o[out::LowPassType] = quint8(r.lowPass.type);
    o[out::LowPassSlope] = quint8(r.lowPass.slope);

    // Each mixer source gets level 100 if its bit is set in the role's feed mask, else 0; for
    // codes 1 to 6 in input mode 0, sources 0, 8, 12 and 14 get 100.
    const quint16 feed = roles::mixerFeed(code, m_working.system[size_t(sys::MixerInputMode)]);
    for (int s = 0; s < out::MixerSourceCount; ++s)
        o[out::MixerLevels + s] = (feed & (1u << s)) ? 100 : 0;
}

// Only initialiseOutputBlock() runs here, so the channel keeps its current crossover and mixer
// settings.
void ParameterImage::resetOutput(int channel)
{
    const ImageLock lock(*this);
    initialiseOutputBlock(lock, channel);
}

void ParameterImage::commitGroup0()
{
    const ImageLock lock(*this);
    m_shadow.group0 = m_working.group0;
}

void ParameterImage::commitSystem()
{
    const ImageLock lock(*this);
    m_shadow.system = m_working.system;
}

bool ParameterImage::setGroupName(int group, const QString& text)
{
    // The name is refused before the lock is taken, so an over-long name never touches the field;
    // the limit counts encoded GBK bytes, not characters.
    const QByteArray encoded = gbk()->fromUnicode(text);
    if (encoded.size() > layout::NameMaxBytes)
        return false;
    const ImageLock lock(*this);
    quint8* name = groupBytes(lock, group);
    // After the copy, the next line zeroes from the end of the text up to byte NameMaxBytes. With
    // a limit of 13, a 5-byte name clears 9 bytes, so no tail of a longer earlier name survives.
    std::memcpy(name, encoded.constData(), size_t(encoded.size()));
    // Bytes 14 and 15 are the terminators and are left as they are.
    std::memset(name + encoded.size(), 0, size_t(layout::NameMaxBytes + 1 - encoded.size()));
    return true;
}

QString ParameterImage::groupName(int group) const
{
    char field[layout::NameFieldSize];
    {
        const ImageLock lock(*this);
        std::memcpy(field, groupBytes(lock, group), sizeof field);
    }
    // The field is copied under the lock and decoded after the lock is released; forcing the last
    // byte to zero keeps qstrlen() inside the field even when every stored byte is non-zero.
    field[layout::NameFieldSize - 1] = 0;
    return gbk()->toUnicode(field, int(qstrlen(field)));
}

void ParameterImage::markCustom()
{
    {
        // setGroupName() locks again inside this scope, which the recursive mutex permits; the
        // preset number and the name change together under one lock.
        const ImageLock lock(*this);
        m_working.system[size_t(sys::CurrentPreset)] = 0;
        setGroupName(0, QString::fromLatin1(CustomName));
    }
    // Emitted after the lock scope ends, so connected slots run without the image held.
    emit nameSendRequested();
    emit updateEffName();
}

} // namespace vqd
