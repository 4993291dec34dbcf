/*
 * Builds the options button and its drop-down menu. The entries open modal dialogs over the
 * window, confirm a factory reset, switch the interface language, show the shortcuts, or emit
 * openUpgradeDlg so the window runs the upgrade. Entries start without text and are found again by
 * object name, so retranslate labels them at construction and on each language change.
 * updateLanguageEntries greys out the language in use. The only pending operation set here is the
 * factory reset, and only while the link is connected.
 */
#include "OptionsMenuBtn.h"

#include "AMPDialog.h"
#include "AboutDlg.h"
#include "ShortcutsDlg.h"
#include "AdvDlg.h"
#include "ControlNames.h"
#include "DelayOFFDlg.h"
#include "Language.h"
#include "LinkState.h"
#include "PendingOperations.h"
#include "QMsgBox.h"
#include "StaleHover.h"
#include "Theme.h"

#include <QEvent>
#include <QMenu>

namespace vqd {

OptionsMenuBtn::OptionsMenuBtn(ParameterImage& image, PendingOperations& pending, LinkState& link,
                               QWidget* parent)
    : QPushButton(parent), m_image(image), m_pending(pending), m_link(link)
{
    setObjectName(QStringLiteral("QB_Option_Menu"));
    setCursor(Qt::PointingHandCursor);
    // Reached with the keyboard; a click leaves the focus in the box being typed in.
    setFocusPolicy(Qt::TabFocus);

    // The menu is parented to the button and is deleted with it.
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("OPTMENU"));
    addEntry(m_menu, "Act_Upgrade", "upgrade_ico", &OptionsMenuBtn::On_Open_Upgrade_Dlg);
    addEntry(m_menu, "Act_Noise", "Advanced_ico", &OptionsMenuBtn::On_Open_Advanced_Dlg);
    addEntry(m_menu, "Act_Amp", "amp_ico", &OptionsMenuBtn::Slot_Open_AMPDlg);
    addEntry(m_menu, "Act_Reset", "reset_ico", &OptionsMenuBtn::ResetFactoryFunc);
    addEntry(m_menu, "Act_DelayOff", "DelayOFF", &OptionsMenuBtn::On_Open_DefaultSource_Dlg);
    // The submenu gets its title from retranslate.
    m_languageMenu = m_menu->addMenu(Theme::icon(QStringLiteral("Menu_ico/Lang_ico")), QString());
    m_languageMenu->setObjectName(QStringLiteral("LANGMENU"));
    m_languageMenu->menuAction()->setObjectName(QStringLiteral("Act_Language"));
    m_chinese = m_languageMenu->addAction(QString(), this, &OptionsMenuBtn::On_Open_Language_CN_Dlg);
    m_chinese->setObjectName(QStringLiteral("Act_Lang_CN"));
    m_english = m_languageMenu->addAction(QString(), this, &OptionsMenuBtn::On_Open_Language_EN_Dlg);
    m_english->setObjectName(QStringLiteral("Act_Lang_EN"));
    m_japanese = m_languageMenu->addAction(QString(), this, &OptionsMenuBtn::openJapanese);
    m_japanese->setObjectName(QStringLiteral("Act_Lang_JA"));
    // Each language by its own name, so that a user who cannot read the one
    // shown still finds the way back to theirs.
    m_chinese->setText(QStringLiteral("中文"));
    m_english->setText(QStringLiteral("English"));
    m_japanese->setText(QStringLiteral("日本語"));
    // addEntry returns the action so this entry can also get a shortcut.
    QAction* shortcuts = addEntry(m_menu, "Act_Shortcuts", "about_ico", &OptionsMenuBtn::showShortcuts);
    // F1 anywhere in the window, as help is everywhere; the menu shows the key.
    shortcuts->setShortcut(QKeySequence(Qt::Key_F1));
    shortcuts->setShortcutContext(Qt::WindowShortcut);
    shortcuts->setShortcutVisibleInContextMenu(true);
    // A QAction's shortcut works only while the action belongs to a visible widget. Adding it to
    // the button keeps F1 working while the menu is closed.
    addAction(shortcuts);
    addEntry(m_menu, "Act_About", "about_ico", &OptionsMenuBtn::ShowAboutDlg);

    connect(m_menu, &QMenu::aboutToHide, this, [this] { dropStaleHover(this); });
    connect(this, &QPushButton::clicked, this, &OptionsMenuBtn::popupmenu);
    // Labels and the enabled language entries both follow each language switch.
    connect(&Language::instance(), &Language::LanguageChaned, this, [this] {
        retranslate();
        updateLanguageEntries();
    });
    retranslate();
    updateLanguageEntries();
}

// Each entry's icon is looked up as Menu_ico/<icon>. Its text stays empty until retranslate finds
// it by objectName.
QAction* OptionsMenuBtn::addEntry(QMenu* menu, const char* objectName, const char* icon,
                                  void (OptionsMenuBtn::*slot)())
{
    QAction* action =
        menu->addAction(Theme::icon(QStringLiteral("Menu_ico/") + QLatin1String(icon)), QString());
    action->setObjectName(QLatin1String(objectName));
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// findChild searches the menu's children recursively and returns null for an unknown name, which
// the set lambda in retranslate checks.
QAction* OptionsMenuBtn::entry(const char* objectName) const
{
    return m_menu->findChild<QAction*>(QLatin1String(objectName));
}

void OptionsMenuBtn::retranslate()
{
    setText(tr("选项"));
    setAccessibleName(ControlNames::optionsMenu());
    const auto set = [this](const char* name, const QString& text) {
        if (QAction* a = entry(name))
            a->setText(text);
    };
    set("Act_Upgrade", tr("固件更新"));
    set("Act_Noise", tr("噪声门限"));
    set("Act_Amp", tr("内置功放"));
    set("Act_Reset", tr("恢复出厂设置"));
    set("Act_DelayOff", tr("关机延时"));
    set("Act_Shortcuts", tr("键盘快捷键"));
    set("Act_About", tr("关于"));
    // The language names stay as they are: each is written in its own language.
    m_languageMenu->setTitle(tr("语言") +
                             (Language::instance().isChinese() ? QString() : QStringLiteral(" / 语言")));
}

// A Qt LanguageChange event relabels the button and menu as well, independent of the Language
// signal.
void OptionsMenuBtn::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QPushButton::changeEvent(event);
}

void OptionsMenuBtn::updateLanguageEntries()
{
    const int code = Language::instance().code();
    // Only the language in use is disabled, so clicking it again cannot re-apply the same
    // language.
    m_chinese->setEnabled(code != Language::Chinese);
    m_english->setEnabled(code != Language::English);
    m_japanese->setEnabled(code != Language::Japanese);
}

QWidget* OptionsMenuBtn::dialogParent() const
{
    return window();
}

void OptionsMenuBtn::popupmenu()
{
    // popup does not block. The menu opens under the button's bottom-left corner, mapped to screen
    // coordinates.
    m_menu->popup(mapToGlobal(rect().bottomLeft()));
}

void OptionsMenuBtn::ResetFactoryFunc()
{
    // Any answer other than QMsgBox::Next stops here.
    if (QMsgBox::ask(msgbox::Warning, msgbox::CancelOk, tr("确定恢复出厂设置？"), 0, dialogParent()) !=
        QMsgBox::Next)
        return;
    // The reset is only flagged in PendingOperations; without a connection the user gets a notice
    // instead and nothing is queued.
    if (m_link.isConnected())
        m_pending.factoryReset = true;
    else
        QMsgBox::ask(msgbox::Tip, msgbox::Notice, tr("未连接设备"), msgbox::CloseAfterMs, dialogParent());
}

void OptionsMenuBtn::showShortcuts()
{
    // Like the other dialogs here, it lives on the stack, runs modally over the window, and is
    // destroyed when exec returns.
    ShortcutsDlg dialog(dialogParent());
    dialog.exec();
}

void OptionsMenuBtn::ShowAboutDlg()
{
    // The About box gets the version text the link reports, alongside the image.
    AboutDlg dialog(m_image, m_link.versionText(), dialogParent());
    dialog.exec();
}

void OptionsMenuBtn::On_Open_DefaultSource_Dlg()
{
    DelayOFFDlg dialog(m_image, dialogParent());
    dialog.exec();
}

void OptionsMenuBtn::On_Open_Language_CN_Dlg()
{
    // The entries are updated right after the switch, so the chosen language is greyed out at
    // once.
    Language::instance().setLanguage(Language::Chinese);
    updateLanguageEntries();
}

void OptionsMenuBtn::On_Open_Language_EN_Dlg()
{
    Language::instance().setLanguage(Language::English);
    updateLanguageEntries();
}

void OptionsMenuBtn::openJapanese()
{
    Language::instance().setLanguage(Language::Japanese);
    updateLanguageEntries();
}

void OptionsMenuBtn::On_Open_Advanced_Dlg()
{
    AdvDlg dialog(m_image, dialogParent());
    dialog.exec();
}

void OptionsMenuBtn::On_Open_Upgrade_Dlg()
{
    // The window runs the upgrade: it holds the link and the file actions the backup needs.
    emit openUpgradeDlg();
}

void OptionsMenuBtn::SLOT_Show_UpgradeProcess()
{
    // The window's firmware upgrade shows the progress (FirmwareUpgrade).
}

void OptionsMenuBtn::Slot_Open_AMPDlg()
{
    AMPDialog dialog(m_image, dialogParent());
    dialog.exec();
}

} // namespace vqd
