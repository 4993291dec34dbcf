// The undo history of the working copy: edits taken back and done again byte
// for byte, what is not tuning left out, the boundary where the processor
// replaced the image, and the bound on its length.
#include "ImageLock.h"
#include "OutputConfiguration.h"
#include "ParameterImage.h"
#include "TuningHistory.h"

#include <QTest>

#include <functional>

using namespace vqd;

namespace {

QByteArray bytesOf(const ParameterImage& image)
{
    const ImageLock lock(image);
    QByteArray bytes(reinterpret_cast<const char*>(image.systemBytes(lock)), layout::SystemSize);
    for (int c = 0; c < layout::OutputCount; ++c)
        bytes.append(reinterpret_cast<const char*>(image.outputBytes(lock, c)), layout::OutputBlockSize);
    return bytes;
}

// Group `group` of an image, or of a whole machine as captureMachine() lays it out.
QByteArray groupOf(const ParameterImage& image, int group)
{
    const ImageLock lock(image);
    return QByteArray(reinterpret_cast<const char*>(image.groupBytes(lock, group)), layout::GroupSize);
}
QByteArray groupOf(const QByteArray& machine, int group)
{
    return machine.mid(layout::SystemSize + group * layout::GroupSize, layout::GroupSize);
}

using Edit = std::function<void(ParameterImage&)>;

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestTuningHistory : public QObject
{
    Q_OBJECT
private slots:
    void editsUndoneAndRedone_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("one band gain") << Edit([](ParameterImage& i) { i.output(3).setBandGain(7, 640); });
        QTest::newRow("a band on two linked outputs") << Edit([](ParameterImage& i) {
            i.output(0).setBandGain(4, 620);
            i.output(1).setBandGain(4, 620);
        });
        QTest::newRow("a role with its defaults and pairing") << Edit(
            [](ParameterImage& i) { OutputConfiguration(i).chooseRole(4, i.system().role(4) == 1 ? 7 : 1); });
        QTest::newRow("master gain and main source") << Edit([](ParameterImage& i) {
            const ImageLock lock(i);
            i.systemBytes(lock)[sys::MasterGain] = 12;
            i.systemBytes(lock)[sys::MainSource] = 2;
        });
        QTest::newRow("every output rewritten, as a file load does") << Edit([](ParameterImage& i) {
            const ImageLock lock(i);
            for (int c = 0; c < layout::OutputCount; ++c)
                for (int b = 0; b < 280; b += 3)
                    i.outputBytes(lock, c)[b] ^= quint8(0x5a + c);
        });
    }

    void editsUndoneAndRedone()
    {
        QFETCH(Edit, edit);
        ParameterImage image;
        image.initialise();
        TuningHistory history(image);
        image.output(9).setBandGain(0, 590); // an earlier step
        QVERIFY(history.record());
        const QByteArray before = bytesOf(image);
        edit(image);
        const QByteArray after = bytesOf(image);
        QVERIFY(after != before);

        QVERIFY(history.undo()); // records the edit first
        QCOMPARE(bytesOf(image), before);
        QVERIFY(history.redo());
        QCOMPARE(bytesOf(image), after);
        QVERIFY(history.undo());
        QVERIFY(history.undo());
        QCOMPARE(image.output(9).bandGain(0), 600);
        QVERIFY(!history.undo());
        QVERIFY(history.redo());
        QVERIFY(history.redo());
        QCOMPARE(bytesOf(image), after);
        QVERIFY(!history.redo());
    }

    // Many changes between two records are one step: a drag of a hundred moves.
    void aDragIsOneStep()
    {
        ParameterImage image;
        image.initialise();
        TuningHistory history(image);
        for (int g = 601; g <= 700; ++g)
            image.output(2).setBandGain(12, g);
        QVERIFY(history.record());
        QCOMPARE(history.undoCount(), 1);
        QVERIFY(history.undo());
        QCOMPARE(image.output(2).bandGain(12), 600);
    }

    // An edit after an undo starts a new line: what was undone cannot be redone.
    void anEditClearsRedo()
    {
        ParameterImage image;
        image.initialise();
        TuningHistory history(image);
        image.output(0).setBandGain(1, 610);
        QVERIFY(history.undo());
        QVERIFY(history.canRedo());
        image.output(0).setBandGain(2, 620);
        QVERIFY(!history.redo());
        QCOMPARE(image.output(0).bandGain(1), 600);
        QCOMPARE(image.output(0).bandGain(2), 620);
    }

    // The current preset number, the device information and the lock records
    // are not tuning: changing them is no step, and an undo leaves them.
    void whatIsNotTuning()
    {
        ParameterImage image;
        image.initialise();
        TuningHistory history(image);
        image.output(5).setBandGain(3, 650);
        {
            const ImageLock lock(image);
            image.systemBytes(lock)[sys::CurrentPreset] = 4;
            image.systemBytes(lock)[sys::SerialNumber] = 'X';
            image.outputBytes(lock, 0)[288] = '!';
        }
        QVERIFY(history.record());
        QVERIFY(history.undo());
        QCOMPARE(image.output(5).bandGain(3), 600);
        const ImageLock lock(image);
        QCOMPARE(int(image.systemBytes(lock)[sys::CurrentPreset]), 4);
        QCOMPARE(char(image.systemBytes(lock)[sys::SerialNumber]), 'X');
        QCOMPARE(char(image.outputBytes(lock, 0)[288]), '!');
    }

    // Values the processor reports by itself are taken in without a step;
    // an edit made at the same time stays one.
    void mirroredValuesAreNoStep()
    {
        ParameterImage image;
        image.initialise();
        TuningHistory history(image);
        image.output(1).setBandGain(6, 630);
        {
            const ImageLock lock(image);
            image.systemBytes(lock)[sys::MasterGain] = 5;
        }
        history.rebaseSystemBytes({sys::MasterGain, sys::MasterGain + 1});
        QVERIFY(history.record());
        QVERIFY(history.undo());
        QCOMPARE(image.output(1).bandGain(6), 600);
        const ImageLock lock(image);
        QCOMPARE(int(image.systemBytes(lock)[sys::MasterGain]), 5);
    }

    // After the processor replaced the image, the first undo that would take
    // back an earlier step is announced; the steps after the boundary undo as usual.
    void replacementBoundary()
    {
        ParameterImage image;
        image.initialise();
        TuningHistory history(image);
        image.output(0).setBandGain(0, 610);
        QVERIFY(history.record());
        image.output(0).setBandGain(0, 580); // what the processor held
        history.markReplaced();
        QVERIFY(history.undoCrossesReplacement());
        image.output(0).setBandGain(1, 620);
        QVERIFY(history.record());
        QVERIFY(!history.undoCrossesReplacement());
        QVERIFY(history.undo());
        QCOMPARE(image.output(0).bandGain(1), 600);
        QCOMPARE(image.output(0).bandGain(0), 580);
        QVERIFY(history.undoCrossesReplacement());
        history.dropBeforeReplacement();
        QVERIFY(!history.canUndo());
        QVERIFY(history.redo());
        QCOMPARE(image.output(0).bandGain(1), 620);
    }

    // A load that rewrote the whole machine is one step that holds it whole:
    // undo and redo put back the system record, the program and the slots,
    // but not the processor's device information, nor a slot the user stored
    // after the load.
    void wholeMachineStep()
    {
        ParameterImage image;
        image.initialise();
        QVERIFY(image.setGroupName(1, QStringLiteral("Kept one")));
        TuningHistory history(image);
        image.output(1).setBandGain(2, 610); // an edit before the load: a step of its own
        QVERIFY(history.record());
        const QByteArray before = history.captureMachine();

        {
            const ImageLock lock(image);
            for (int group = 0; group < layout::GroupCount; ++group)
                image.outputBytes(lock, 4, ParameterImage::Copy::Working, group)[out::Delay] = quint8(30 + group);
            image.systemBytes(lock)[sys::CurrentPreset] = 0;
            image.systemBytes(lock)[sys::Roles] = 9;
        }
        QVERIFY(image.setGroupName(1, QStringLiteral("Loaded one")));
        QVERIFY(image.setGroupName(2, QStringLiteral("Loaded two")));
        history.recordWholeMachine(before);
        QVERIFY(!history.record());
        const QByteArray after = history.captureMachine();
        const QByteArray loadedTwo = groupOf(image, 2);

        // After the load: slot 2 stored, and the serial number read again.
        QVERIFY(image.setGroupName(2, QStringLiteral("Mine")));
        {
            const ImageLock lock(image);
            image.systemBytes(lock)[sys::SerialNumber] = 'Q';
        }
        const QByteArray mine = groupOf(image, 2);

        QVERIFY(history.undoIsWholeMachine());
        QVERIFY(history.undo());
        QCOMPARE(history.captureMachine().left(sys::DeviceInfo), before.left(sys::DeviceInfo));
        QCOMPARE(groupOf(image, 0), groupOf(before, 0));
        QCOMPARE(groupOf(image, 1), groupOf(before, 1));
        QCOMPARE(image.groupName(1), QStringLiteral("Kept one"));
        QCOMPARE(groupOf(image, 2), mine);
        QCOMPARE(char(history.captureMachine().at(sys::SerialNumber)), 'Q');

        QVERIFY(history.redoIsWholeMachine());
        QVERIFY(history.redo());
        QCOMPARE(groupOf(image, 1), groupOf(after, 1));
        QCOMPARE(groupOf(image, 2), mine);
        QVERIFY(groupOf(image, 2) != loadedTwo);

        QVERIFY(history.undo());
        QVERIFY(!history.undoIsWholeMachine());
        QVERIFY(history.undo());
        QCOMPARE(image.output(1).bandGain(2), 600);
    }

    void theOldestStepsGo()
    {
        ParameterImage image;
        image.initialise();
        TuningHistory history(image, 3);
        for (int g = 1; g <= 5; ++g) {
            image.output(0).setBandGain(0, 600 + g);
            QVERIFY(history.record());
        }
        QCOMPARE(history.undoCount(), 3);
        while (history.undo()) {
        }
        QCOMPARE(image.output(0).bandGain(0), 602);
    }
};

QTEST_GUILESS_MAIN(TestTuningHistory)
#include "test_tuninghistory.moc"
