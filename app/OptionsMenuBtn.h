/*
 * Declares the title area's options button: a push button that owns a menu and a language submenu,
 * and exposes the submenu's Chinese, English and Japanese entries through accessors. It keeps
 * references to the parameter image, pending operations and link state given at construction, so
 * those objects must outlive it. Other objects open the mix input and firmware upgrade dialogs
 * when it emits openMixInput_Dlg or openUpgradeDlg. The main window connects openUpgradeDlg to
 * FirmwareUpgrade::openDialog.
 */
#pragma once

#include <QPushButton>

class QAction;
class QMenu;

namespace vqd {

class LinkState;
class ParameterImage;
struct PendingOperations;

// The "选项" button of the title area and its menu of system settings:
// firmware update, noise gate, built-in amplifier, factory reset, power-off
// delay, language and About.
class OptionsMenuBtn : public QPushButton
{
    Q_OBJECT
public:
    OptionsMenuBtn(ParameterImage& image, PendingOperations& pending, LinkState& link,
                   QWidget* parent = nullptr);

    QMenu* menu() const { return m_menu; }
    QAction* chineseEntry() const { return m_chinese; }
    QAction* englishEntry() const { return m_english; }
    QAction* japaneseEntry() const { return m_japanese; }
    QAction* entry(const char* objectName) const;

signals:
    void openMixInput_Dlg();
    void openUpgradeDlg();

public slots:
    void popupmenu();
    void ResetFactoryFunc();
    void ShowAboutDlg();
    void showShortcuts();
    void On_Open_DefaultSource_Dlg();
    void On_Open_Language_CN_Dlg();
    void On_Open_Language_EN_Dlg();
    void openJapanese();
    void On_Open_Advanced_Dlg();
    void On_Open_Upgrade_Dlg();
    void SLOT_Show_UpgradeProcess();
    void Slot_Open_AMPDlg();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The slot is a member-function pointer, so the compiler checks each entry's handler against
    // this class's argument-less slots.
    QAction* addEntry(QMenu* menu, const char* objectName, const char* icon, void (OptionsMenuBtn::*slot)());
    void retranslate();
    void updateLanguageEntries();
    QWidget* dialogParent() const;

    ParameterImage& m_image;
    PendingOperations& m_pending;
    LinkState& m_link;
    QMenu* m_menu;
    QMenu* m_languageMenu;
    QAction* m_chinese;
    QAction* m_english;
    QAction* m_japanese;
};

} // namespace vqd
