// The tuning saved before a firmware upgrade: named after the processor and
// the time, never written over or through anything already in the folder,
// readable by its owner alone.
#include "PresetFixtures.h"

#include "ImageLayout.h"
#include "ParameterImage.h"
#include "PresetDocument.h"
#include "PresetReader.h"
#include "UpgradeBackup.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/stat.h>

using namespace vqd;
using namespace fixtures;

namespace {
// Every backup in these tests is taken at this time, and the expected names First and Second are
// built from it.
const QDateTime When(QDate(2026, 3, 4), QTime(5, 6, 7));
const QString Serial = QStringLiteral("VQD-R260-00001234");
const QString First = QStringLiteral("VQD-R260 VQD-R260-00001234 before upgrade 2026-03-04 050607.jsah");
// Second is the name used when First is already taken: the counter in brackets comes before the
// extension.
const QString Second = QStringLiteral("VQD-R260 VQD-R260-00001234 before upgrade 2026-03-04 050607 (2).jsah");

// Writes a serial into the image's system bytes while holding the lock. The field is zeroed first
// so a shorter serial leaves no old bytes, and anything longer than the field is cut off.
void setSerial(ParameterImage& image, const QByteArray& serial)
{
    const ImageLock lock(image);
    quint8* field = image.systemBytes(lock) + sys::SerialNumber;
    std::memset(field, 0, sys::SerialNumberLength);
    std::memcpy(field, serial.constData(), size_t(qMin(serial.size(), sys::SerialNumberLength)));
}

// lstat reports a link's own mode rather than its target's. The helper gives -1 when nothing is at
// the path.
int modeOf(const QString& path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Lists everything in the folder, including hidden and system entries, in name order, so any extra
// or missing entry shows in a comparison.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

// What a whole-machine file carries of the image: the file's system bytes and every group.
QByteArray tuningOf(const ParameterImage& image)
{
    const ImageLock lock(image);
    // The bytes are the first SystemFileBytes of the system area followed by each group's
    // GroupSize bytes in group order.
    QByteArray bytes(reinterpret_cast<const char*>(image.systemBytes(lock)), SystemFileBytes);
    for (int g = 0; g < layout::GroupCount; ++g)
        bytes.append(reinterpret_cast<const char*>(image.groupBytes(lock, g)), layout::GroupSize);
    return bytes;
}

// A failed read gives an empty array, which never equals a real tuning, so a bad file fails the
// comparison.
QByteArray tuningIn(const QString& path)
{
    ParameterImage image;
    image.initialise();
    return PresetDocument(image).read(path, false) ? tuningOf(image) : QByteArray();
}
} // namespace

class TestUpgradeBackup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void name_data();
    void name();
    void twoInTheSameSecond();
    void whatIsThereStays_data();
    void whatIsThereStays();
    void namedByTheUser_data();
    void namedByTheUser();

private:
    ParameterImage m_image;
    // init stores the umask it replaced here, and cleanup puts it back.
    mode_t m_umask = 0;
};

void TestUpgradeBackup::init()
{
    m_image.initialise();
    // Scribbling fills the image with non-default data, so a file restored from defaults would not
    // match.
    scribble(m_image, 3);
    setSerial(m_image, Serial.toLatin1());
    // The most open a user may have: the backup must still be private.
    m_umask = ::umask(0);
}

void TestUpgradeBackup::cleanup()
{
    ::umask(m_umask);
}

// Each row gives a serial, the counter of the free name and the expected file name. Counter 1
// means no bracketed suffix.
void TestUpgradeBackup::name_data()
{
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("name");
    QTest::addRow("first") << Serial.toLatin1() << 1 << First;
    QTest::addRow("taken once") << Serial.toLatin1() << 2 << Second;
    QTest::addRow("no serial") << QByteArray() << 1 << "VQD-R260 before upgrade 2026-03-04 050607.jsah";
    // The processor's text must not make the name a path.
    QTest::addRow("a serial with a path in it")
        << QByteArray("../../x/y") << 1 << "VQD-R260 .._.._x_y before upgrade 2026-03-04 050607.jsah";
    // A serial of unwritten 0xff bytes is named like having no serial, and counter 3 adds (3).
    QTest::addRow("an unwritten serial")
        << QByteArray(8, '\xff') << 3 << "VQD-R260 before upgrade 2026-03-04 050607 (3).jsah";
}

void TestUpgradeBackup::name()
{
    QFETCH(QByteArray, serial);
    QFETCH(int, counter);
    QFETCH(QString, name);
    // The pure naming function is checked first, then the same name through a real write.
    QCOMPARE(upgradeBackupName(QString::fromLatin1(serial), When, counter), name);

    // The name written is the one of the serial in the image.
    setSerial(m_image, serial);
    QTemporaryDir dir;
    // Files are planted under the names for counters 1 to counter-1, so the write has to step on
    // to counter. For example, counter 3 plants the plain and (2) names, and the backup lands on
    // (3).
    for (int i = 1; i < counter; ++i)
        QVERIFY(writeBytes(dir.filePath(upgradeBackupName(QString::fromLatin1(serial), When, i)), "taken"));
    UpgradeBackup backup(When, dir.path());
    PresetDocument document(m_image);
    QVERIFY2(backup.write(document), qPrintable(document.errorString()));
    // path() without an argument gives the path that was actually written.
    QCOMPARE(backup.path(), dir.filePath(name));
}

void TestUpgradeBackup::twoInTheSameSecond()
{
    QTemporaryDir dir;
    UpgradeBackup first(When, dir.path());
    UpgradeBackup second(When, dir.path());
    // Both objects are built for the same second, and before anything is written both predict
    // First.
    QCOMPARE(first.path(Serial), dir.filePath(First));
    QCOMPARE(second.path(Serial), dir.filePath(First));

    PresetDocument document(m_image);
    QVERIFY(first.write(document));
    const QByteArray firstTuning = tuningOf(m_image);
    // The image changes between the writes so each file can be checked to hold its own tuning.
    scribble(m_image, 4);
    // The second write finds First taken and moves on to Second, leaving the first file untouched.
    QVERIFY(second.write(document));

    QCOMPARE(first.path(), dir.filePath(First));
    QCOMPARE(second.path(), dir.filePath(Second));
    QCOMPARE(entries(dir.path()), (QStringList{Second, First}));
    QCOMPARE(tuningIn(first.path()), firstTuning);
    QCOMPARE(tuningIn(second.path()), tuningOf(m_image));
    // The mode is 0600 even though init set the umask to 0.
    QCOMPARE(modeOf(first.path()), 0600);
    QCOMPARE(modeOf(second.path()), 0600);
}

void TestUpgradeBackup::whatIsThereStays_data()
{
    QTest::addColumn<QString>("planted");
    // Each row plants one kind of entry at First's path before the backup is written.
    for (const char* planted : {"file", "link to a file", "dangling link", "folder"})
        QTest::newRow(planted) << planted;
}

void TestUpgradeBackup::whatIsThereStays()
{
    QFETCH(QString, planted);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Documents"));
    const QString victim = dir.filePath(QStringLiteral("victim"));
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString first = folder + QLatin1Char('/') + First;
    // The victim is a file outside the folder, which a planted link may point at.
    QVERIFY(QDir().mkpath(folder) && writeBytes(victim, "a file elsewhere"));
    if (planted == QLatin1String("file"))
        QVERIFY(writeBytes(first, "someone's file"));
    else if (planted == QLatin1String("link to a file"))
        QVERIFY(QFile::link(victim, first));
    else if (planted == QLatin1String("dangling link"))
        QVERIFY(QFile::link(missing, first));
    else
        QVERIFY(QDir().mkdir(first));
    // The planted entry's mode is recorded so it can be shown to be unchanged afterwards.
    const int plantedMode = modeOf(first);

    UpgradeBackup backup(When, folder);
    // An empty problem means the folder is usable.
    QCOMPARE(backup.problem(), QString());
    PresetDocument document(m_image);
    QVERIFY2(backup.write(document), qPrintable(document.errorString()));
    // Whatever occupies First, even a dangling link or a folder, is skipped, and the backup goes
    // to Second.
    QCOMPARE(backup.path(), folder + QLatin1Char('/') + Second);
    QCOMPARE(tuningIn(backup.path()), tuningOf(m_image));
    QCOMPARE(modeOf(backup.path()), 0600);

    // The planted entry keeps its mode, the victim keeps its bytes, and the dangling link's target
    // is not created.
    QCOMPARE(modeOf(first), plantedMode);
    if (planted == QLatin1String("file"))
        QCOMPARE(readBytes(first), QByteArray("someone's file"));
    QCOMPARE(readBytes(victim), QByteArray("a file elsewhere"));
    QVERIFY(!QFileInfo::exists(missing));
    QCOMPARE(entries(folder), (QStringList{Second, First}));
}

void TestUpgradeBackup::namedByTheUser_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("error");
    // Each row gives what occupies the chosen path beforehand and the expected error text. An
    // empty text means the write succeeds.
    QTest::addRow("nothing there") << "nothing"
                                   << "";
    QTest::addRow("a shared file") << "file"
                                   << "";
    QTest::addRow("a link to a file") << "link to a file"
                                      << "";
    // A folder is the only case the named backup refuses.
    QTest::addRow("a folder") << "folder"
                              << "cannot write: is a directory";
}

void TestUpgradeBackup::namedByTheUser()
{
    QFETCH(QString, before);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.jsah"));
    const QString victim = dir.filePath(QStringLiteral("victim"));
    QVERIFY(writeBytes(victim, "a file elsewhere"));
    if (before == QLatin1String("file"))
        QVERIFY(writeBytes(out, "an older backup") && ::chmod(QFile::encodeName(out).constData(), 0644) == 0);
    else if (before == QLatin1String("link to a file"))
        QVERIFY(QFile::link(victim, out));
    else if (before == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(out));

    // A named backup uses the path as given, and path(Serial) ignores the serial.
    UpgradeBackup backup = UpgradeBackup::named(out);
    QCOMPARE(backup.path(Serial), out);
    // problem() holds the error without its cannot write: prefix. For an empty error, mid of the
    // prefix length is empty too.
    QCOMPARE(backup.problem(), error.mid(int(qstrlen("cannot write: "))));
    PresetDocument document(m_image);
    QCOMPARE(backup.write(document), error.isEmpty());
    QCOMPARE(document.errorString(), error);
    // In every row the victim keeps its bytes. In the link row, out then holds the tuning, so the
    // link was not written through.
    QCOMPARE(readBytes(victim), QByteArray("a file elsewhere"));
    if (!error.isEmpty())
        return;
    QCOMPARE(backup.path(), out);
    QCOMPARE(tuningIn(out), tuningOf(m_image));
    QCOMPARE(modeOf(out), 0600);
}

QTEST_GUILESS_MAIN(TestUpgradeBackup)
#include "test_upgradebackup.moc"
