#include "QtPresetFileDialogs.h"

#include <QFileDialog>

namespace vqd {

QQueue<QString> QtPresetFileDialogs::s_nextFileNames;

QString QtPresetFileDialogs::openFileName(const QString& caption, const QString& directory,
                                          const QString& filter)
{
    if (!s_nextFileNames.isEmpty())
        return s_nextFileNames.dequeue();
    return QFileDialog::getOpenFileName(m_parent, caption, directory, filter);
}

QString QtPresetFileDialogs::saveFileName(const QString& caption, const QString& directory,
                                          const QString& filter)
{
    if (!s_nextFileNames.isEmpty())
        return s_nextFileNames.dequeue();
    return QFileDialog::getSaveFileName(m_parent, caption, directory, filter);
}

} // namespace vqd
