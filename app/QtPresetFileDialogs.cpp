#include "QtPresetFileDialogs.h"

#include "ScaleFactor.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

namespace vqd {

QQueue<QString> QtPresetFileDialogs::s_nextFileNames;

namespace {
// Qt's own file dialog opens at a size that cuts the dates, and in Chinese
// and Japanese the side bar's names, short: it opens larger, the size, type
// and date columns take the width their contents need each time a folder
// has been read, and the name column the rest.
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
        // The name takes what the other columns leave, so the date is never pushed out of sight
        // (by a narrower dialog, or a side bar widened by a long folder name).
        view->header()->setStretchLastSection(false);
        view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
            for (int column = 1; column < view->header()->count(); ++column)
                view->resizeColumnToContents(column);
        });
    }
    if (auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"))) {
        sidebar->setTextElideMode(Qt::ElideMiddle);
        const int whole = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() +
                          sidebar->verticalScrollBar()->sizeHint().width();
        sidebar->setMinimumWidth(
            std::min(whole, ScaleFactor::px(QtPresetFileDialogs::SideBarMaxDesignWidth)));
    }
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
