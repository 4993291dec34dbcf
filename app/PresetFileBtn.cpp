/*
 * Builds the File button and its pop-up menu of four preset file entries, each forwarding to the
 * PresetFileActions object passed in, which must outlive the button. The two whole-machine entries
 * are collected in m_deviceEntries and start disabled, so that setDeviceEntriesEnabled can switch
 * them together as the connection changes. Entry texts are set only in retranslate, which runs at
 * construction and again on each LanguageChaned signal. Entries are looked up by object name, so
 * addEntry must run before retranslate and addShortcut.
 */
#include "PresetFileBtn.h"

#include "ControlNames.h"
#include "Language.h"
#include "PresetFileActions.h"
#include "StaleHover.h"
#include "Theme.h"

#include <QCoreApplication>
#include <QMenu>
#include <QKeySequence>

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
    // The whole-machine entries have no icon: a null icon name gives an empty QIcon in addEntry.
    m_deviceEntries.append(addEntry("Act_OpenAll", nullptr, &PresetFileBtn::OnOpenAllPreset));
    m_deviceEntries.append(addEntry("Act_SaveAll", nullptr, &PresetFileBtn::OnSaveAllPreset));
    setDeviceEntriesEnabled(false);

    // addShortcut finds the entry by object name, so it must follow the matching addEntry; an
    // unknown name would yield a null action.
    addShortcut("Act_SaveSingle", QKeySequence::Save);
    addShortcut("Act_OpenSingle", QKeySequence::Open);

    connect(m_menu, &QMenu::aboutToHide, this, [this] { dropStaleHover(this); });
    connect(this, &QPushButton::clicked, this, &PresetFileBtn::popupmenu);
    connect(&m_actions, &PresetFileActions::updateEffName, this, &PresetFileBtn::updateEffName);
    connect(&Language::instance(), &Language::LanguageChaned, this, &PresetFileBtn::retranslate);
    retranslate();
}

QAction* PresetFileBtn::addEntry(const char* objectName, const char* icon, void (PresetFileBtn::*slot)())
{
    // The text stays empty until retranslate sets it.
    QAction* action = m_menu->addAction(
        icon ? Theme::icon(QStringLiteral("Menu_ico/") + QLatin1String(icon)) : QIcon(), QString());
    action->setObjectName(QLatin1String(objectName));
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// The entry itself carries the keys, so that the menu shows them beside it;
// added to the button as well, they work anywhere in the window, menu shown or not.
void PresetFileBtn::addShortcut(const char* objectName, QKeySequence::StandardKey keys)
{
    QAction* action = entry(objectName);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
    addAction(action);
}

QAction* PresetFileBtn::entry(const char* objectName) const
{
    // QMenu::addAction parents each new action to the menu, so findChild finds it by name; it
    // returns null when no action has that name.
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
    // popup does not block; mapToGlobal turns the button's bottom-left corner into screen
    // coordinates, so the menu opens just below the button.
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
    // No menu entry triggers this; the main window connects the link's allSlotsRead signal to it.
    m_actions.SaveAllPresetFile();
}

} // namespace vqd
