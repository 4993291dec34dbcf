// The simulators' folder decides who receives a tuning (and its lock
// password) and what a simulator locks: it is used only while it is a folder
// of our own that nobody else can write to, and the lock file in it is never
// followed through a link.
#include "../presets/Unprivileged.h"
#include "SimDirectory.h"
#include "SimProcessor.h"
#include "SimServer.h"
#include "SimTransport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>

using namespace vqd;

namespace {
// A vqd-sim run in a forked child, as this user or as nobody.
class Simulator
{
public:
    enum class Started
    {
        Serving,
        Refused,     // it said why and ended
        CannotStart, // it could not be run at all
    };

    ~Simulator() { stop(); }

    // Runs vqd-sim --name `name` with XDG_RUNTIME_DIR=`runtimeDir`, and waits
    // for its first line: what it serves, or why it does not.
    Started start(const QString& runtimeDir, const QString& name, bool asNobody)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        // Everything the child needs is made before the fork: after it, only exec.
        QList<QByteArray> texts{QByteArray(VQD_SIM_BINARY), "--name", name.toLocal8Bit()};
        const int arguments = texts.size();
        for (const QString& variable : env.toStringList())
            texts.append(variable.toLocal8Bit());
        std::vector<char*> argv, envp;
        for (int i = 0; i < texts.size(); ++i)
            (i < arguments ? argv : envp).push_back(texts[i].data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);

        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return Started::CannotStart;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::dup2(fds[1], STDERR_FILENO);
            if (asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(fixtures::NobodyId) != 0 ||
                             ::setuid(fixtures::NobodyId) != 0))
                ::_exit(126);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        if (m_pid < 0) {
            ::close(fds[0]);
            return Started::CannotStart;
        }
        // Until the line is complete or the child has ended; the limit is only for a hung child.
        pollfd ready = {fds[0], POLLIN, 0};
        char buffer[512];
        while (!m_line.contains('\n') && ::poll(&ready, 1, 30000) == 1) {
            const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            m_line.append(buffer, int(n));
        }
        ::close(fds[0]);
        if (m_line.startsWith("vqd-sim: serving "))
            return Started::Serving;
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 1 ? Started::Refused : Started::CannotStart;
    }

    QString line() const { return QString::fromLocal8Bit(m_line).trimmed(); }

    void stop()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    QByteArray m_line;
};
} // namespace

class TestSimFolder : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void folderTrust_data();
    void folderTrust();
    void lockFileLinkIsNotFollowed_data();
    void lockFileLinkIsNotFollowed();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

void TestSimFolder::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->filePath(QStringLiteral("vqd-sim"));
}

void TestSimFolder::cleanup()
{
    m_dir.reset();
}

// A simulator serves in the folder; then the folder turns out to be another
// user's, a link, or open to others. Neither the transport nor a second
// simulator uses it then, and the simulator says why.
void TestSimFolder::folderTrust_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("reason"); // empty: the folder is used

    QTest::addRow("ours, 0700") << QString() << QString();
    QTest::addRow("made by another user, whose simulator serves in it")
        << QStringLiteral("other user") << QStringLiteral("belongs to another user (uid 65534)");
    QTest::addRow("a symbolic link to our folder")
        << QStringLiteral("link") << QStringLiteral("it is a symbolic link");
    QTest::addRow("group-writable") << QStringLiteral("0770")
                                    << QStringLiteral("other users can write to it (mode 0770)");
    QTest::addRow("world-writable, sticky as /tmp")
        << QStringLiteral("1777") << QStringLiteral("other users can write to it (mode 1777)");
}

void TestSimFolder::folderTrust()
{
    QFETCH(QString, spoil);
    QFETCH(QString, reason);
    const bool otherUser = spoil == QLatin1String("other user");
    if (otherUser && ::geteuid() != 0)
        QSKIP("acting as another user needs root");
    // The other user makes the folder: theirs to make in, as /tmp is.
    if (otherUser)
        QVERIFY(fixtures::giveToChild(m_dir->path()));

    Simulator serving;
    const Simulator::Started started = serving.start(m_dir->path(), QStringLiteral("a"), otherUser);
    // Nobody must reach the program and the temporary folder; where they cannot, the row cannot run.
    if (otherUser && started != Simulator::Started::Serving)
        QSKIP(qPrintable(QStringLiteral("vqd-sim does not run as nobody here: ") + serving.line()));
    QVERIFY2(started == Simulator::Started::Serving, qPrintable(serving.line()));
    const QByteArray folder = QFile::encodeName(m_folder);
    if (spoil == QLatin1String("link")) {
        const QByteArray real = folder + ".real";
        QCOMPARE(::rename(folder.constData(), real.constData()), 0);
        QCOMPARE(::symlink(real.constData(), folder.constData()), 0);
    } else if (!spoil.isEmpty() && !otherUser) {
        QCOMPARE(::chmod(folder.constData(), mode_t(spoil.toUInt(nullptr, 8))), 0);
    }
    struct stat before;
    QCOMPARE(::lstat(folder.constData(), &before), 0);

    const SimDirectory directory(m_folder);
    QString refused;
    QCOMPARE(directory.ensureExists(&refused), reason.isEmpty());
    QVERIFY2(refused.contains(reason), qPrintable(refused));
    QCOMPARE(directory.refusal(), refused);
    SimTransport transport(m_folder);
    QCOMPARE(transport.enumerate(), reason.isEmpty() ? QStringList{QStringLiteral("sim:a")} : QStringList());

    Simulator second;
    QCOMPARE(second.start(m_dir->path(), QStringLiteral("b"), false),
             reason.isEmpty() ? Simulator::Started::Serving : Simulator::Started::Refused);
    QVERIFY2(second.line().contains(reason), qPrintable(second.line()));
    if (reason.isEmpty())
        QCOMPARE(transport.enumerate(), (QStringList{QStringLiteral("sim:a"), QStringLiteral("sim:b")}));

    // A refused folder is left as it was found.
    struct stat after;
    QCOMPARE(::lstat(folder.constData(), &after), 0);
    if (!reason.isEmpty())
        QCOMPARE(after.st_mode, before.st_mode);
}

// A lock file planted as a link, whatever it points at, is not opened: the
// simulator would otherwise create or lock that file in its user's name.
void TestSimFolder::lockFileLinkIsNotFollowed_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::addRow("to a file that does not exist") << false;
    QTest::addRow("to a file that exists") << true;
}

void TestSimFolder::lockFileLinkIsNotFollowed()
{
    QFETCH(bool, targetExists);
    QVERIFY(SimDirectory(m_folder).ensureExists());
    const QString target = m_dir->filePath(QStringLiteral("target"));
    if (targetExists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
    }
    const QString lockFile = SimDirectory(m_folder).lockFile(QStringLiteral("x"));
    QVERIFY(QFile::link(target, lockFile));

    SimProcessor processor(QStringLiteral("x"));
    SimServer server(processor, QStringLiteral("x"), m_folder);
    QString error;
    QVERIFY(!server.start(&error));
    QVERIFY2(error.contains(QLatin1String("it is a symbolic link")), qPrintable(error));
    QCOMPARE(QFileInfo(lockFile).isSymLink(), true);
    QCOMPARE(QFile::exists(target), targetExists);
    if (targetExists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("kept"));
        QVERIFY(::flock(file.handle(), LOCK_EX | LOCK_NB) == 0);
    }
}

QTEST_GUILESS_MAIN(TestSimFolder)
#include "test_simfolder.moc"
