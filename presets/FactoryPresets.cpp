#include "FactoryPresets.h"

#include "ParameterImage.h"
#include "PresetDocument.h"
#include "PresetNames.h"
#include "PresetScrambler.h"
#include "SpeakerRoles.h"

#include <QFile>

#include <cstring>

void vqdInitFactoryPresetResources()
{
    Q_INIT_RESOURCE(factory_presets);
}

namespace vqd {

namespace {
// clang-format off
// Custom: the tool's default assignment. Front tweeters, mids and lows, rear
// tweeters and lows, left and right subwoofer.
constexpr std::array<int, 12> s_customRoles = {1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 22, 23};
// Two-way front: a tweeter (high-pass 5 kHz) and a mid-woofer (50 Hz..5 kHz)
// per side, rear full-range speakers, a left and a right subwoofer.
constexpr std::array<int, 12> s_twoWayRoles = {1, 7, 5, 11, 15, 18, 22, 23, 0, 0, 0, 0};
// Three-way front: tweeter (from 5 kHz), midrange (250 Hz..5 kHz) and woofer
// (50..250 Hz) per side, a left and a right subwoofer.
constexpr std::array<int, 12> s_threeWayRoles = {1, 7, 2, 8, 3, 9, 22, 23, 0, 0, 0, 0};
// clang-format on

// The upload times written into the factory files: the dates their names carry.
const char* const s_uploadTimes[PresetNames::SystemPresetCount] = {
    "2021.09.29 14:23:00.000 Wed", "2021.10.20 17:57:00.000 Wed", "2021.09.29 14:23:00.000 Wed"};
const char* const s_resourceFiles[PresetNames::SystemPresetCount] = {"custom.jsah", "Two_way.jsah",
                                                                     "Three_way.jsah"};

int validType(int type)
{
    return type >= 0 && type < PresetNames::SystemPresetCount ? type : 0;
}
} // namespace

const std::array<int, 12>& FactoryPresets::roles(int type)
{
    switch (validType(type)) {
    case PresetNames::TwoWaySystem:
        return s_twoWayRoles;
    case PresetNames::ThreeWaySystem:
        return s_threeWayRoles;
    default:
        return s_customRoles;
    }
}

const char* FactoryPresets::resourceFileName(int type)
{
    return s_resourceFiles[validType(type)];
}

void FactoryPresets::buildImage(int type, ParameterImage& image)
{
    type = validType(type);
    image.initialise();
    const ImageLock lock(image);
    const std::array<int, 12>& assignment = roles(type);
    for (int c = 0; c < layout::OutputCount; ++c) {
        image.system().setRole(c, assignment[size_t(c)]);
        image.output(c).setChannelGain(roles::defaultChannelGain(assignment[size_t(c)]));
        image.applyRoleDefaults(c);
    }
    image.setGroupName(0, QString::fromUtf8(PresetNames::systemPreset(type)->group0Name));

    // Empty slots that still hold a sensible tuning should one be recalled.
    const quint8* group0 = image.groupBytes(lock, 0);
    for (int g = 1; g < layout::GroupCount; ++g) {
        quint8* slot = image.groupBytes(lock, g);
        std::memset(slot, 0, layout::NameFieldSize);
        std::memcpy(slot + layout::MusicBlockOffset, group0 + layout::MusicBlockOffset,
                    size_t(layout::GroupSize - layout::MusicBlockOffset));
    }
}

QByteArray FactoryPresets::fileBytes(int type)
{
    type = validType(type);
    ParameterImage image;
    buildImage(type, image);
    PresetDocument document(image);
    document.setFixedUploadTime(QLatin1String(s_uploadTimes[type]));
    return scrambler::apply(document.documentText(false));
}

QByteArray FactoryPresets::compiledIn(int type)
{
    vqdInitFactoryPresetResources();
    QFile file(QString::fromUtf8(PresetNames::systemPreset(validType(type))->resource));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace vqd
