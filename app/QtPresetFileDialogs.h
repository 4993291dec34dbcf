#pragma once

#include "PresetFileDialogs.h"

#include <QQueue>

class QWidget;

namespace vqd {

// The preset file dialogs of the desktop: the toolkit's own file dialogs.
class QtPresetFileDialogs : public PresetFileDialogs
{
public:
    explicit QtPresetFileDialogs(QWidget* parent) : m_parent(parent) {}

    QString openFileName(const QString& caption, const QString& directory, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& directory, const QString& filter) override;

    // For tests that drive the window through its menus: the next dialogs are
    // not shown but answered with these paths, in order (an empty one cancels).
    static void setNextFileName(const QString& path) { s_nextFileNames.enqueue(path); }
    static void clearNextFileNames() { s_nextFileNames.clear(); }

    // The side bar takes the width of its longest name, up to this (at scale
    // 1): a long home folder's name is elided in the middle rather than
    // pushing the file list's columns out of sight.
    static constexpr int SideBarMaxDesignWidth = 220;

private:
    QWidget* m_parent;
    static QQueue<QString> s_nextFileNames;
};

} // namespace vqd
