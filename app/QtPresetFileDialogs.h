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

private:
    QWidget* m_parent;
    static QQueue<QString> s_nextFileNames;
};

} // namespace vqd
