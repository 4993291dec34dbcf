#pragma once

#include "PresetFileDialogs.h"

class QWidget;

namespace vqd {

// The preset file dialogs of the desktop: the toolkit's own file dialogs.
class QtPresetFileDialogs : public PresetFileDialogs
{
public:
    explicit QtPresetFileDialogs(QWidget* parent) : m_parent(parent) {}

    QString openFileName(const QString& caption, const QString& directory, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& directory, const QString& filter) override;

private:
    QWidget* m_parent;
};

} // namespace vqd
