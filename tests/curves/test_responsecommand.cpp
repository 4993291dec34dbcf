/*
 * Runs the tool's "response" command as a child process and checks what it prints. For a valid
 * channel that is one line per grid frequency, "frequency,level", and each level must match the
 * summed high-pass and low-pass levels that the reference crossover code gives for that channel's
 * factory settings. Bad arguments must give exit code 2, nothing on standard output and a usage
 * line on standard error. run() starts the process, waits for it to finish and collects the exit
 * code and both streams for each data row.
 */
#include "ResponseReference.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// Runs the real vqd-tool binary, whose path the build passes in.
class TestResponseCommand : public QObject
{
    Q_OBJECT
private slots:
    void printsTotalResponse_data();
    void printsTotalResponse();
    void rejectsBadArguments_data();
    void rejectsBadArguments();

private:
    // exitCode stays -1 when the process does not finish within 30 s or does not exit normally, so
    // a test expecting 0 or 2 then fails.
    struct Run
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    static Run run(const QStringList& args);
};

TestResponseCommand::Run TestResponseCommand::run(const QStringList& args)
{
    QProcess process;
    // VQD_TOOL is a string macro that holds the binary's path; "response" always goes before the
    // row's own arguments.
    process.start(QStringLiteral(VQD_TOOL), QStringList{QStringLiteral("response")} + args);
    Run result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

void TestResponseCommand::printsTotalResponse_data()
{
    QTest::addColumn<QStringList>("args");
    // Each crossover column is "frequency:sections". The text after the colon goes as it stands to
    // the reference code, and an empty string means that filter is off and adds nothing.
    QTest::addColumn<QString>(
        "highPass"); // frequency and sections of the channel's crossover in the factory image
    QTest::addColumn<QString>("lowPass");

    // Output 0 is the front left tweeter: high-pass 5000 Hz, Linkwitz-Riley 12 dB/oct, low-pass off.
    QTest::newRow("default channel") << QStringList{} << "5000:1"
                                     << "";
    QTest::newRow("channel 0") << QStringList{"--channel", "0"} << "5000:1"
                               << "";
    // Output 10 is the left subwoofer: 21 Hz to 50 Hz, both Linkwitz-Riley 48 dB/oct.
    QTest::newRow("channel 10") << QStringList{"--channel", "10"}
                                << "21:0.92592592593; 0.373134315; 0.92592592593; 0.373134315"
                                << "50:0.92592592593; 0.373134315; 0.92592592593; 0.373134315";
}

void TestResponseCommand::printsTotalResponse()
{
    QFETCH(QStringList, args);
    QFETCH(QString, highPass);
    QFETCH(QString, lowPass);

    const Run result = run(args);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.err.isEmpty());
    QVERIFY(result.out.endsWith('\n'));
    const QList<QByteArray> lines = result.out.trimmed().split('\n');
    // 241 grid points: index 0 is 19.7 Hz, index 136 is 1000 Hz and index 240 is 20000 Hz.
    QCOMPARE(lines.size(), 241);
    QCOMPARE(lines[0].split(',')[0], QByteArray("19.7"));
    QCOMPARE(lines[136].split(',')[0], QByteArray("1000"));
    QCOMPARE(lines[240].split(',')[0], QByteArray("20000"));

    // The level is printed with exactly four decimals, or as nan.
    const QRegularExpression format(QStringLiteral("^[0-9.]+,(-?[0-9]+\\.[0-9]{4}|nan)$"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromLatin1(lines[i]);
        QVERIFY2(format.match(line).hasMatch(), qPrintable(line));
        const double hz = line.section(',', 0, 0).toDouble();
        double expected = 0.0;
        // The expected level is the sum, in dB, of the two crossover filters; the first argument
        // tells the reference code whether it is computing the high-pass.
        for (const QString& filter : {highPass, lowPass}) {
            if (!filter.isEmpty())
                expected +=
                    reference::crossoverDb(filter == highPass, hz, filter.section(':', 0, 0).toDouble(),
                                           filter.section(':', 1), 1.0);
        }
        // The tolerance is half a unit of the fourth printed decimal, the most that rounding to
        // four decimals can move the value, plus 1e-9 for floating-point error.
        QVERIFY2(qAbs(line.section(',', 1).toDouble() - expected) <= 0.00005 + 1e-9,
                 qPrintable(line + " expected " + QString::number(expected, 'f', 6)));
    }
}

// Valid channels run 0 to 11, --channel needs a value and must come before the file, and at most
// one file is taken.
void TestResponseCommand::rejectsBadArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("channel 12") << QStringList{"--channel", "12"};
    QTest::newRow("channel -1") << QStringList{"--channel", "-1"};
    QTest::newRow("not a number") << QStringList{"--channel", "one"};
    QTest::newRow("no value") << QStringList{"--channel"};
    QTest::newRow("unknown option") << QStringList{"--chan", "1"};
    QTest::newRow("two files") << QStringList{"--channel", "1", "a.jssh", "b.jssh"};
    QTest::newRow("channel after the file") << QStringList{"a.jssh", "--channel", "1"};
}

void TestResponseCommand::rejectsBadArguments()
{
    QFETCH(QStringList, args);
    const Run result = run(args);
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.isEmpty());
    QVERIFY(result.err.contains("usage: vqd-tool response"));
}

QTEST_GUILESS_MAIN(TestResponseCommand)
#include "test_responsecommand.moc"
