/*
 * Splits a firmware file into DSP, MCU and PAN images by tag, then works out the 8-bit check of
 * each MCU and PAN image and the number of steps the upgrade reports. A large file holds the DSP
 * image at a fixed place, with the MCU image after it. A smaller file holds only an MCU image,
 * starting at byte 4. A PAN image runs from its tag to the end of the file.
 */
#include "FirmwareFile.h"

#include <cstring>

namespace vqd {

namespace {
constexpr int MinimumSize = 10;
constexpr int TagSize = 4;
constexpr int StepBytes = 48;
constexpr int DspSteps = 5957;
// The closing steps counted besides the blocks: with a PAN image its two
// restarts, head and check come on top of the MCU part's.
constexpr int ClosingSteps = 6;
constexpr int ClosingStepsWithPan = 9;

bool fail(QString* why, const char* text)
{
    if (why)
        *why = QString::fromLatin1(text);
    return false;
}
} // namespace

quint8 FirmwareFile::check(const QByteArray& image)
{
    if (image.size() <= TagSize)
        return CheckSeed;
    // An image runs to a quarter of a megabyte: eight bytes at a time, then
    // each byte lane of the folded word, then the tail.
    const char* at = image.constData() + TagSize;
    const char* const end = image.constData() + image.size();
    quint64 folded = 0;
    // XOR does not depend on order, so folding eight bytes at a time and then XORing the word's
    // eight bytes matches the byte-wise result on any byte order. Example: the tag followed by
    // 0x01 and 0x02 gives 0x12 ^ 0x01 ^ 0x02 = 0x11.
    for (; end - at >= 8; at += 8) {
        quint64 word;
        std::memcpy(&word, at, sizeof word);
        folded ^= word;
    }
    quint8 x = CheckSeed;
    for (int shift = 0; shift < 64; shift += 8)
        x ^= quint8(folded >> shift);
    for (; at < end; ++at)
        x ^= quint8(*at);
    return x;
}

std::optional<FirmwareFile> FirmwareFile::parse(const QByteArray& bytes, QString* why)
{
    const int size = bytes.size();
    if (size < MinimumSize) {
        fail(why, "the file has 9 bytes or fewer");
        return std::nullopt;
    }
    // Any first byte other than 'W' selects the D tags.
    const bool wide = bytes.at(0) == 'W';
    const QByteArray dspTag = wide ? "WDSP" : "DDSP";
    const QByteArray mcuTag = wide ? "WMCU" : "DMCU";
    const QByteArray panTag = wide ? "WPAN" : "DPAN";
    // Only the first PAN tag counts; the MCU image ends there, or at the end of the file when
    // there is no PAN tag.
    const int panAt = bytes.indexOf(panTag);
    const int mcuEnd = panAt >= 0 ? panAt : size;

    FirmwareFile file;
    file.fileSize = size;
    if (size >= LargeFileSize) {
        // The DSP tag only has to appear somewhere in the file; the image is always read from byte
        // 4.
        if (bytes.contains(dspTag))
            file.dsp = bytes.mid(TagSize, DspImageSize);
        if (bytes.contains(mcuTag) && mcuEnd > LargeMcuStart)
            file.mcu = bytes.mid(LargeMcuStart, mcuEnd - LargeMcuStart);
    } else if (bytes.contains(mcuTag) && mcuEnd > TagSize) {
        file.mcu = bytes.mid(TagSize, mcuEnd - TagSize);
    }
    if (panAt >= 0)
        file.pan = bytes.mid(panAt + TagSize);
    if (!file.hasDsp() && !file.hasMcu() && !file.hasPan()) {
        fail(why, "no DSP, MCU or PAN image was found");
        return std::nullopt;
    }
    if (file.hasMcu())
        file.mcuCheck = check(file.mcu);
    if (file.hasPan())
        file.panCheck = check(file.pan);

    const int closing = file.hasPan() ? ClosingStepsWithPan : ClosingSteps;
    // Example: a 4800-byte MCU-only file with no PAN tag counts 4800 / 48 + 6 = 106 steps.
    if (file.hasDsp() && (file.hasMcu() || file.hasPan()))
        file.totalSteps = (size - 5 - 0x3FFFF) / StepBytes + DspSteps + closing;
    else if (file.hasDsp())
        file.totalSteps = (size - LargeFileSize) / StepBytes + DspSteps + ClosingSteps;
    else if (size >= LargeFileSize)
        file.totalSteps = (size - 5) / StepBytes + closing;
    else
        file.totalSteps = size / StepBytes + closing;
    return file;
}

} // namespace vqd
