#include "QtPresetFileDialogs.h"

#include <QFileDialog>

namespace vqd {

QString QtPresetFileDialogs::openFileName(const QString& caption, const QString& directory,
                                          const QString& filter)
{
    return QFileDialog::getOpenFileName(m_parent, caption, directory, filter);
}

QString QtPresetFileDialogs::saveFileName(const QString& caption, const QString& directory,
                                          const QString& filter)
{
    return QFileDialog::getSaveFileName(m_parent, caption, directory, filter);
}

} // namespace vqd
