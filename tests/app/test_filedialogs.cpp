// The file dialogs the tuner opens (preset files, firmware, filter lists):
// they show each column of a folder in full, and the side bar's names.
#include "QtPresetFileDialogs.h"
#include "WhenModal.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace vqd;

class TestFileDialogs : public QObject
{
    Q_OBJECT
private slots:
    void columnsAndSideBarShownInFull_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addRow("open") << false;
        QTest::addRow("save") << true;
    }
    void columnsAndSideBarShownInFull()
    {
        QFETCH(bool, save);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("a-rather-long-tuning-name.jssh")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QWidget parent;
        QtPresetFileDialogs dialogs(&parent);
        bool checked = false;
        whenModal(&parent, [&checked](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            struct Close
            {
                QFileDialog* dialog;
                ~Close() { dialog->reject(); }
            } close{dialog};
            auto* view = dialog->findChild<QTreeView*>();
            QVERIFY(view);
            // The folder is read on a thread of the dialog's model; the
            // columns are sized once it is in.
            QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
            const QAbstractItemView* items = view; // sizeHintForColumn() is public here
            for (int column = 1; column < 4; ++column)
                QTRY_VERIFY2(view->columnWidth(column) >= items->sizeHintForColumn(column),
                             qPrintable(QString::number(column)));
            // ... and the last one ends inside the view: nothing is scrolled out of sight.
            QTRY_VERIFY(view->header()->sectionViewportPosition(3) + view->columnWidth(3) <=
                        view->viewport()->width());
            auto* sidebar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
            QVERIFY(sidebar);
            QVERIFY(sidebar->width() >= sidebar->sizeHintForColumn(0));
            checked = true;
        });
        const QString caption = QStringLiteral("Load");
        const QString chosen = save ? dialogs.saveFileName(caption, folder.path(), QStringLiteral("*.jssh"))
                                    : dialogs.openFileName(caption, folder.path(), QStringLiteral("*.jssh"));
        QVERIFY(chosen.isEmpty());
        QVERIFY(checked);
    }
};

QTEST_MAIN(TestFileDialogs)
#include "test_filedialogs.moc"
