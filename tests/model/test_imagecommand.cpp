/*
 * Runs vqd-tool's image subcommand as a child process and checks what it prints. The run helper
 * always puts "image" before the given arguments and returns the exit code together with both
 * output streams. printsFactoryImage decodes the two hex lines into a 96-byte system record and a
 * 3960-byte group and checks bytes at fixed offsets. rejectsOtherArguments expects exit code 2, no
 * standard output and a usage line for each bad argument list.
 */
#include <QProcess>
#include <QTest>

// Runs the real vqd-tool binary, whose path the build passes in.
class TestImageCommand : public QObject
{
    Q_OBJECT
private slots:
    void printsFactoryImage();
    void rejectsOtherArguments_data();
    void rejectsOtherArguments();
};

namespace {
struct Run
{
    // Stays -1, with both streams empty, when the process does not finish within 30 s or ends by
    // crashing, so any exit-code comparison then fails.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(VQD_TOOL), QStringList{QStringLiteral("image")} + args);
    Run result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
} // namespace

void TestImageCommand::printsFactoryImage()
{
    const Run result = run({QStringLiteral("--hex")});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.err.isEmpty());
    QVERIFY(result.out.endsWith('\n'));
    // Trimming drops the final newline, so the split yields exactly the two record lines.
    const QList<QByteArray> lines = result.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);

    QVERIFY(lines[0].startsWith("system: "));
    const QByteArray system = QByteArray::fromHex(lines[0].mid(8));
    // An 8-character prefix plus two hex digits per byte makes a 96-byte record.
    QCOMPARE(lines[0].size(), 8 + 2 * 96);
    // Sources, master gain 27, noise gate 55, the default roles, boot source 1.
    QCOMPARE(system.left(28).toHex(), QByteArray("01ff3c3c00000002"
                                                 "1b00003700640100"
                                                 "0107020803090d10"
                                                 "0e111617"));
    QCOMPARE(int(system[41]), 1);

    QVERIFY(lines[1].startsWith("group0: "));
    QCOMPARE(lines[1].size(), 8 + 2 * 3960);
    const QByteArray group = QByteArray::fromHex(lines[1].mid(8));
    QCOMPARE(group.mid(32, 8).toHex(), QByteArray("e803580200000000"));  // a header record
    QCOMPARE(group.mid(296, 8).toHex(), QByteArray("1f00580234000000")); // music band 0: 31 Hz
    // Output 0, band 0 (20 Hz, 0 dB, code 133) and its crossover: 5000 Hz, type 0, slope 1; 20000 Hz off.
    QCOMPARE(group.mid(408, 8).toHex(), QByteArray("1400580285000000"));
    // Output blocks start at 408 and are 296 bytes apart. This checks offset 256 of output 0; the
    // next check reads offset 248 of output 11, which is byte 3912.
    QCOMPARE(group.mid(408 + 256, 8).toHex(), QByteArray("88130001204e0000"));
    // Output 11 (right subwoofer): channel gain 360.
    QCOMPARE(group.mid(408 + 296 * 11 + 248, 4).toHex(), QByteArray("01006801"));
}

void TestImageCommand::rejectsOtherArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("none") << QStringList{};
    QTest::newRow("unknown option") << QStringList{"--bin"};
    QTest::newRow("extra argument") << QStringList{"--hex", "x"};
}

void TestImageCommand::rejectsOtherArguments()
{
    QFETCH(QStringList, args);
    const Run result = run(args);
    // Each bad argument list ends with exit code 2 rather than 0 or a crash.
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.isEmpty());
    QVERIFY(result.err.contains("usage: vqd-tool image --hex"));
}

QTEST_GUILESS_MAIN(TestImageCommand)
#include "test_imagecommand.moc"
