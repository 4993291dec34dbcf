/*
 * Maps preset names between two fifteen-entry built-in lists that share positions, so a name's
 * index in one list picks its partner in the other. display() is the general rule, and
 * currentProgram() adds the empty-name and Custom case on top of it. The three system-preset
 * records are served by type from a static table.
 */
#include "PresetNames.h"

#include <QCoreApplication>
#include <QDir>

namespace vqd {

namespace {
// The match is case-sensitive, so only the two English names containing lowercase quality get the
// line break.
const QString s_quality = QStringLiteral("quality");

// clang-format off
constexpr std::array<PresetNames::SystemPresetInfo, PresetNames::SystemPresetCount> s_systemPresets = {{
    {PresetNames::CustomSystem, "自定义系统", "NV_Custom_FactoryDefaultData_202109291423.jsah",
     ":/Theme/Default/custom.jsah", "自定义1"},
    {PresetNames::TwoWaySystem, "两分频系统", "NV_TwoWay_FactoryDefaultData_202110201757.jsah",
     ":/Theme/Default/Two_way.jsah", "两分频音质"},
    {PresetNames::ThreeWaySystem, "三分频系统", "NV_ThreeWay_FactoryDefaultData_202109291423.jsah",
     ":/Theme/Default/Three_way.jsah", "至尊系统"},
}};
// clang-format on
} // namespace

const QStringList& PresetNames::chinese()
{
    static const QStringList names = {
        QStringLiteral("至尊系统"),   QStringLiteral("三分频音质"), QStringLiteral("两分频音质"),
        QStringLiteral("三分频爵士"), QStringLiteral("两分频爵士"), QStringLiteral("标准1"),
        QStringLiteral("标准2"),      QStringLiteral("标准3"),      QStringLiteral("标准4"),
        QStringLiteral("自定义1"),    QStringLiteral("自定义2"),    QStringLiteral("自定义3"),
        QStringLiteral("自定义4"),    QStringLiteral("自定义5"),    QStringLiteral("自定义6")};
    return names;
}

const QStringList& PresetNames::english()
{
    static const QStringList names = {QStringLiteral("Supreme System"),
                                      QStringLiteral("Three-way sound quality"),
                                      QStringLiteral("Two-way sound quality"),
                                      QStringLiteral("Three-way jazz"),
                                      QStringLiteral("Two-way sound jazz"),
                                      QStringLiteral("Standard 1"),
                                      QStringLiteral("Standard 2"),
                                      QStringLiteral("Standard 3"),
                                      QStringLiteral("Standard 4"),
                                      QStringLiteral("Custom 1"),
                                      QStringLiteral("Custom 2"),
                                      QStringLiteral("Custom 3"),
                                      QStringLiteral("Custom 4"),
                                      QStringLiteral("Custom 5"),
                                      QStringLiteral("Custom 6")};
    return names;
}

QString PresetNames::display(const QString& name, int language, bool lineBreak)
{
    // For English, the stored name is looked up among the Chinese names and the English name at
    // the same index is shown; with lineBreak, Three-way sound quality becomes Three-way sound
    // \r\nquality.
    if (language == English) {
        const int index = chinese().indexOf(name);
        if (index < 0)
            return name;
        QString shown = english().at(index);
        if (lineBreak) {
            const int at = shown.indexOf(s_quality);
            if (at >= 0)
                shown.insert(at, QStringLiteral("\r\n"));
        }
        return shown;
    }
    // Chinese works the other way round. A name found in neither list comes back unchanged, and so
    // does any name under every other language code, Japanese included.
    if (language == Chinese) {
        const int index = english().indexOf(name);
        return index < 0 ? name : chinese().at(index);
    }
    return name;
}

QString PresetNames::currentProgram(const QString& name, int language)
{
    // The comparison uses the same literal that ParameterImage::CustomName holds, so a program
    // renamed by markCustom() shows the translated word.
    if (name.isEmpty() || name == QLatin1String("Custom"))
        return QCoreApplication::translate("PresetNames", "自定义");
    return display(name, language);
}

const std::array<PresetNames::SystemPresetInfo, PresetNames::SystemPresetCount>& PresetNames::systemPresets()
{
    return s_systemPresets;
}

// The table rows are kept in enum order because the type is used directly as the row index:
// TwoWaySystem, 1, returns the second row.
const PresetNames::SystemPresetInfo* PresetNames::systemPreset(int type)
{
    if (type < 0 || type >= SystemPresetCount)
        return nullptr;
    return &s_systemPresets[size_t(type)];
}

QString PresetNames::systemPresetPath(int type, const QString& documentsFolder)
{
    const SystemPresetInfo* info = systemPreset(type);
    if (!info)
        return QString();
    // The stored file name is decoded as UTF-8 and joined onto the given folder; an unknown type
    // yields an empty string rather than a path.
    return QDir(documentsFolder).filePath(QString::fromUtf8(info->fileName));
}

} // namespace vqd
