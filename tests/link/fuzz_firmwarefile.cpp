// libFuzzer harness for the firmware file check and the upgrade steps built
// from a file that passed it. Each input is read as it is, and some also placed
// at the head of a file of the large layout (the DSP image at a fixed place,
// the input again where the MCU image starts), which a mutated input of a few
// kilobytes would otherwise never reach; of its upgrade only the first parts
// are taken.
#include "FirmwareFile.h"
#include "UpgradeSequencer.h"

#include <cstdlib>

using namespace vqd;

namespace {
// `parts`: how many parts of the upgrade to take at most (0: all of them).
void check(const QByteArray& bytes, int partsTaken = 0)
{
    const std::optional<FirmwareFile> file = FirmwareFile::parse(bytes);
    if (!file)
        return;
    const int imageBytes = file->dsp.size() + file->mcu.size() + file->pan.size();
    if (file->dsp.size() > bytes.size() || file->mcu.size() > bytes.size() || file->pan.size() > bytes.size())
        std::abort();

    UpgradeSequencer sequencer;
    sequencer.load(*file);
    // Every block carries at least 44 image bytes, so a sequence that runs on
    // past this many parts hands out bytes it never had.
    const int partLimit = imageBytes / UpgradeSequencer::DspBlockData + 16;
    int parts = 0;
    while (!sequencer.finished()) {
        const QVector<UpgradeSequencer::Step> steps = sequencer.next();
        if (steps.isEmpty() || ++parts > partLimit)
            std::abort();
        for (const UpgradeSequencer::Step& step : steps)
            if (step.payload.size() > UpgradeSequencer::BlockSize)
                std::abort();
        if (parts == partsTaken)
            return;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    check(input);

    // The large layout costs a quarter of a megabyte per run: one input in
    // 32 (by its length) takes it, so the small one is fuzzed at speed.
    if (size % 32 != 0)
        return 0;
    // One buffer serves every run: a fresh quarter megabyte each time cost
    // more than the check itself.
    static QByteArray large;
    large.reserve(FirmwareFile::LargeMcuStart + int(size));
    large.fill('\0', FirmwareFile::LargeMcuStart);
    large.replace(0, input.size(), input.left(FirmwareFile::LargeMcuStart));
    large.append(input);
    // The DSP image of a large file is some 6000 uniform blocks: the first
    // ones show how it is cut, and taking all of them would make each run
    // thousands of times slower.
    check(large, 8);
    return 0;
}
