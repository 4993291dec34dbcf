// Snapshots in the tuner: taken by themselves before the tool replaces the
// tuning, restored exactly as one undoable step, saved under a name and
// deleted only after a confirmation.
#include "EQForm.h"
#include "EditHistory.h"
#include "OutEQControls.h"
#include "PresetDocument.h"
#include "PresetFileBtn.h"
#include "PresetPanelActions.h"
#include "QtPresetFileDialogs.h"
#include "SnapshotStore.h"
#include "SnapshotsDlg.h"
#include "TunerFixture.h"
#include "WireActions.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

using namespace tunertest;

namespace {

QByteArray outputsOf(const ParameterImage& image)
{
    const ImageLock lock(image);
    QByteArray bytes;
    for (int c = 0; c < layout::OutputCount; ++c)
        bytes.append(reinterpret_cast<const char*>(image.outputBytes(lock, c)), layout::OutputBlockSize);
    return bytes;
}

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
        const QByteArray mine = outputsOf(tuner.image);

        if (what == 0) {
            loadPresetFile(tuner, m_preset);
        } else {
            passStartGuard(tuner);
            chooseSystemPreset(tuner, 1);
        }
        QVERIFY(tuner.waitIdle());
        const QByteArray replaced = outputsOf(tuner.image);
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
        QCOMPARE(outputsOf(tuner.image), mine);
        QCOMPARE(tuner.window->snapshots().list().size(), 1); // a restore takes none of its own

        QVERIFY(tuner.showActive());
        QTest::keyClick(tuner.window.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(tuner.waitIdle());
        QCOMPARE(outputsOf(tuner.image), replaced);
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

private:
    QTemporaryDir m_files;
    QString m_preset;
};

QTEST_MAIN(TestSnapshots)
#include "test_snapshots.moc"
