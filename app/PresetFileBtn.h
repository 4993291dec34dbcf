#pragma once

#include <QKeySequence>
#include <QPushButton>
#include <QVector>

class QAction;
class QMenu;

namespace vqd {

class PresetFileActions;

// The "文件" button of the title area and its menu of the four preset file
// operations; Ctrl+S and Ctrl+O reach the single-preset ones from anywhere in
// the window. The whole-machine entries need the processor (its slots are
// read before such a file is written, and a loaded one is sent to it), so they
// are enabled only while it is connected.
class PresetFileBtn : public QPushButton
{
    Q_OBJECT
public:
    PresetFileBtn(PresetFileActions& actions, QWidget* parent = nullptr);

    QMenu* menu() const { return m_menu; }
    QAction* entry(const char* objectName) const;
    void setDeviceEntriesEnabled(bool enabled);

signals:
    void updateControls(bool enabled);
    void openCFP_Dlg();
    void updateEffName();

public slots:
    void popupmenu();
    void OnOpenSiglePreset();
    void OnSaveSiglePreset();
    void OnOpenAllPreset();
    void OnSaveAllPreset();
    void SaveAllPresetFile();
    void retranslate();

private:
    QAction* addEntry(const char* objectName, const char* icon, void (PresetFileBtn::*slot)());
    void addShortcut(const char* objectName, QKeySequence::StandardKey keys);

    PresetFileActions& m_actions;
    QMenu* m_menu;
    QVector<QAction*> m_deviceEntries;
};

} // namespace vqd
