// Snapshots in the tuner: taken by themselves before the tool replaces the
// tuning, restored exactly as one undoable step, saved under a name and
// deleted only after a confirmation.
#include "DataLock.h"
#include "EQForm.h"
#include "EditHistory.h"
#include "EncryPwd_Dlg.h"
#include "EqFitDlg.h"
#include "ImageBytes.h"
#include "MeasurementStore.h"
#include "OutEQControls.h"
#include "PresetDocument.h"
#include "PresetFileBtn.h"
#include "PresetPanelActions.h"
#include "QtPresetFileDialogs.h"
#include "RoomEqButton.h"
#include "SnapshotStore.h"
#include "SnapshotsDlg.h"
#include "Theme.h"
#include "TunerFixture.h"
#include "WireActions.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace tunertest;

namespace {

void loadPresetFile(TunerFixture& tuner, const QString& path)
{
    QtPresetFileDialogs::setNextFileName(path);
    PresetFileBtn* file = tuner.window->fileButton();
    QVERIFY(clickMenuEntry(file, file->menu(), "Act_OpenSingle"));
}

// Opens the snapshot list from the file menu and hands it to `act`.
void withSnapshotList(TunerFixture& tuner, std::function<void(SnapshotsDlg*)> act)
{
    bool shown = false;
    whenModal(tuner.window.get(), [&](QWidget* modal) {
        auto* dialog = qobject_cast<SnapshotsDlg*>(modal);
        QVERIFY(dialog);
        shown = true;
        act(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    PresetFileBtn* file = tuner.window->fileButton();
    QVERIFY(clickMenuEntry(file, file->menu(), "Act_Snapshots"));
    QVERIFY(shown);
}

// A measurement of CH-1 with a treble peak, fitted and applied from the room-EQ menu.
void fitOutputOne(TunerFixture& tuner, EQForm* eq)
{
    roomeq::StoredMeasurement measured;
    measured.curve.fill(0.0);
    for (size_t i = 200; i < 230; ++i)
        measured.curve[i] = 4.0;
    roomeq::storeMeasurement(0, measured);
    eq->roomEqButton()->showStored();
    whenModal(tuner.window.get(), [](QWidget* modal) {
        if (auto* dialog = qobject_cast<EqFitDlg*>(modal)) {
            QSignalSpy ready(dialog, &EqFitDlg::previewReady);
            QVERIFY(ready.wait());
            QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        }
    });
    RoomEqButton* button = eq->roomEqButton();
    QVERIFY(clickMenuEntry(button, button->menu(), "Act_FitToTarget"));
    roomeq::forgetMeasurement(0);
}

void lockData(TunerFixture& tuner)
{
    whenModal(tuner.window.get(), [](QWidget* modal) {
        if (auto* dialog = qobject_cast<EncryPwd_Dlg*>(modal)) {
            QTest::keyClicks(dialog->passwordEdit(), QStringLiteral("Tun3Up"));
            QTest::keyClicks(dialog->repeatEdit(), QStringLiteral("Tun3Up"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("QB_next")), Qt::LeftButton);
        }
    });
    QTest::mouseClick(tuner.window->findChild<QPushButton*>(QStringLiteral("QBtn_Encry")), Qt::LeftButton);
    QVERIFY(tuner.waitIdle());
    QVERIFY(tuner.window->dataLock().isLocked());
}

// Clears locked data from the encryption dialog, as a user who forgot the password does.
void clearData(TunerFixture& tuner)
{
    QPushButton* encryption = tuner.window->findChild<QPushButton*>(QStringLiteral("QBtn_Encry"));
    whenModal(tuner.window.get(), [](QWidget* modal) {
        if (auto* dialog = qobject_cast<EncryPwd_Dlg*>(modal)) {
            QMsgBox::setNextAnswer(QMsgBox::Next);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("QB_clear")), Qt::LeftButton);
        }
    });
    QTest::mouseClick(encryption, Qt::LeftButton);
    QVERIFY(!tuner.window->dataLock().isLocked());
}

void clearSnapshots(TunerFixture& tuner)
{
    for (const Snapshot& s : tuner.window->snapshots().list())
        tuner.window->snapshots().remove(s);
}

} // namespace

class TestSnapshots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        isolateSettings();
        QVERIFY(m_files.isValid());
        ParameterImage other;
        other.initialise();
        other.output(6).setBandGain(3, 660);
        m_preset = m_files.filePath(QStringLiteral("other.jssh"));
        QVERIFY(PresetDocument(other).write(m_preset, true));
    }
    void init() { QMsgBox::clearNextAnswers(); }

    void takenBeforeReplacing_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("note");
        QTest::newRow("preset file load") << 0 << QStringLiteral("自动：加载预设文件之前");
        QTest::newRow("factory preset") << 1 << QStringLiteral("自动：加载出厂预设之前");
        QTest::newRow("fit to a target") << 2 << QStringLiteral("自动：拟合到目标之前");
        QTest::newRow("data clear") << 3 << QStringLiteral("自动：清除数据之前");
    }

    // Before the tool replaces the tuning it keeps it; the snapshot restores
    // exactly, as one step that an undo takes back.
    void takenBeforeReplacing()
    {
        QFETCH(int, what);
        QFETCH(QString, note);
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        QVERIFY(tuner.connect());
        QVERIFY(tuner.waitIdle());
        clearSnapshots(tuner);
        auto* eq = showPage<EQForm>(tuner, PageId::Eq);
        typeInto(eq->strip(7)->gainBox(), QStringLiteral("3.5"));
        QVERIFY(tuner.waitIdle());
        if (what == 3)
            lockData(tuner); // what a data clear replaces is a locked tuning
        const QByteArray mine = outputBlocksOf(tuner.image);

        switch (what) {
        case 0:
            loadPresetFile(tuner, m_preset);
            break;
        case 1:
            passStartGuard(tuner);
            chooseSystemPreset(tuner, 1);
            break;
        case 2:
            fitOutputOne(tuner, eq);
            break;
        case 3:
            clearData(tuner);
            break;
        }
        QVERIFY(tuner.waitIdle());
        const QByteArray replaced = outputBlocksOf(tuner.image);
        QVERIFY(replaced != mine);
        const QVector<Snapshot> kept = tuner.window->snapshots().list();
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept[0].automatic);
        QCOMPARE(kept[0].note, note);

        withSnapshotList(tuner, [](SnapshotsDlg* dialog) {
            QCOMPARE(dialog->list()->count(), 1);
            QVERIFY(dialog->list()->item(0)->text().contains(QStringLiteral("自动")));
            QTest::mouseClick(dialog->restoreButton(), Qt::LeftButton);
        });
        QVERIFY(tuner.waitIdle());
        QCOMPARE(outputBlocksOf(tuner.image), mine);
        QCOMPARE(tuner.window->snapshots().list().size(), 1); // a restore takes none of its own
        if (what == 3) {
            // The locked tuning is back, lock and all: only its password opens it.
            QVERIFY(tuner.window->dataLock().isLocked());
            return;
        }

        QVERIFY(tuner.showActive());
        QTest::keyClick(tuner.window.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(tuner.waitIdle());
        QCOMPARE(outputBlocksOf(tuner.image), replaced);
    }

    // Saved under the user's name and note, listed newest first; deleting asks first.
    void savedAndDeleted()
    {
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        clearSnapshots(tuner);
        withSnapshotList(tuner, [](SnapshotsDlg* dialog) {
            dialog->nameEdit()->setText(QStringLiteral("Front stage"));
            dialog->noteEdit()->setText(QStringLiteral("centre image at the driver"));
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
            dialog->nameEdit()->setText(QStringLiteral("Later"));
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
            QCOMPARE(dialog->list()->count(), 2);
            QVERIFY(dialog->list()->item(0)->text().startsWith(QStringLiteral("Later")));
            QVERIFY(dialog->list()->item(1)->text().contains(QStringLiteral("centre image at the driver")));

            dialog->list()->setCurrentRow(1);
            QMsgBox::setNextAnswer(QMsgBox::Cancel);
            QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
            QCOMPARE(dialog->list()->count(), 2);
            dialog->list()->setCurrentRow(1);
            QMsgBox::setNextAnswer(QMsgBox::Next);
            QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
            QCOMPARE(dialog->list()->count(), 1);
            QVERIFY(dialog->list()->item(0)->text().startsWith(QStringLiteral("Later")));
        });
        QCOMPARE(tuner.window->snapshots().list().size(), 1);
    }

    // With the theme's style sheet: a Restore that cannot act looks like the
    // other disabled button, not like the primary answer it is when it can,
    // and the empty fields' placeholders are dimmer than typed text.
    void disabledRestoreAndPlaceholdersLookInactive()
    {
        qApp->setStyleSheet(Theme::styleSheet(1.0));
        QTemporaryDir folder;
        SnapshotStore store(folder.path());
        ParameterImage image;
        image.initialise();
        // The colour just inside a button's left border, clear of its text.
        const auto fill = [](QPushButton* button) {
            return button->grab().toImage().pixelColor(3, button->height() / 2);
        };
        QColor disabledRestore;
        QColor disabledDelete;
        {
            SnapshotsDlg empty(store, image, QString());
            empty.show();
            QVERIFY(QTest::qWaitForWindowExposed(&empty));
            QVERIFY(!empty.restoreButton()->isEnabled());
            QVERIFY(!empty.deleteButton()->isEnabled());
            disabledRestore = fill(empty.restoreButton());
            disabledDelete = fill(empty.deleteButton());
            for (QLineEdit* edit : {empty.nameEdit(), empty.noteEdit()}) {
                QVERIFY(edit->text().isEmpty());
                QCOMPARE(edit->palette().color(QPalette::PlaceholderText), Theme::placeholderColour());
                QVERIFY(edit->palette().color(QPalette::PlaceholderText) !=
                        edit->palette().color(QPalette::Text));
            }
        }
        QCOMPARE(disabledRestore, disabledDelete);
        QVERIFY(store.save(image, QStringLiteral("Front stage"), QString(), false));
        SnapshotsDlg listed(store, image, QString());
        listed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&listed));
        QVERIFY(listed.restoreButton()->isEnabled());
        QVERIFY(fill(listed.restoreButton()) != disabledRestore);
        // A new style sheet polishes the fields again; the placeholder keeps its colour.
        qApp->setStyleSheet(Theme::styleSheet(1.25));
        QCOMPARE(listed.noteEdit()->palette().color(QPalette::PlaceholderText), Theme::placeholderColour());
        qApp->setStyleSheet(QString());
    }

private:
    QTemporaryDir m_files;
    QString m_preset;
};

QTEST_MAIN(TestSnapshots)
#include "test_snapshots.moc"
