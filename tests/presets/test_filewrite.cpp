// How every save puts its file in place: never through a link at the named
// path, never over something it was told to leave alone, with the mode the
// file is meant to have, and nothing left beside it when it fails.
#include "PresetFixtures.h"
#include "Unprivileged.h"

#include "FileWrite.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace vqd;
using namespace fixtures;

namespace {
const QByteArray NewBytes = "the new file";
const QByteArray OldBytes = "the old file";
const QByteArray VictimBytes = "a file elsewhere";

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

// What is at `path` itself, a link not followed.
QString kindOf(const QString& path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link to ") + QFile::symLinkTarget(path);
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    return QStringLiteral("file");
}

int modeOf(const QString& path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The umask for one test, so that no test depends on the one it was started with.
class UmaskScope
{
public:
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_old); }

private:
    mode_t m_old;
};

// A folder "save" to write in and, beside it, a folder "elsewhere" holding a
// file a link may point at; `before` is what is at save/x.jsah first.
struct Scene
{
    QTemporaryDir dir;
    QString save = dir.filePath(QStringLiteral("save"));
    QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QString target = save + QStringLiteral("/x.jsah");
    QString victim = elsewhere + QStringLiteral("/victim");
    QString missing = elsewhere + QStringLiteral("/missing");

    bool make(const QString& before, int victimMode = 0644)
    {
        if (!QDir().mkpath(save) || !QDir().mkpath(elsewhere) || !writeBytes(victim, VictimBytes) ||
            ::chmod(QFile::encodeName(victim).constData(), mode_t(victimMode)) != 0)
            return false;
        const QByteArray path = QFile::encodeName(target);
        if (before == QLatin1String("nothing"))
            return true;
        if (before.startsWith(QLatin1String("file")))
            return writeBytes(target, OldBytes) &&
                   ::chmod(path.constData(), mode_t(before.mid(5).toInt(nullptr, 8))) == 0;
        if (before == QLatin1String("link to a file"))
            return QFile::link(victim, target);
        if (before == QLatin1String("dangling link"))
            return QFile::link(missing, target);
        if (before == QLatin1String("link to a folder"))
            return QFile::link(elsewhere, target);
        if (before == QLatin1String("folder"))
            return QDir().mkdir(target);
        if (before == QLatin1String("fifo"))
            return ::mkfifo(path.constData(), 0644) == 0;
        return false;
    }
};
} // namespace

class TestFileWrite : public QObject
{
    Q_OBJECT
private slots:
    void putInPlace_data();
    void putInPlace();
    void modes_data();
    void modes();
    void asAUser_data();
    void asAUser();
};

void TestFileWrite::putInPlace_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("error");
    const QString exists = QStringLiteral("file exists");
    QTest::addRow("nothing there") << "nothing" << true << "";
    QTest::addRow("a file") << "file 0644" << true << "";
    // The user named the link: it becomes the file, whatever it pointed at.
    QTest::addRow("a link to a file") << "link to a file" << true << "";
    QTest::addRow("a dangling link") << "dangling link" << true << "";
    QTest::addRow("a link to a folder") << "link to a folder" << true << "is a directory";
    QTest::addRow("a folder") << "folder" << true << "is a directory";
    QTest::addRow("a FIFO") << "fifo" << true << "not a regular file";
    // A name the tool made up: whatever is there stays, and the caller takes another.
    QTest::addRow("never replacing: nothing there") << "nothing" << false << "";
    for (const char* before :
         {"file 0644", "link to a file", "dangling link", "link to a folder", "folder", "fifo"})
        QTest::addRow("never replacing: %s", before) << before << false << exists;
}

void TestFileWrite::putInPlace()
{
    QFETCH(QString, before);
    QFETCH(bool, replace);
    QFETCH(QString, error);
    Scene scene;
    QVERIFY(scene.make(before));
    const QString kindBefore = kindOf(scene.target);

    FileWriteOptions options;
    options.replace = replace;
    const FileWriteResult result = writeFileBeside(scene.target, NewBytes, options);
    QCOMPARE(result.error, error);
    QCOMPARE(result.nameTaken(), error == QLatin1String("file exists"));
    if (error.isEmpty()) {
        QCOMPARE(kindOf(scene.target), QStringLiteral("file"));
        QCOMPARE(readBytes(scene.target), NewBytes);
    } else {
        QCOMPARE(kindOf(scene.target), kindBefore);
        if (before.startsWith(QLatin1String("file")))
            QCOMPARE(readBytes(scene.target), OldBytes);
    }
    // Nothing written through a link, nothing made at its target, nothing left beside.
    QCOMPARE(readBytes(scene.victim), VictimBytes);
    QCOMPARE(entries(scene.elsewhere), QStringList{QStringLiteral("victim")});
    QCOMPARE(entries(scene.save), QStringList{QStringLiteral("x.jsah")});
}

void TestFileWrite::modes_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("privateFile");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<int>("mode");
    QTest::addRow("new, umask 022") << 022 << "nothing" << false << true << 0644;
    QTest::addRow("new, umask 0") << 0 << "nothing" << false << true << 0666;
    QTest::addRow("replacing a file keeps its mode") << 0 << "file 0640" << false << true << 0640;
    // A new file, not its target: the target's mode is not the file's.
    QTest::addRow("replacing a link") << 022 << "link to a file" << false << true << 0644;
    for (const int mask : {022, 0}) {
        QTest::addRow("private, new, umask %03o", mask) << mask << "nothing" << true << true << 0600;
        QTest::addRow("private, never replacing, umask %03o", mask)
            << mask << "nothing" << true << false << 0600;
        QTest::addRow("private, replacing a shared file, umask %03o", mask)
            << mask << "file 0644" << true << true << 0600;
        QTest::addRow("private, replacing a link, umask %03o", mask)
            << mask << "link to a file" << true << true << 0600;
    }
}

void TestFileWrite::modes()
{
    QFETCH(int, umask);
    QFETCH(QString, before);
    QFETCH(bool, privateFile);
    QFETCH(bool, replace);
    QFETCH(int, mode);
    Scene scene;
    QVERIFY(scene.make(before, 0755));
    const UmaskScope mask{mode_t(umask)};
    FileWriteOptions options;
    options.privateFile = privateFile;
    options.replace = replace;
    QCOMPARE(writeFileBeside(scene.target, NewBytes, options).error, QString());
    QCOMPARE(QString::number(modeOf(scene.target), 8), QString::number(mode, 8));
    QCOMPARE(modeOf(scene.victim), 0755);
}

void TestFileWrite::asAUser_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<QString>("error"); // of writeProblem() and of the write alike
    // The file may be written, but nothing can be made beside it.
    QTest::addRow("a file in a read-only folder") << "file 0644" << true << "permission denied";
    QTest::addRow("a read-only file") << "file 0444" << false << "permission denied";
    // Judged as the link the user named, not as the file it points at, which
    // is another user's.
    QTest::addRow("a link to another user's file") << "link to a file" << false << "";
}

void TestFileWrite::asAUser()
{
    QFETCH(QString, before);
    QFETCH(bool, readOnlyFolder);
    QFETCH(QString, error);
    Scene scene;
    QVERIFY(scene.make(before));
    QVERIFY(::chmod(QFile::encodeName(scene.dir.path()).constData(), 0755) == 0);
    QVERIFY(giveToChild(scene.save));
    if (before.startsWith(QLatin1String("file")))
        QVERIFY(::lchown(QFile::encodeName(scene.target).constData(), NobodyId, NobodyId) == 0 ||
                ::geteuid() != 0);
    QVERIFY(::chmod(QFile::encodeName(scene.save).constData(), readOnlyFolder ? 0555 : 0755) == 0);
    const QStringList entriesBefore = entries(scene.save);

    const std::optional<QString> answers = asUnprivileged([&] {
        const QString problem = writeProblem(scene.target);
        // The check leaves nothing behind.
        if (entries(scene.save) != entriesBefore)
            return QStringLiteral("the check left %1").arg(entries(scene.save).join(QLatin1Char(',')));
        return problem + QLatin1Char('|') + writeFileBeside(scene.target, NewBytes).error;
    });
    // Writable again, so that the folder can be removed when the test runs as a user.
    ::chmod(QFile::encodeName(scene.save).constData(), 0755);
    QVERIFY(answers);
    QCOMPARE(*answers, error + QLatin1Char('|') + error);
    QCOMPARE(readBytes(scene.target), error.isEmpty() ? NewBytes : OldBytes);
    QCOMPARE(readBytes(scene.victim), VictimBytes);
    QCOMPARE(entries(scene.save), QStringList{QStringLiteral("x.jsah")});
}

QTEST_GUILESS_MAIN(TestFileWrite)
#include "test_filewrite.moc"
