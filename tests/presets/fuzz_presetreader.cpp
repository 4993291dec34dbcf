// libFuzzer harness for preset files: the input is the unscrambled text of a
// preset file (the scrambler is a fixed byte-for-byte mapping, so mutating
// plain text reaches the same reader states far sooner). Every document must
// be read or refused without a crash, and a read file's fields must fit their
// places in the image. The same bytes, scrambled as a file holds them, then
// go the way the tuner opens a file, by one of the names a user may give it,
// into a parameter image.
#include "ImageLayout.h"
#include "ParameterImage.h"
#include "PresetDocument.h"
#include "PresetReader.h"
#include "PresetScrambler.h"

#include <QByteArray>
#include <QJsonObject>

#include <cstdlib>

namespace {
void readDocument(const QByteArray& text)
{
    QJsonObject root;
    if (!vqd::PresetReader::parse(text, &root))
        return;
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
}

// Each reading parses the whole document again, the cost of a run: the
// input's length picks one of the names a user may give the file.
void openAsFile(const QByteArray& text)
{
    static vqd::ParameterImage image;
    static const char* const names[] = {"tuning.jssh", "car.jsah", "download.json"};
    vqd::PresetDocument document(image);
    vqd::FileRead file;
    file.bytes = vqd::scrambler::apply(text);
    bool single = false;
    document.readAsOpened(QString::fromLatin1(names[text.size() % 3]), file, &single);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), int(size));
    readDocument(text);
    openAsFile(text);
    return 0;
}
