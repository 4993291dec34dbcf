#include "PresetFileBtn.h"

#include "ControlNames.h"
#include "Language.h"
#include "PresetFileActions.h"
#include "StaleHover.h"
#include "Theme.h"

#include <QCoreApplication>
#include <QMenu>
#include <QShortcut>

namespace vqd {

PresetFileBtn::PresetFileBtn(PresetFileActions& actions, QWidget* parent)
    : QPushButton(parent), m_actions(actions), m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("QB_File_Menu"));
    setCursor(Qt::PointingHandCursor);
    // Reached with the keyboard; a click leaves the focus in the box being typed in.
    setFocusPolicy(Qt::TabFocus);

    m_menu->setObjectName(QStringLiteral("FILEMENU"));
    addEntry("Act_OpenSingle", "open_ico", &PresetFileBtn::OnOpenSiglePreset);
    addEntry("Act_SaveSingle", "savesignal_ico", &PresetFileBtn::OnSaveSiglePreset);
    m_deviceEntries.append(addEntry("Act_OpenAll", nullptr, &PresetFileBtn::OnOpenAllPreset));
    m_deviceEntries.append(addEntry("Act_SaveAll", nullptr, &PresetFileBtn::OnSaveAllPreset));
    setDeviceEntriesEnabled(false);

    addShortcut("Ctrl+S", &PresetFileBtn::OnSaveSiglePreset);
    addShortcut("Ctrl+O", &PresetFileBtn::OnOpenSiglePreset);

    connect(m_menu, &QMenu::aboutToHide, this, [this] { dropStaleHover(this); });
    connect(this, &QPushButton::clicked, this, &PresetFileBtn::popupmenu);
    connect(&m_actions, &PresetFileActions::updateEffName, this, &PresetFileBtn::updateEffName);
    connect(&Language::instance(), &Language::LanguageChaned, this, &PresetFileBtn::retranslate);
    retranslate();
}

QAction* PresetFileBtn::addEntry(const char* objectName, const char* icon, void (PresetFileBtn::*slot)())
{
    QAction* action = m_menu->addAction(
        icon ? Theme::icon(QStringLiteral("Menu_ico/") + QLatin1String(icon)) : QIcon(), QString());
    action->setObjectName(QLatin1String(objectName));
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void PresetFileBtn::addShortcut(const char* keys, void (PresetFileBtn::*slot)())
{
    auto* shortcut = new QShortcut(QKeySequence(QLatin1String(keys)), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, slot);
}

QAction* PresetFileBtn::entry(const char* objectName) const
{
    return m_menu->findChild<QAction*>(QLatin1String(objectName));
}

void PresetFileBtn::setDeviceEntriesEnabled(bool enabled)
{
    for (QAction* a : m_deviceEntries)
        a->setEnabled(enabled);
}

void PresetFileBtn::retranslate()
{
    setText(tr("文件"));
    setAccessibleName(ControlNames::fileMenu());
    // The entries share their texts with the captions of the file dialogs they open.
    const auto text = [](const char* source) { return QCoreApplication::translate("PresetFileBtn", source); };
    entry("Act_OpenSingle")->setText(text(QT_TRANSLATE_NOOP("PresetFileBtn", "加载电脑上场景文件")));
    entry("Act_SaveSingle")->setText(text(QT_TRANSLATE_NOOP("PresetFileBtn", "另存为电脑上场景文件")));
    entry("Act_OpenAll")->setText(text(QT_TRANSLATE_NOOP("PresetFileBtn", "加载整机场景")));
    entry("Act_SaveAll")->setText(text(QT_TRANSLATE_NOOP("PresetFileBtn", "保存整机场景")));
}

void PresetFileBtn::popupmenu()
{
    m_menu->popup(mapToGlobal(rect().bottomLeft()));
}

void PresetFileBtn::OnOpenSiglePreset()
{
    m_actions.OnOpenSiglePreset();
}

void PresetFileBtn::OnSaveSiglePreset()
{
    m_actions.OnSaveSiglePreset();
}

void PresetFileBtn::OnOpenAllPreset()
{
    m_actions.OnOpenAllPreset();
}

void PresetFileBtn::OnSaveAllPreset()
{
    m_actions.OnSaveAllPreset();
}

void PresetFileBtn::SaveAllPresetFile()
{
    m_actions.SaveAllPresetFile();
}

} // namespace vqd
