// The preset panel and the file menu in the main window, against a simulated
// processor in the same process: storing, renaming, recalling and deleting
// slots frame by frame, a factory system preset, and damaged preset files.
#include "PresetDocument.h"
#include "PresetFileBtn.h"
#include "PresetPanelActions.h"
#include "QtPresetFileDialogs.h"
#include "WholeMachineActions.h"

#include <QMenu>
#include <QTextCodec>

using namespace tunertest;

namespace {

QByteArray gbk(const QString& text)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(text);
}

// Every request the processor took besides status reads, against `expected`, frame by frame.
bool sameFrames(const QVector<QByteArray>& sent, const QByteArrayList& expected)
{
    bool same = sent.size() == expected.size();
    for (int i = 0; i < qMin(sent.size(), expected.size()); ++i)
        if (sent.at(i) != expected.at(i)) {
            qWarning("frame %d: %s, expected %s", i, sent.at(i).toHex().constData(),
                     expected.at(i).toHex().constData());
            same = false;
        }
    if (!same)
        qWarning("%d frames sent, %d expected", int(sent.size()), int(expected.size()));
    return same;
}

QByteArray workingImage(const ParameterImage& image)
{
    const ImageLock lock(image);
    QByteArray bytes(reinterpret_cast<const char*>(image.systemBytes(lock)), layout::SystemSize);
    for (int group = 0; group <= layout::SlotCount; ++group)
        bytes += QByteArray(reinterpret_cast<const char*>(image.groupBytes(lock, group)), layout::GroupSize);
    return bytes;
}

} // namespace

class TestPresetSlots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        isolateSettings();
        QVERIFY(m_files.isValid());
    }
    void init()
    {
        QMsgBox::clearNextAnswers();
        QtPresetFileDialogs::clearNextFileNames();
    }

    // Each store sends the slot's name, the current program's name and the
    // processor's current program into the slot; the slot button and the
    // window's label follow the name.
    void storeAndRename_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QStringList>("names"); // stored one after the other
        QTest::addRow("slot 3") << 3 << QStringList{QStringLiteral("Mine")};
        QTest::addRow("slot 3 renamed by storing again")
            << 3 << QStringList{QStringLiteral("Mine"), QStringLiteral("Yours")};
        QTest::addRow("slot 6 under a name of 13 bytes") << 6 << QStringList{QStringLiteral("低音炮ABCDEFG")};
    }
    void storeAndRename()
    {
        QFETCH(int, slot);
        QFETCH(QStringList, names);
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        QVERIFY(tuner.connect());
        QVERIFY(tuner.waitIdle());

        for (int i = 0; i < names.size(); ++i) {
            tuner.clearLog();
            const QByteArray name = gbk(names.at(i));
            QByteArrayList expected = storeFrames(tuner.sim(), slot, name);
            if (i == 0) // the current preset number changes with the first store only
                expected << currentPresetFrame(tuner.sim().systemRecord(), slot);
            QVERIFY(storeToSlot(tuner, slot, names.at(i)));
            QVERIFY(tuner.waitIdle());
            QVERIFY(sameFrames(tuner.requestsBesidesStatus(), expected));
        }
        const QString last = names.last();
        QCOMPARE(tuner.sim().group(slot).left(16), gbk(last).leftJustified(16, '\0'));
        QCOMPARE(int(tuner.sim().systemRecord().at(32)), slot);
        MCUPreset_Load_Save_Dlg* panel = presetPanel(tuner);
        QCOMPARE(panel->slotButton(slot)->text(), last);
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(panel->slotButton(n)->isChecked(), n == slot);
        QCOMPARE(tuner.window->presetNameLabel()->text(), QStringLiteral("当前音效：") + last);
    }

    // A cancelled name dialog stores nothing and leaves the slot unmarked.
    void storeCancelled()
    {
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        QVERIFY(tuner.connect());
        QVERIFY(tuner.waitIdle());
        tuner.clearLog();
        chooseMode(tuner, true);
        whenModal(tuner.window.get(), [](QWidget* modal) {
            if (auto* dialog = qobject_cast<SaveDlg*>(modal))
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("QB_skip")), Qt::LeftButton);
        });
        QTest::mouseClick(presetPanel(tuner)->slotButton(2), Qt::LeftButton);
        QVERIFY(tuner.waitIdle());
        QVERIFY(tuner.requestsBesidesStatus().isEmpty());
        QVERIFY(!presetPanel(tuner)->slotButton(2)->isChecked());
        QCOMPARE(tuner.image.system().currentPreset(), 0);
    }

    // The slot's blocks come back as the current program, and its name with them.
    void recall()
    {
        TunerFixture tuner;
        fillSlot(tuner.sim(), 2, "Road trip", 77);
        QVERIFY(tuner.showActive());
        QVERIFY(tuner.connect());
        QVERIFY(tuner.waitIdle());
        QCOMPARE(presetPanel(tuner)->slotButton(2)->text(), QStringLiteral("Road trip"));
        tuner.clearLog();

        const QByteArrayList expected = recallFrames(tuner.sim(), 2)
                                        << currentPresetFrame(tuner.sim().systemRecord(), 2);
        recallSlot(tuner, 2);
        QVERIFY(tuner.waitIdle());
        QVERIFY(sameFrames(tuner.requestsBesidesStatus(), expected));
        for (int channel = 0; channel < 12; ++channel)
            QCOMPARE(tuner.image.output(channel).u8(252), 77);
        QCOMPARE(tuner.image.groupName(0), QStringLiteral("Road trip"));
        QVERIFY(presetPanel(tuner)->slotButton(2)->isChecked());
        QCOMPARE(tuner.window->presetNameLabel()->text(), QStringLiteral("当前音效：Road trip"));
    }

    // Deleting the current slot leaves the current program without a name or
    // a slot; deleting another slot leaves both alone.
    void deleteSlot_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("current");
        QTest::addRow("the current slot") << 3 << true;
        QTest::addRow("another slot") << 5 << false;
    }
    void deleteSlot()
    {
        QFETCH(int, slot);
        QFETCH(bool, current);
        TunerFixture tuner;
        fillSlot(tuner.sim(), 5, "Other", 10);
        QVERIFY(tuner.showActive());
        QVERIFY(tuner.connect());
        QVERIFY(tuner.waitIdle());
        QVERIFY(storeToSlot(tuner, 3, QStringLiteral("Mine")));
        QVERIFY(tuner.waitIdle());
        tuner.clearLog();

        const QByteArray system = tuner.sim().systemRecord();
        QByteArrayList expected{nameWriteFrame(slot, {})};
        if (current)
            // The batch sends the number the processor was last told, then the poll the new one.
            expected << nameWriteFrame(0, {}) << currentPresetFrame(system, 3)
                     << currentPresetFrame(system, 0);
        else
            expected << nameWriteFrame(0, "Mine") << currentPresetFrame(system, 3);
        tunertest::deleteSlot(tuner, slot);
        QVERIFY(tuner.waitIdle());
        QVERIFY(sameFrames(tuner.requestsBesidesStatus(), expected));

        QCOMPARE(tuner.sim().group(slot).left(16), QByteArray(16, '\0'));
        MCUPreset_Load_Save_Dlg* panel = presetPanel(tuner);
        QCOMPARE(panel->slotButton(slot)->text(), QStringLiteral("预置%1").arg(slot));
        QCOMPARE(tuner.image.system().currentPreset(), current ? 0 : 3);
        QCOMPARE(tuner.image.groupName(0), current ? QString() : QStringLiteral("Mine"));
        QCOMPARE(panel->slotButton(3)->isChecked(), !current);
        QCOMPARE(tuner.window->presetNameLabel()->text(),
                 QStringLiteral("当前音效：") +
                     (current ? QStringLiteral("自定义") : QStringLiteral("Mine")));
    }

    // The warning first; on yes the whole processor is rewritten from the
    // factory file, and the current program takes the preset's name.
    void factoryPreset_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addRow("confirmed") << int(QMsgBox::Next);
        QTest::addRow("cancelled") << int(QMsgBox::Cancel);
    }
    void factoryPreset()
    {
        QFETCH(int, answer);
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        QVERIFY(tuner.connect());
        QVERIFY(tuner.waitIdle());
        tuner.clearLog();
        const int shown = QMsgBox::shownCount();
        loadFactoryPreset(tuner, 1, answer);
        QVERIFY(tuner.waitIdle());
        QCOMPARE(QMsgBox::shownCount(), shown + 1);
        QVERIFY(QMsgBox::lastShown().text.startsWith(QStringLiteral("当前切换会改变功放输出模式")));
        QCOMPARE(presetPanel(tuner)->systemBox()->currentIndex(), 1);
        if (answer != QMsgBox::Next) {
            QVERIFY(tuner.requestsBesidesStatus().isEmpty());
            return;
        }
        // The slots read first (72 requests), then master off, master on after
        // the six slots (part of the batch's 98 requests).
        const QVector<QByteArray> sent = tuner.requestsBesidesStatus();
        QVERIFY(sent.size() >= 72 + 98);
        QCOMPARE(sent.at(71), wireFrame(0xA2, 6, 4, 11, 0x77, QByteArray(8, '\0')));
        QCOMPARE(sent.at(72), masterFrame(tuner.sim().systemRecord(), false));
        QCOMPARE(tuner.image.groupName(0), QStringLiteral("两分频音质"));
        QCOMPARE(tuner.sim().group(0).left(16), gbk(QStringLiteral("两分频音质")).leftJustified(16, '\0'));
        QCOMPARE(tuner.window->presetNameLabel()->text(), QStringLiteral("当前音效：两分频音质"));
    }

    // Within a second of being built the box takes no choice: filling it must
    // not rewrite the processor.
    void factoryPresetGuard()
    {
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        QVERIFY(tuner.connect());
        QVERIFY(tuner.waitIdle());
        MCUPreset_Load_Save_Dlg* panel = presetPanel(tuner);
        panel->setClock(guardClock());
        // The guard started on the real clock when the window was built, and
        // a slow machine (a sanitizer build) may be past it by now: it starts
        // again, as a language change starts it, on the test's clock.
        panel->retranslate();
        tuner.clearLog();
        const int shown = QMsgBox::shownCount();
        guardClock().advance(MCUPreset_Load_Save_Dlg::StartGuardMs - 1);
        chooseSystemPreset(tuner, 1);
        QVERIFY(tuner.waitIdle());
        QCOMPARE(QMsgBox::shownCount(), shown);
        QVERIFY(tuner.requestsBesidesStatus().isEmpty());
        QVERIFY(!tuner.pending.wholeMachineDownload);
        QMsgBox::clearNextAnswers();
    }

    // A file that cannot be taken leaves the image as it was, sends nothing
    // and tells why. Ctrl+O reaches the load dialog with the menu closed.
    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("byShortcut");
        QTest::addColumn<QString>("message");

        ParameterImage source;
        source.initialise();
        const QString whole = m_files.filePath(QStringLiteral("whole.jsah"));
        QVERIFY(PresetDocument(source).write(whole, false));
        const QString single = m_files.filePath(QStringLiteral("single.jssh"));
        QVERIFY(PresetDocument(source).write(single, true));
        const auto read = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray singleBytes = read(single);

        QTest::addRow("not a preset file")
            << QByteArray("hello, processor") << false << "文件已损坏或不是场景文件";
        QTest::addRow("a preset file cut in half")
            << singleBytes.left(singleBytes.size() / 2) << false << "文件已损坏或不是场景文件";
        QTest::addRow("a whole-machine file, by Ctrl+O") << read(whole) << true << "非单机音效文件";
    }
    void damagedFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, byShortcut);
        QFETCH(QString, message);
        const QString path = m_files.filePath(QStringLiteral("damaged.jssh"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        TunerFixture tuner;
        QVERIFY(tuner.showActive());
        QVERIFY(tuner.connect());
        QVERIFY(tuner.waitIdle());
        tuner.clearLog();
        const QByteArray before = workingImage(tuner.image);
        const QString name = tuner.window->presetNameLabel()->text();
        const int shown = QMsgBox::shownCount();

        QtPresetFileDialogs::setNextFileName(path);
        QMsgBox::setNextAnswer(QMsgBox::Next);
        if (byShortcut) {
            QTest::keyClick(tuner.window.get(), Qt::Key_O, Qt::ControlModifier);
        } else {
            PresetFileBtn* button = tuner.window->fileButton();
            QVERIFY(clickMenuEntry(button, button->menu(), "Act_OpenSingle"));
        }
        QVERIFY(tuner.waitIdle());
        QCOMPARE(QMsgBox::shownCount(), shown + 1);
        QVERIFY2(QMsgBox::lastShown().text.contains(message), qPrintable(QMsgBox::lastShown().text));
        QVERIFY(workingImage(tuner.image) == before);
        QVERIFY(tuner.requestsBesidesStatus().isEmpty());
        QCOMPARE(tuner.window->presetNameLabel()->text(), name);
    }

private:
    QTemporaryDir m_files;
};

QTEST_MAIN(TestPresetSlots)
#include "test_presetslots.moc"
