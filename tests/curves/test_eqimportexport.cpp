/*
 * Runs the built vqd-tool binary as a child process to check its eq import and export commands,
 * both against preset files written into a temporary directory and against one vqd-sim process
 * started for the whole test case. Each test builds its fixtures with makePreset and makeList,
 * runs tool, and checks three things: the exit code (0 on success, 1 for a refused list, 2 for a
 * usage error), the printed report, and either the preset read back through PresetDocument or the
 * request frames the simulator added to its log. The processor tests note the log's size before a
 * run so that only the frames appended after it are counted. Because the simulator stays up
 * between tests, its state carries from one test to the next.
 */
#include "BandCodes.h"
#include "FilterList.h"
#include "ParameterImage.h"
#include "PresetDocument.h"
#include "SimProcess.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vqd;
using namespace vqd::roomeq;

namespace {
// Three lines that map cleanly: two peaking filters, a plain high-pass and a preamp;
// importIntoPresetFile expects 105 Hz at 6.4 dB to land in band 0 as gain code 664 and the preamp
// as channel gain 539.
const char* const AutoEq = "Preamp: -6.1 dB\n"
                           "Filter 1: ON PK Fc 105 Hz Gain 6.4 dB Q 0.70\n"
                           "Filter 2: ON PK Fc 3150 Hz Gain -4.2 dB Q 2.31\n"
                           "Filter 3: ON HP Fc 63 Hz\n";

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if the file opened and every byte was written; truncating means a reused fixture name
// such as autoeq.txt never keeps bytes from an earlier, longer fixture.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Request frames the simulated processor logged: (kind, class, id).
int writesTo(const QByteArray& log, int channel)
{
    int count = 0;
    // The log holds one hex-encoded frame per line; the empty piece after the final newline
    // decodes to nothing and fails the size check below.
    for (const QByteArray& line : log.split('\n')) {
        const QByteArray f = QByteArray::fromHex(line);
        // A frame counts when byte 4 is 0xA1, byte 7 is 4 and byte 8 equals the channel; the size
        // test comes first so the indexing never runs past a short frame.
        if (f.size() >= 16 && quint8(f[4]) == 0xA1 && quint8(f[7]) == 4 && quint8(f[8]) == channel)
            ++count;
    }
    return count;
}
} // namespace

// vqd-tool eq export and import, the real binary, on preset files and on a running vqd-sim.
class TestEqImportExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void importIntoPresetFile();
    void listEncodings_data();
    void listEncodings();
    void refusedImportLeavesPresetFile_data();
    void refusedImportLeavesPresetFile();
    void exportFormats_data();
    void exportFormats();
    void usage_data();
    void usage();
    void importOntoProcessorAndBack();
    void refusedImportSendsNothing();

private:
    // Result of one run: the exit code, or -1 if the process did not exit normally, plus its
    // standard output and error decoded as UTF-8.
    struct Run
    {
        int code;
        QString out;
        QString err;
    };
    Run tool(const QStringList& args);
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString makePreset(const QString& name);
    QString makeList(const QString& name, const QByteArray& text);

    // Holds every fixture, the simulator's log and runtime files, and the tool's config directory;
    // QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir m_dir;
    // Started in initTestCase and stopped in cleanupTestCase; the processor tests share this one
    // process.
    std::unique_ptr<QProcess> m_sim;
};

// Writes a fresh preset with output 2 as a full-range speaker whose crossover sits at 20 Hz and 20
// kHz, so an import there has no crossover of its own to clash with; a failed write aborts the
// whole run with qFatal.
QString TestEqImportExport::makePreset(const QString& name)
{
    ParameterImage image;
    image.initialise();
    image.system().setRole(2, 6); // a full-range speaker: no crossover of its own
    image.output(2).setHighPassFrequency(20);
    image.output(2).setLowPassFrequency(20000);
    const QString file = path(name);
    if (!PresetDocument(image).write(file, true))
        qFatal("cannot write the preset fixture");
    return file;
}

QString TestEqImportExport::makeList(const QString& name, const QByteArray& text)
{
    const QString file = path(name);
    if (!writeAll(file, text))
        qFatal("cannot write the list fixture");
    return file;
}

// Each call starts a new process, so an import onto the processor and the export that follows it
// use separate connections.
TestEqImportExport::Run TestEqImportExport::tool(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Sends the tool to the simulator, and gives it the same runtime directory the simulator was
    // started in.
    env.insert("VQD_TRANSPORT", "sim");
    env.insert("XDG_RUNTIME_DIR", m_dir.path());
    // A config directory inside the temporary directory keeps the user's own settings out of the
    // runs.
    env.insert("XDG_CONFIG_HOME", path("config"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VQD_TOOL), args);
    // Waits at most two minutes; a run that crashes is reported as code -1, which fails every
    // check on the code.
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

void TestEqImportExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_sim = std::make_unique<QProcess>();
    // The simulator writes its log to sim.log in the temporary directory, which is where
    // writesTo's callers read it.
    QVERIFY(startSimProcess(*m_sim, QStringLiteral(VQD_SIM_BINARY), m_dir.path(),
                            {"--name", "r260", "--log", path("sim.log")}));
}

void TestEqImportExport::cleanupTestCase()
{
    stopSimProcess(m_sim.get());
}

void TestEqImportExport::importIntoPresetFile()
{
    const QString preset = makePreset("import.jssh");
    const Run run =
        tool({"eq", "import", "--channel", "2", "--preset", preset, makeList("autoeq.txt", AutoEq)});
    QCOMPARE(run.code, 0);
    // The report gives each band as listed and as stored: Q 0.70 comes back as 0.699 because the
    // width is stored as a code, not as the typed Q.
    QVERIFY2(run.out.contains("band  1: 105 Hz 6.4 dB Q 0.700 (line 2) -> 105 Hz 6.4 dB Q 0.699"),
             qPrintable(run.out));
    QVERIFY(run.out.contains("high-pass: line 4 -> 63 Hz Butterworth 12 dB/oct"));
    QVERIFY(run.out.contains("channel gain: preamp -6.1 dB (line 1) -> -6.1 dB"));
    QVERIFY(run.out.contains("largest difference from the list over 20 Hz - 20 kHz: "));

    ParameterImage image;
    image.initialise();
    PresetDocument document(image);
    QVERIFY(document.readAsOpened(preset));
    const OutputBlock block = image.output(2);
    QCOMPARE(block.bandFrequency(0), 105);
    // Gain codes count tenths of a dB from 600, the flat value that output 3's untouched band
    // shows: 6.4 dB is 664, and the -6.1 dB preamp becomes channel gain 539.
    QCOMPARE(block.bandGain(0), 664);
    // 3150 Hz is compared with whatever code frequencyCodeFor picks for it, not with a literal.
    QCOMPARE(block.bandFrequency(1), frequencyCodeFor(3150));
    QCOMPARE(block.highPassFrequency(), 63);
    QCOMPARE(block.channelGain(), 539);
    // Only output 2 may change.
    QCOMPARE(image.output(3).bandGain(0), 600);
}

void TestEqImportExport::listEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QString::fromLatin1(AutoEq);
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    // The FF FE mark followed by the QString's UTF-16 code units as they lie in memory.
    QTest::newRow("UTF-16 with a byte-order mark")
        << QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char*>(text.utf16()), int(text.size() * sizeof(char16_t)));
    // Every line end becomes CRLF; the trailing carriage returns must not break the parse.
    QTest::newRow("CRLF") << text.toUtf8().replace("\n", "\r\n");
}

void TestEqImportExport::listEncodings()
{
    QFETCH(QByteArray, bytes);
    // Every row rewrites the same preset and list names; the truncating write leaves nothing over
    // from the row before.
    const QString preset = makePreset("encoded.jssh");
    const Run run =
        tool({"eq", "import", "--channel", "2", "--preset", preset, makeList("encoded.txt", bytes)});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QVERIFY(run.out.contains("channel gain: preamp -6.1 dB (line 1)"));
}

void TestEqImportExport::refusedImportLeavesPresetFile_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("reason");
    QTest::newRow("shelf")
        << QByteArray("Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1\nFilter 2: ON LSC Fc 105 Hz Gain 6 dB "
                      "Q 0.7\n")
        << "line 2: LSC: the processor has no shelving filter; nothing was changed";
    QTest::newRow("malformed line") << QByteArray("Preamp: -1 dB\n\nFilter 3: ON PK Fc 1k Hz Gain 1 dB Q 1\n")
                                    << "line 3: Fc without a number";
    QTest::newRow("Include") << QByteArray("Include: more.txt\n") << "line 1: Include:";
    // -70 dB is outside the preamp range, and the message repeats it with one decimal.
    QTest::newRow("preamp out of range") << QByteArray("Preamp: -70 dB\n") << "line 1: Preamp -70.0 dB";
}

void TestEqImportExport::refusedImportLeavesPresetFile()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, reason);
    const QString preset = makePreset("refused.jssh");
    const QByteArray before = readAll(preset);
    const QString file = makeList("refused.txt", list);
    const Run run = tool({"eq", "import", "--channel", "2", "--preset", preset, file});
    QCOMPARE(run.code, 1);
    // The tool puts its own name and the list's path in front of the parser's "line N:" message.
    QVERIFY2(run.err.startsWith("vqd-tool: " + file + ": " + reason), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    // Byte for byte unchanged: a refused import must not rewrite the preset at all.
    QCOMPARE(readAll(preset), before);
}

void TestEqImportExport::exportFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // The high-pass comes out first, as HPQ with the stored Q 0.710, followed by the peaking
    // bands; only the first two filters are pinned.
    QTest::newRow("apo") << "apo"
                         << "Preamp: -6.1 dB\nFilter 1: ON HPQ Fc 63 Hz Q 0.710\n"
                            "Filter 2: ON PK Fc 105 Hz Gain 6.4 dB Q 0.699\n";
    // Only the header line is checked for this format.
    QTest::newRow("rew") << "rew"
                         << "Filter Settings file\n";
    // Numbered blocks with one coefficient per line.
    QTest::newRow("biquad") << "biquad"
                            << "biquad1,\nb0=";
}

void TestEqImportExport::exportFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, expected);
    const QString preset = makePreset("export.jssh");
    QCOMPARE(
        tool({"eq", "import", "--channel", "2", "--preset", preset, makeList("autoeq.txt", AutoEq)}).code, 0);
    const Run run = tool({"eq", "export", "--channel", "2", "--preset", preset, "--format", format});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.startsWith(expected), qPrintable(run.out));
    if (format == "biquad") {
        // A high-pass section and two bands, the last block without its comma.
        QCOMPARE(run.out.count("biquad"), 3);
        QVERIFY(QRegularExpression("a2=[-0-9.e]+$").match(run.out.trimmed()).hasMatch());
        return;
    }
    // What comes out maps back onto the same codes.
    const QString again = makePreset("again.jssh");
    // The exported text is imported into a second fresh preset, and its bands, high-pass and
    // channel gain must equal the first preset's.
    QCOMPARE(tool({"eq", "import", "--channel", "2", "--preset", again,
                   makeList("exported.txt", run.out.toUtf8())})
                 .code,
             0);
    ParameterImage a, b;
    a.initialise();
    b.initialise();
    QVERIFY(PresetDocument(a).readAsOpened(preset));
    QVERIFY(PresetDocument(b).readAsOpened(again));
    QCOMPARE(readBands(b, 2), readBands(a, 2));
    QCOMPARE(b.output(2).highPassFrequency(), a.output(2).highPassFrequency());
    QCOMPARE(b.output(2).highPassType(), a.output(2).highPassType());
    QCOMPARE(b.output(2).channelGain(), a.output(2).channelGain());
}

void TestEqImportExport::usage_data()
{
    QTest::addColumn<QStringList>("args");
    // Each row is a command-line error, which the tool must answer with its usage text and exit
    // code 2.
    QTest::newRow("no channel") << QStringList{"eq", "export"};
    // Channel 12 is refused; refusedImportSendsNothing checks channels 0 to 11.
    QTest::newRow("channel 12") << QStringList{"eq", "export", "--channel", "12"};
    QTest::newRow("unknown format") << QStringList{"eq", "export", "--channel", "1", "--format", "wav"};
    QTest::newRow("import without a list") << QStringList{"eq", "import", "--channel", "1"};
    QTest::newRow("unknown option") << QStringList{"eq", "import", "--channel", "1", "--fast", "x.txt"};
}

void TestEqImportExport::usage()
{
    QFETCH(QStringList, args);
    const Run run = tool(args);
    QCOMPARE(run.code, 2);
    QVERIFY(run.err.contains("usage: vqd-tool eq"));
}

void TestEqImportExport::importOntoProcessorAndBack()
{
    // The log grows over the whole test case; only the bytes past this size belong to this run.
    const QByteArray logBefore = readAll(path("sim.log"));
    const QString list = makeList("processor.txt", "Filter 1: ON PK Fc 1000 Hz Gain -3.5 dB Q 1.0\n"
                                                   "Filter 2: ON PK Fc 250 Hz Gain 2.0 dB Q 2.0\n");
    // With no --preset option the import goes to the simulated processor.
    const Run run = tool({"eq", "import", "--channel", "4", list});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains("band  2: 1000 Hz -3.5 dB Q 1.000 (line 1) -> 1000 Hz -3.5 dB Q 0.999"),
             qPrintable(run.out + run.err));
    // At least one new request frame must address channel 4.
    QVERIFY(writesTo(readAll(path("sim.log")).mid(logBefore.size()), 4) > 0);

    // A new connection reads what the processor holds now.
    const Run back = tool({"eq", "export", "--channel", "4"});
    QVERIFY2(back.code == 0, qPrintable(back.err));
    // The export is APO text, so the library's own parser reads it back.
    const ParseOutcome exported = parseApo(back.out);
    QVERIFY(exported.ok());
    QVector<double> gains;
    for (const Filter& f : exported.list.filters)
        if (f.type == FilterType::Peaking)
            gains << f.gainDb;
    // Peaking gains come back in frequency order: 250 Hz at +2.0 before 1000 Hz at -3.5.
    QCOMPARE(gains, (QVector<double>{2.0, -3.5}));
}

void TestEqImportExport::refusedImportSendsNothing()
{
    const QByteArray logBefore = readAll(path("sim.log"));
    const QString list = makeList("notch.txt", "Filter 1: ON PK Fc 1000 Hz Gain -3.5 dB Q 1.0\n"
                                               "Filter 2: ON NO Fc 250 Hz\n");
    const Run run = tool({"eq", "import", "--channel", "5", list});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains("line 2: NO: the processor has no notch filter; nothing was sent"),
             qPrintable(run.err));
    const QByteArray fresh = readAll(path("sim.log")).mid(logBefore.size());
    // There must be no new request frame for any channel from 0 to 11.
    for (int c = 0; c < 12; ++c)
        QCOMPARE(writesTo(fresh, c), 0);
}

QTEST_GUILESS_MAIN(TestEqImportExport)
#include "test_eqimportexport.moc"
