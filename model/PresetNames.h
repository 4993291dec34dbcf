#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace vqd {

// The fifteen built-in preset names (Chinese and English, same order), the rule
// that shows a stored preset name in the interface language, and the three
// factory system presets.
class PresetNames
{
public:
    static constexpr int Count = 15;

    // Interface language codes, as kept under "Lang".
    enum Language
    {
        English = 1,
        Chinese = 2,
        Japanese = 3
    };

    static const QStringList& chinese();
    static const QStringList& english();

    // A stored name as the interface shows it: in English a Chinese built-in
    // name becomes its English partner (with `lineBreak`, the two "quality"
    // names get "\r\n" before "quality"); in Chinese an English built-in name
    // becomes its Chinese partner; anything else is shown as stored.
    static QString display(const QString& name, int language, bool lineBreak = false);

    // The current program's name as the main window shows it: an empty name
    // or "Custom" reads "自定义" (translated), then display() applies.
    static QString currentProgram(const QString& name, int language);

    // The factory system presets: whole-machine files kept in the user's
    // documents folder, created there from the resources when missing.
    enum SystemPreset
    {
        CustomSystem = 0,
        TwoWaySystem = 1,
        ThreeWaySystem = 2
    };
    static constexpr int SystemPresetCount = 3;
    struct SystemPresetInfo
    {
        int type;
        const char* shownName; // source text of the preset dialog's combo box
        const char* fileName;  // in the documents folder
        const char* resource;
        const char* group0Name; // given to the current program after loading
    };
    static const std::array<SystemPresetInfo, SystemPresetCount>& systemPresets();
    // Null for a type outside 0..2.
    static const SystemPresetInfo* systemPreset(int type);
    // The file of a factory preset in the given documents folder ("" for an unknown type).
    static QString systemPresetPath(int type, const QString& documentsFolder);
};

} // namespace vqd
