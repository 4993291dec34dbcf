#include "QtPresetFileDialogs.h"

#include "ScaleFactor.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QTreeView>

namespace vqd {

QQueue<QString> QtPresetFileDialogs::s_nextFileNames;

namespace {
// Qt's own file dialog opens at a size that cuts the dates, and in Chinese
// and Japanese the side bar's names, short: it opens larger, and the size,
// type and date columns take the width their contents need each time a
// folder has been read.
constexpr int DesignedWidth = 900;
constexpr int DesignedHeight = 560;

QString ask(QWidget* parent, QFileDialog::AcceptMode mode, const QString& caption, const QString& directory,
            const QString& filter)
{
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.resize(ScaleFactor::px(DesignedWidth), ScaleFactor::px(DesignedHeight));
    auto* view = dialog.findChild<QTreeView*>();
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (view && model) {
        QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
            for (int column = 1; column < view->header()->count(); ++column)
                view->resizeColumnToContents(column);
        });
    }
    if (auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar")))
        sidebar->setMinimumWidth(sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() +
                                 sidebar->verticalScrollBar()->sizeHint().width());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}
} // namespace

QString QtPresetFileDialogs::openFileName(const QString& caption, const QString& directory,
                                          const QString& filter)
{
    if (!s_nextFileNames.isEmpty())
        return s_nextFileNames.dequeue();
    return ask(m_parent, QFileDialog::AcceptOpen, caption, directory, filter);
}

QString QtPresetFileDialogs::saveFileName(const QString& caption, const QString& directory,
                                          const QString& filter)
{
    if (!s_nextFileNames.isEmpty())
        return s_nextFileNames.dequeue();
    return ask(m_parent, QFileDialog::AcceptSave, caption, directory, filter);
}

} // namespace vqd
