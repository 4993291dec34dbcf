#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vqd {

// A firmware file as the processor's loader takes it: up to three images,
// tagged "DSP", "MCU" and "PAN" (the tag family, "W..." or "D...", chosen by
// the file's first byte), with the 8-bit checks of the MCU and PAN images and
// the number of progress steps the upgrade counts to.
struct FirmwareFile
{
    // Files at least this long hold the DSP image at a fixed place.
    static constexpr int LargeFileSize = 0x40004;
    static constexpr int DspImageSize = 0x3FFFF - 4;
    // The MCU image of a large file starts after the DSP image and its tail.
    static constexpr int LargeMcuStart = 0x40008;
    static constexpr quint8 CheckSeed = 0x12;
    // The largest file read: a firmware file is the 256 KiB DSP image and the
    // microcontroller images of the processor and its panel, each a fraction
    // of that. No firmware file to measure is at hand, so the limit is
    // generous (64 times the DSP image); it only keeps a wrong pick from
    // filling the memory.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    QByteArray dsp;
    QByteArray mcu;
    QByteArray pan;
    quint8 mcuCheck = 0;
    quint8 panCheck = 0;
    int fileSize = 0;
    int totalSteps = 0;

    bool hasDsp() const { return !dsp.isEmpty(); }
    bool hasMcu() const { return !mcu.isEmpty(); }
    bool hasPan() const { return !pan.isEmpty(); }

    // The images of `bytes`, or nothing when the file is 9 bytes or shorter or
    // holds no image; `why` then says which (in English, for the command line).
    static std::optional<FirmwareFile> parse(const QByteArray& bytes, QString* why = nullptr);
    // 0x12, then XOR of every byte from the fifth on (the first four are the image's head).
    static quint8 check(const QByteArray& image);
};

} // namespace vqd
