/*
 * Qt Test cases cover the guarded file readers: readPresetFile caps a file at PresetFileMaxBytes,
 * and readRegularFile refuses anything that is not a regular file. They also read built-in factory
 * presets from Qt resource paths and report permission errors seen by an unprivileged reader.
 * fileMenuRefuses checks that PresetFileActions turns each refusal into the generic unreadable
 * notice, keeps the reader's reason in its document's errorString, leaves the image untouched and
 * queues no transfer. GuardedFifo keeps the FIFO case from hanging.
 */
#include "PresetFixtures.h"
#include "Unprivileged.h"

#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PresetDocument.h"
#include "PresetFileActions.h"
#include "PresetFileRead.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

// This is called before the ":/Theme" resource paths are read.
void vqdInitFactoryPresetResources();

using namespace vqd;
using namespace fixtures;

namespace {
// A FIFO with a writer waiting to be met. Opened for reading by mistake, the
// FIFO would block for ever; the writer meets such a reader, so a fault fails
// the test (the reader then sees an empty file) instead of hanging it.
class GuardedFifo
{
public:
    explicit GuardedFifo(const QString& path) : m_path(QFile::encodeName(path))
    {
        // With mode 0644, if mkfifo fails no writer is started, made() returns false and the test
        // fails at its QVERIFY.
        m_made = ::mkfifo(m_path.constData(), 0644) == 0;
        if (m_made)
            m_writer = std::thread([this] {
                // This open blocks until some reader opens the FIFO.
                const int fd = ::open(m_path.constData(), O_WRONLY);
                if (fd >= 0)
                    ::close(fd);
            });
    }
    ~GuardedFifo()
    {
        if (!m_made)
            return;
        // Meets the writer if nobody else did.
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        // The join must come after the non-blocking open. Joining first would wait for ever on a
        // writer still blocked in open.
        m_writer.join();
        if (fd >= 0)
            ::close(fd);
    }
    bool made() const { return m_made; }

private:
    QByteArray m_path;
    bool m_made = false;
    std::thread m_writer;
};
} // namespace

class TestPresetFileRead : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void sizeLimit_data();
    void sizeLimit();
    void deviceIsNotRead();
    void builtInFactoryPreset();
    void unreadableForItsReader();
    void widestWholeMachineFileIsFarBelowTheLimit();
    void fileMenuRefuses_data();
    void fileMenuRefuses();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    ParameterImage m_source;
};

void TestPresetFileRead::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("settings"));
    m_source.initialise();
    scribble(m_source, 5);
}

void TestPresetFileRead::sizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("error");
    const QString tooLarge =
        QString("larger than %1 bytes, no preset file is that large").arg(PresetFileMaxBytes);
    // The limit is inclusive: a file of exactly PresetFileMaxBytes is read, and one byte more is
    // refused with a message quoting the limit.
    QTest::addRow("one byte") << qint64(1) << "";
    QTest::addRow("at the limit") << PresetFileMaxBytes << "";
    QTest::addRow("one byte beyond") << PresetFileMaxBytes + 1 << tooLarge;
    QTest::addRow("100 MB") << qint64(100) * 1024 * 1024 << tooLarge;
}

void TestPresetFileRead::sizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(QString, error);
    // Sparse: a size without the disk space.
    QFile file(path("sized.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write("x", 1) == 1);
    // resize extends the one-byte file to the row's size without writing the rest.
    QVERIFY(file.resize(size));
    file.close();
    const FileRead read = readPresetFile(file.fileName());
    QCOMPARE(read.error, error);
    // A refused read returns no bytes, and an accepted one returns the whole file.
    QCOMPARE(read.bytes.size(), error.isEmpty() ? int(size) : 0);
}

void TestPresetFileRead::deviceIsNotRead()
{
    // Read as a file, it would never end.
    const FileRead read = readRegularFile("/dev/zero", PresetFileMaxBytes, "preset file");
    QCOMPARE(read.error, QString("not a regular file"));
}

void TestPresetFileRead::builtInFactoryPreset()
{
    vqdInitFactoryPresetResources();
    // A resource path is read like a disk file. Its bytes must equal the copy in the source tree.
    const FileRead read = readPresetFile(":/Theme/Default/Two_way.jsah");
    QCOMPARE(read.error, QString());
    QCOMPARE(read.bytes, readBytes(VQD_SOURCE_DIR "/resources/Theme/Default/Two_way.jsah"));
    // A missing resource is reported as "no such file".
    QCOMPARE(readPresetFile(":/Theme/Default/none.jsah").error, QString("no such file"));
}

void TestPresetFileRead::unreadableForItsReader()
{
    QVERIFY(writeBytes(path("private.jssh"), "bytes"));
    // The file keeps no permission bits at all.
    QVERIFY(QFile::setPermissions(path("private.jssh"), QFileDevice::Permissions()));
    // The folder is opened to others, so the refusal comes from the file's own permissions and not
    // from the path.
    QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) == 0);
    const std::optional<QString> error =
        asUnprivileged([this] { return readPresetFile(path("private.jssh")).error; });
    QVERIFY(error);
    QCOMPARE(*error, QString("permission denied"));
}

void TestPresetFileRead::widestWholeMachineFileIsFarBelowTheLimit()
{
    // Every byte a file carries at its widest, "255,".
    ParameterImage widest;
    widest.initialise();
    {
        const ImageLock lock(widest);
        // Every system and group byte is set to 0xFF, the value that takes the most characters
        // when written.
        std::memset(widest.systemBytes(lock), 0xFF, layout::SystemSize);
        for (int g = 0; g < layout::GroupCount; ++g)
            std::memset(widest.groupBytes(lock, g), 0xFF, layout::GroupSize);
    }
    PresetDocument document(widest);
    QVERIFY(document.write(path("widest.jsah"), false));
    const qint64 size = QFileInfo(path("widest.jsah")).size();
    // Even the widest file, times four, stays under the limit. On failure the message prints the
    // actual size.
    QVERIFY2(size * 4 < PresetFileMaxBytes, qPrintable(QString::number(size)));
    ParameterImage back;
    back.initialise();
    QVERIFY(PresetDocument(back).read(path("widest.jsah"), false));
}

void TestPresetFileRead::fileMenuRefuses_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    // Each menu meets each of the three faults, giving six rows.
    for (const bool single : {true, false}) {
        const char* menu = single ? "open preset" : "open whole machine";
        QTest::addRow("%s: FIFO", menu) << single << "fifo"
                                        << "not a regular file";
        QTest::addRow("%s: 100 MB", menu)
            << single << "large"
            << QString("larger than %1 bytes, no preset file is that large").arg(PresetFileMaxBytes);
        QTest::addRow("%s: folder", menu) << single << "folder"
                                          << "is a directory";
    }
}

void TestPresetFileRead::fileMenuRefuses()
{
    QFETCH(bool, single);
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QTemporaryDir dir;
    // The extension matches the menu, so only the named fault is left to refuse the file.
    const QString file = dir.filePath(single ? "bad.jssh" : "bad.jsah");
    std::unique_ptr<GuardedFifo> fifo;
    if (kind == "fifo") {
        fifo = std::make_unique<GuardedFifo>(file);
        QVERIFY(fifo->made());
    } else if (kind == "large") {
        // Starts as a good file, so only the size is wrong.
        QVERIFY(PresetDocument(m_source).write(file, single));
        QFile grown(file);
        QVERIFY(grown.resize(qint64(100) * 1024 * 1024));
    } else {
        // A directory is created under the preset's name.
        QVERIFY(QDir().mkdir(file));
    }

    ParameterImage image;
    image.initialise();
    const QByteArray before = snapshot(image);
    PendingOperations pending;
    FakeHost host;
    RecordingSink sink;
    PresetFileActions actions(image, pending, host, &sink, nullptr);
    QVERIFY(!(single ? actions.openSinglePreset(file) : actions.openAllPreset(file)));
    // The reader's reason is kept in errorString, while the sink shows only the generic notice.
    QCOMPARE(actions.document().errorString(), error);
    QCOMPARE(sink.texts(), QStringList{translatedText(PresetMessage::FileUnreadable)});
    QCOMPARE(snapshot(image), before);
    QVERIFY(!pending.singlePresetDownload && !pending.wholeMachineDownload && !pending.presetTransferHold);
}

QTEST_GUILESS_MAIN(TestPresetFileRead)
#include "test_presetfileread.moc"
