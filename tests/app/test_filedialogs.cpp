// The file dialogs the tuner opens (preset files, firmware, filter lists):
// they show each column of a folder in full, and the side bar's names; the
// preset dialogs start where a user may write, with the program's name, and
// a save says where the file went.
#include "Language.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PresetFileActions.h"
#include "PresetFileDialogs.h"
#include "PresetHost.h"
#include "QMsgBox.h"
#include "QtPresetFileDialogs.h"
#include "ScaleFactor.h"
#include "TunerFixture.h"
#include "WhenModal.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace vqd;
using namespace tunertest;

namespace {
// Remembers where each dialog was asked to start and cancels it.
class StartingPoints : public PresetFileDialogs
{
public:
    QString openFileName(const QString&, const QString& directory, const QString&) override
    {
        asked << directory;
        return {};
    }
    QString saveFileName(const QString&, const QString& directory, const QString&) override
    {
        asked << directory;
        return {};
    }
    QStringList asked;
};

class OfflineHost : public PresetHost
{
public:
    bool isConnected() const override { return false; }
    bool englishInterface() const override { return english; }
    void holdOffMirroring(int) override {}
    void resetEqPage() override {}
    void refreshPages(bool) override {}
    bool english = false;
};

QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QSettings presetSettings()
{
    return QSettings(QLatin1String(PresetFileActions::SettingsOrganisation),
                     QLatin1String(PresetFileActions::SettingsApplication));
}

// The open file dialog's folder and the name in its name box.
QString shownFolder(QFileDialog* dialog)
{
    return dialog->directory().absolutePath();
}
QString shownName(QFileDialog* dialog)
{
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return name ? name->text() : QStringLiteral("(no name box)");
}
} // namespace

class TestFileDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // The documents folder and everything else of the user's are found
        // under this home, which has no documents folder yet. The dialogs'
        // side bars show the home folder by its name: always the same one.
        QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("home")));
        m_home.setPath(m_folder.filePath(QStringLiteral("home")));
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral(".config")).toLocal8Bit());
        isolateSettings();
        QCOMPARE(documents(), m_home.filePath(QStringLiteral("Documents")));
    }
    void init()
    {
        presetSettings().clear();
        QDir(documents()).removeRecursively();
        QMsgBox::clearNextAnswers();
        QtPresetFileDialogs::clearNextFileNames();
    }

    void presetDialogsStartInTheDocumentsFolder()
    {
        ParameterImage image;
        image.initialise();
        PendingOperations pending;
        OfflineHost host;
        StartingPoints dialogs;
        PresetFileActions actions(image, pending, host, nullptr, &dialogs);
        actions.OnOpenSiglePreset();
        QCOMPARE(dialogs.asked, QStringList{documents()});
        QVERIFY(QFileInfo(documents()).isDir()); // made for the dialog

        // A remembered folder that has gone since is not offered either.
        presetSettings().setValue(QLatin1String(PresetFileActions::PresetPathKey), m_home.filePath("gone"));
        PresetFileActions later(image, pending, host, nullptr, &dialogs);
        later.OnOpenAllPreset();
        QCOMPARE(dialogs.asked.last(), documents());
    }

    // The current program's name, as the window shows it, becomes the
    // suggested file name: what a file name cannot hold is replaced.
    void saveSuggestsTheProgramsName_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("suggested");
        QTest::addRow("plain") << "Rock Hall" << false << true << "Rock Hall.jssh";
        QTest::addRow("whole machine") << "Rock Hall" << false << false << "Rock Hall.jsah";
        QTest::addRow("Chinese") << "三分频音质" << false << true << "三分频音质.jssh";
        QTest::addRow("built-in name in English")
            << "三分频音质" << true << true << "Three-way sound quality.jssh";
        QTest::addRow("custom program") << "Custom" << false << true << "自定义.jssh";
        QTest::addRow("custom program in English") << "" << true << false << "Custom.jsah";
        QTest::addRow("folder separators") << "2/3: a\\b" << false << true << "2_3_ a_b.jssh";
        QTest::addRow("what desktops refuse") << "a*b?c\"d<e>f|g" << false << true << "a_b_c_d_e_f_g.jssh";
        QTest::addRow("control character") << QString("Tab\there") << false << true << "Tab_here.jssh";
        QTest::addRow("would be hidden") << ".hidden" << false << true << "_hidden.jssh";
        QTest::addRow("trailing dots and spaces") << "Night.. ." << false << true << "Night.jssh";
        QTest::addRow("nothing but dots") << "..." << false << true << "VQD-R260.jssh";
    }
    void saveSuggestsTheProgramsName()
    {
        QFETCH(QString, program);
        QFETCH(bool, english);
        QFETCH(bool, single);
        QFETCH(QString, suggested);
        QVERIFY(Language::instance().setLanguage(english ? Language::English : Language::Chinese));
        ParameterImage image;
        image.initialise();
        QVERIFY(image.setGroupName(0, program));
        PendingOperations pending;
        OfflineHost host;
        host.english = english;
        StartingPoints dialogs;
        PresetFileActions actions(image, pending, host, nullptr, &dialogs);
        single ? actions.OnSaveSiglePreset() : actions.OnSaveAllPreset();
        QVERIFY(Language::instance().setLanguage(Language::Chinese));
        QCOMPARE(dialogs.asked, QStringList{QDir(documents()).filePath(suggested)});
    }

    // Through the window and the real dialog: the first save starts in the
    // documents folder with the program's name, the box names the file
    // written, and the next save starts in its folder, remembered.
    void saveFromTheFileMenu()
    {
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        QVERIFY(tuner.connect());
        QVERIFY(tuner.image.setGroupName(0, QStringLiteral("Studio")));
        QVERIFY(m_home.mkpath(QStringLiteral("car")));
        const QString chosen = m_home.filePath(QStringLiteral("car/Garage.jssh"));

        QString folder, name;
        const auto saveAs = [&](const QString& path) {
            folder = name = QString();
            whenModal(tuner.window.get(), [&, path](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                QVERIFY(dialog);
                folder = shownFolder(dialog);
                name = shownName(dialog);
                if (path.isEmpty()) {
                    dialog->reject();
                    return;
                }
                dialog->selectFile(path);
                static_cast<QDialog*>(dialog)->accept(); // as its Save button does
            });
            if (!path.isEmpty())
                QMsgBox::setNextAnswer(QMsgBox::Next);
            QWidget* fileButton = tuner.window->findChild<QPushButton*>(QStringLiteral("QB_File_Menu"));
            QVERIFY(clickMenuEntry(fileButton, tuner.window->findChild<QMenu*>(QStringLiteral("FILEMENU")),
                                   "Act_SaveSingle"));
        };

        const int shown = QMsgBox::shownCount();
        saveAs(chosen);
        QCOMPARE(folder, documents());
        QCOMPARE(name, QStringLiteral("Studio.jssh"));
        QVERIFY(QFile::exists(chosen));
        QCOMPARE(QMsgBox::shownCount(), shown + 1);
        const QMsgBox::Record box = QMsgBox::lastShown();
        QCOMPARE(box.text, QStringLiteral("保存场景成功"));
        QCOMPARE(box.informativeText, QDir::toNativeSeparators(chosen));
        QCOMPARE(box.autoCloseMs, 0); // a path is read at leisure

        // The program took the file's name; the folder is kept in the settings.
        saveAs(QString()); // and cancelled
        QCOMPARE(folder, m_home.filePath(QStringLiteral("car")));
        QCOMPARE(name, QStringLiteral("Garage.jssh"));
        QCOMPARE(presetSettings().value(QLatin1String(PresetFileActions::PresetPathKey)).toString(),
                 m_home.filePath(QStringLiteral("car")));
    }

    void columnsAndSideBarShownInFull_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("home"); // the home folder's name, which the side bar lists
        const QString longName = QStringLiteral("installer-") + QString(90, QLatin1Char('x'));
        QTest::addRow("open") << false << "home";
        QTest::addRow("save") << true << "home";
        QTest::addRow("open, a long home folder name") << false << longName;
        QTest::addRow("save, a long home folder name") << true << longName;
    }
    void columnsAndSideBarShownInFull()
    {
        QFETCH(bool, save);
        QFETCH(QString, home);
        QVERIFY(QDir(m_folder.path()).mkpath(home));
        const QByteArray before = qgetenv("HOME");
        qputenv("HOME", m_folder.filePath(home).toLocal8Bit());
        struct RestoreHome
        {
            QByteArray home;
            ~RestoreHome() { qputenv("HOME", home); }
        } restoreHome{before};
        // Qt's dialog keeps its side bar's places in its own settings: forgotten,
        // so that this home is the one it lists.
        QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("a-rather-long-tuning-name.jssh")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QWidget parent;
        QtPresetFileDialogs dialogs(&parent);
        bool checked = false;
        whenModal(&parent, [&checked, home](QWidget* modal) {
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
            // Every name in full, unless one is too long: that one is elided, not the columns.
            const int cap = ScaleFactor::px(QtPresetFileDialogs::SideBarMaxDesignWidth);
            QVERIFY(sidebar->width() >= std::min(sidebar->sizeHintForColumn(0), cap - 2 * sidebar->frameWidth()));
            QCOMPARE(sidebar->textElideMode(), Qt::ElideMiddle);
            checked = true;
        });
        const QString caption = QStringLiteral("Load");
        const QString chosen = save ? dialogs.saveFileName(caption, folder.path(), QStringLiteral("*.jssh"))
                                    : dialogs.openFileName(caption, folder.path(), QStringLiteral("*.jssh"));
        QVERIFY(chosen.isEmpty());
        QVERIFY(checked);
    }

private:
    QTemporaryDir m_folder;
    QDir m_home;
};

QTEST_MAIN(TestFileDialogs)
#include "test_filedialogs.moc"
