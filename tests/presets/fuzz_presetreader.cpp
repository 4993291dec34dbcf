// libFuzzer harness for the preset reader: the input is the unscrambled text
// of a preset file (the scrambler is a fixed byte-for-byte mapping, so
// mutating plain text reaches the same reader states far sooner). Every
// document must be read or refused without a crash, and a read file's fields
// must fit their places in the image.
#include "ImageLayout.h"
#include "PresetReader.h"

#include <QByteArray>
#include <QJsonObject>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), int(size));
    QJsonObject root;
    if (!vqd::PresetReader::parse(text, &root))
        return 0;
    for (bool single : {true, false}) {
        const vqd::PresetReadResult result = vqd::PresetReader::readDocument(root, single);
        if (!result.ok)
            continue;
        if (result.system.size() > vqd::SystemFileBytes || result.groups.size() > vqd::layout::GroupCount)
            std::abort();
        for (const vqd::PresetGroupData& g : result.groups) {
            if (g.name.size() > vqd::layout::NameFieldSize || g.music.size() > vqd::layout::MusicBlockSize)
                std::abort();
            for (const QByteArray& o : g.outputs)
                if (o.size() > vqd::layout::OutputBlockSize)
                    std::abort();
        }
    }
    return 0;
}
