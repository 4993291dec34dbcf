#pragma once

#include "MessageKinds.h"

#include <QString>

namespace vqd {

// Everything the preset file code tells the user. The Chinese text is the
// source string; the English text stays available without translations, for
// the reader (which shows English itself when the interface is English) and for
// the command line.
enum class PresetMessage
{
    InfoMissing,
    NotWholeMachine,
    NotSingle,
    WrongModel, // %1 = model name
    NoSystemData,
    NoPresetData,
    GroupFailed, // %1 = element index of the data array
    NoNameData,
    NoMusicData,
    NoOutputData,
    SingleSaved,
    SingleSaveFailed,
    WholeSaved,
    WholeSaveFailed,
    NoDevice,
    FileUnreadable,
};

struct PresetNotice
{
    PresetMessage id;
    QString text;
    msgbox::Type type;
    msgbox::Layout buttonLayout;
    int closeAfterMs;
    // A second, smaller line under the text: the file a save wrote.
    QString detail{};
};

const char* chineseText(PresetMessage id);
const char* englishText(PresetMessage id);

// The reader's own texts: English when the interface is English, Chinese otherwise.
QString readerText(PresetMessage id, bool english, const QString& arg = QString());
// The texts of the file operations and the factory preset loader, through the translation system.
QString translatedText(PresetMessage id);

// Builds the notice with the kind and button layout the message is shown with.
PresetNotice makeNotice(PresetMessage id, const QString& text);

// Where the file code shows its messages: the main window puts them in its
// message box, tests and the command line collect them.
class PresetMessageSink
{
public:
    virtual ~PresetMessageSink() = default;
    virtual void showPresetMessage(const PresetNotice& notice) = 0;
};

} // namespace vqd
