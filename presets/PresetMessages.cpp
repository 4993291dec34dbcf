/*
 * Maps each PresetMessage to a translation context and to its Chinese and English texts, all held
 * in one table, and turns an id into a string to show. readerText picks the language itself.
 * translatedText goes through the Qt translation system with the Chinese text as the source.
 * makeNotice adds the message box kind and the button layout. Every function finds its row with
 * the same linear lookup.
 */
#include "PresetMessages.h"

#include <QCoreApplication>

namespace vqd {

namespace {
// One row per message. The context must be the one the QT_TRANSLATE_NOOP around the Chinese text
// names, because translatedText looks the translation up under it.
struct Text
{
    PresetMessage id;
    const char* context;
    const char* chinese;
    const char* english;
};

// clang-format off
const Text s_texts[] = {
    {PresetMessage::InfoMissing,      "PresetDocument", QT_TRANSLATE_NOOP("PresetDocument", "音效信息缺失"), "Missing sound effect information"},
    {PresetMessage::NotWholeMachine,  "PresetDocument", QT_TRANSLATE_NOOP("PresetDocument", "非整机音效文件"), "Not All Presets"},
    {PresetMessage::NotSingle,        "PresetDocument", QT_TRANSLATE_NOOP("PresetDocument", "非单机音效文件"), "Not PC Preset"},
    {PresetMessage::WrongModel,       "PresetDocument", QT_TRANSLATE_NOOP("PresetDocument", "非型号%1的音效文件"), "Not a sound effect file for model %1"},
    {PresetMessage::NoSystemData,     "PresetDocument", QT_TRANSLATE_NOOP("PresetDocument", "无有效系统数据"), "No valid system data available"},
    {PresetMessage::NoPresetData,     "PresetDocument", QT_TRANSLATE_NOOP("PresetDocument", "无有效音效数据"), "No valid sound effect data available"},
    {PresetMessage::GroupFailed,      "PresetDocument", QT_TRANSLATE_NOOP("PresetDocument", "第%1组预置音效数据读取失败"), "Failed to read preset for group %1"},
    {PresetMessage::NoNameData,       "PresetDocument", QT_TRANSLATE_NOOP("PresetDocument", "无音效名称数据"), "No sound effect name data"},
    {PresetMessage::NoMusicData,      "PresetDocument", QT_TRANSLATE_NOOP("PresetDocument", "无输入音效数据"), "No input sound effect data"},
    {PresetMessage::NoOutputData,     "PresetDocument", QT_TRANSLATE_NOOP("PresetDocument", "无输出音效数据"), "No output sound effect data"},
    {PresetMessage::SingleSaved,      "PresetFileBtn",  QT_TRANSLATE_NOOP("PresetFileBtn", "保存场景成功"), "Save as PC Preset Success"},
    {PresetMessage::SingleSaveFailed, "PresetFileBtn",  QT_TRANSLATE_NOOP("PresetFileBtn", "另存为电脑上场景保存错误"), "Save as PC Preset error"},
    {PresetMessage::WholeSaved,       "PresetFileBtn",  QT_TRANSLATE_NOOP("PresetFileBtn", "保存整机场景成功"), "Save All Presets Success"},
    {PresetMessage::WholeSaveFailed,  "PresetFileBtn",  QT_TRANSLATE_NOOP("PresetFileBtn", "保存整机场景错误"), "Save All Presets Error"},
    {PresetMessage::NoDevice,         "MCUPreset_Load_Save_Dlg", QT_TRANSLATE_NOOP("MCUPreset_Load_Save_Dlg", "未连接设备"), "No device connected"},
    {PresetMessage::FileUnreadable,   "PresetFileBtn",  QT_TRANSLATE_NOOP("PresetFileBtn", "文件已损坏或不是场景文件，无法读取"), "The file is damaged or is not a preset file, and cannot be read"},
};
// clang-format on

const Text& text(PresetMessage id)
{
    // A linear scan in which the first matching row wins.
    for (const Text& t : s_texts)
        if (t.id == id)
            return t;
    // An id with no row falls back to the first row, the InfoMissing texts.
    return s_texts[0];
}

QString withArg(QString text, const QString& arg)
{
    // Only texts with a %1 placeholder go through QString::arg. For example, WrongModel with the
    // model name becomes "Not a sound effect file for model …". Every other text comes back
    // unchanged, even when an argument is passed.
    return text.contains(QLatin1String("%1")) ? text.arg(arg) : text;
}
} // namespace

const char* chineseText(PresetMessage id)
{
    return text(id).chinese;
}
const char* englishText(PresetMessage id)
{
    return text(id).english;
}

QString readerText(PresetMessage id, bool english, const QString& arg)
{
    const Text& t = text(id);
    // The English literals are Latin-1. The Chinese literals must be decoded as UTF-8.
    return withArg(english ? QString::fromLatin1(t.english) : QString::fromUtf8(t.chinese), arg);
}

QString translatedText(PresetMessage id)
{
    const Text& t = text(id);
    // When no translation is installed, Qt returns the Chinese source text. No %1 is filled in
    // here.
    return QCoreApplication::translate(t.context, t.chinese);
}

PresetNotice makeNotice(PresetMessage id, const QString& text)
{
    // NotWholeMachine and NotSingle are errors with the Ok layout. Successful saves and NoDevice
    // are tips. Every other message is an error with the Notice layout. All of them close after
    // msgbox::CloseAfterMs.
    switch (id) {
    case PresetMessage::NotWholeMachine:
    case PresetMessage::NotSingle:
        return {id, text, msgbox::Error, msgbox::Ok, msgbox::CloseAfterMs};
    case PresetMessage::SingleSaved:
    case PresetMessage::WholeSaved:
    case PresetMessage::NoDevice:
        return {id, text, msgbox::Tip, msgbox::Notice, msgbox::CloseAfterMs};
    default:
        return {id, text, msgbox::Error, msgbox::Notice, msgbox::CloseAfterMs};
    }
}

} // namespace vqd
