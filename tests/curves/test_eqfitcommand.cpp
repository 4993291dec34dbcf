// `vqd-tool eq fit` as a script runs it: the real binary on preset files, and
// once on a simulated processor, whose bands are then read back.
#include "BandCodes.h"
#include "EqFit.h"
#include "Measurement.h"
#include "ParameterImage.h"
#include "PresetDocument.h"
#include "SimProcess.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace vqd;
using namespace vqd::roomeq;

namespace {
// Every fit in this file works on this output, and expectedFit reads the same output, so the
// tool's result and the in-process fit describe the same bands.
constexpr int Channel = 2; // the front left midrange: high-pass 250 Hz, low-pass 5000 Hz
// init gives band 7 of this output gain code 610, and the tests check that it is still there after
// a fit on Channel.
constexpr int Untouched = 3;

// A midrange at 80 dB with two peaks and a dip, made of the processor's own
// bands, as a measurement program's text export with a phase column.
QByteArray roomMeasurement()
{
    // The level starts flat at 80 dB, and each band's response is added point by point, so the
    // peaks and dip are shapes the processor's own bands can reproduce.
    GridCurve level;
    level.fill(80.0);
    for (const BandCode& shape : {BandCode{400, 60, 650}, BandCode{1200, 80, 575}, BandCode{3000, 50, 640}}) {
        const GridCurve band = bandResponse(shape);
        for (size_t i = 0; i < level.size(); ++i)
            level[i] += band[i];
    }
    // Lines starting with '*' form the export's header, and each data line is frequency, level and
    // a phase of zero.
    QByteArray text = "* Measurement data\n* Freq(Hz) SPL(dB) Phase(degrees)\n";
    for (int i = 0; i < scales::FrequencyCount; ++i) {
        // expectedFit parses these same bytes instead of using the in-memory curve, so the tool
        // and the test start from identical parsed values whatever precision is printed here.
        text += QByteArray::number(scales::frequencyAt(i), 'g', 10) + ' ' +
                QByteArray::number(level[size_t(i)], 'g', 12) + " 0.0\n";
    }
    return text;
}

// What the tool should write: the fit of the measurement to a flat target over
// the output's pass band, +3 dB at most.
FitResult expectedFit(const ParameterImage& image)
{
    // The request mirrors what the tool is expected to build: a flat target, and boost and band
    // count left at FitRequest's defaults because the tool runs use no --max-boost or --bands.
    FitRequest request;
    request.measurement = resampleToGrid(parseMeasurement(roomMeasurement()).measurement);
    request.target.fill(0.0);
    // The channel response includes the output's crossovers and gain, so the prediction and the
    // pass band follow how the output is set up.
    request.channel = channelBaseResponse(image, Channel);
    request.current = readBands(image, Channel);
    // The mode follows the output's graphicEq flag, so the expected fit switches to fixed bands
    // whenever the image does.
    request.graphic = image.output(Channel).graphicEq();
    // The fitting range is the channel's pass band, the same range the tool prints in its summary
    // line.
    const FrequencyRange range = passBand(request.channel);
    request.lowHz = range.lowHz;
    request.highHz = range.highHz;
    return fitEq(request);
}
} // namespace

// Runs the built tool binary as a child process against preset files in a fresh temporary
// directory, and once against a simulated processor started in that directory.
class TestEqFitCommand : public QObject
{
    Q_OBJECT
private slots:
    // The spy in tool() records finished(int, QProcess::ExitStatus), and that needs ExitStatus
    // registered as a metatype.
    void initTestCase() { qRegisterMetaType<QProcess::ExitStatus>(); }
    void init();
    void cleanup();

    void fitsPresetFile_data();
    void fitsPresetFile();
    void graphicKeepsFrequencies();
    void refusals_data();
    void refusals();
    void fitsProcessor();

private:
    struct Run
    {
        // Stays -1 when the run timed out, because tool() then returns a default Run, or when the
        // process did not exit normally.
        int code = -1;
        QString out;
        QString err;
    };
    Run tool(const QStringList& args);
    // Every file a test uses lives in the per-test temporary directory.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString write(const QString& name, const QByteArray& bytes);
    QString preset(bool single);

    std::unique_ptr<QTemporaryDir> m_dir;
    // Set only by fitsProcessor, and stopped in cleanup before the directory it was started in is
    // removed.
    std::unique_ptr<QProcess> m_sim;
    // The tuning the tests write to preset files. init reinitialises it before each test.
    ParameterImage m_image;
};

void TestEqFitCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_image.initialise();
    // The lock is held for the rest of init while the image is edited.
    const ImageLock lock(m_image);
    // A band the fit must replace, and one on another output it must leave.
    m_image.output(Channel).setBand(30, 15000, 700, 20);
    m_image.output(Untouched).setBandGain(7, 610);
    m_image.setGroupName(0, QStringLiteral("Before fit"));
    // Group 4's name is checked only in the whole-machine file, which carries the group names.
    m_image.setGroupName(4, QStringLiteral("Slot four"));
    // room.txt is rewritten for every test, and refusals compares it afterwards to show that the
    // tool did not write to it.
    write(QStringLiteral("room.txt"), roomMeasurement());
}

void TestEqFitCommand::cleanup()
{
    // The simulator is stopped before m_dir is reset, because it was started in that directory.
    stopSimProcess(m_sim.get());
    m_sim.reset();
    m_dir.reset();
}

QString TestEqFitCommand::write(const QString& name, const QByteArray& bytes)
{
    QFile file(path(name));
    // Returns an empty string on an open failure or a short write, and callers check with isEmpty.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

QString TestEqFitCommand::preset(bool single)
{
    // The extension follows the single flag, which is also passed to PresetDocument::write.
    const QString file = path(single ? QStringLiteral("car.jssh") : QStringLiteral("car.jsah"));
    return PresetDocument(m_image).write(file, single) ? file : QString();
}

TestEqFitCommand::Run TestEqFitCommand::tool(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Selects the simulated transport for every run, whether the tool edits a preset file or talks
    // to the simulator.
    env.insert(QStringLiteral("VQD_TRANSPORT"), QStringLiteral("sim"));
    // The runtime and config directories point into the temporary directory. The runtime one is
    // the same path given to startSimProcess in fitsProcessor.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir->path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    // QSignalSpy::wait runs an event loop until finished arrives or the timeout passes.
    QSignalSpy finished(&p, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
    p.start(QStringLiteral(VQD_TOOL), args);
    // The timeout is 300000 ms, five minutes. On timeout the process is killed and a default Run
    // is returned, so the caller's exit-code check fails.
    if (!finished.wait(300000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // A crash yields code -1 instead of whatever exitCode() would hold.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

void TestEqFitCommand::fitsPresetFile_data()
{
    QTest::addColumn<bool>("single");
    QTest::newRow("single preset") << true;
    QTest::newRow("whole machine") << false;
}

void TestEqFitCommand::fitsPresetFile()
{
    QFETCH(bool, single);
    const QString file = preset(single);
    QVERIFY(!file.isEmpty());
    // Computed in-process from the same image before the tool runs. The rms bound shows the fit
    // itself is good before its output is compared.
    const FitResult expected = expectedFit(m_image);
    QVERIFY2(expected.rmsError <= 0.3, qPrintable(QString::number(expected.rmsError)));

    const Run run = tool({"eq", "fit", "--channel", QString::number(Channel), "--measurement",
                          path("room.txt"), "--preset", file});
    QVERIFY2(run.code == 0, qPrintable(run.err));

    ParameterImage after;
    after.initialise();
    PresetDocument document(after);
    QVERIFY(document.readAsOpened(file));
    const BandCodes bands = readBands(after, Channel);
    for (int b = 0; b < out::BandCount; ++b)
        QCOMPARE(bands[size_t(b)], expected.bands[size_t(b)]);
    // One line per band the fit uses, then the remaining error.
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // SkipEmptyParts drops the empty piece after the final newline, leaving usedBands band lines
    // plus one summary line.
    QCOMPARE(lines.size(), expected.usedBands + 1);
    QVERIFY2(lines.first().startsWith(QStringLiteral("band  1: ")), qPrintable(lines.first()));
    const FrequencyRange range = passBand(channelBaseResponse(m_image, Channel));
    // A Linkwitz-Riley crossover is 6 dB down at its frequency, so the 3 dB-down pass band lies
    // strictly inside 250 to 5000 Hz.
    QVERIFY(range.lowHz > 250 && range.highHz < 5000); // inside the crossover frequencies
    QVERIFY2(lines.last().contains(
                 QStringLiteral("parametric bands over %1-%2 Hz").arg(range.lowHz).arg(range.highHz)),
             qPrintable(lines.last()));
    // The tool must print the rms error with two decimals, exactly as formatted here.
    QVERIFY2(lines.last().contains(QStringLiteral("rms %1 dB").arg(expected.rmsError, 0, 'f', 2)),
             qPrintable(lines.last()));

    // The rest of the file is as it was.
    QCOMPARE(after.output(Untouched).bandGain(7), 610);
    // The fit may change only the bands, not the output's crossover or channel gain.
    QCOMPARE(after.output(Channel).highPassFrequency(), m_image.output(Channel).highPassFrequency());
    QCOMPARE(after.output(Channel).channelGain(), m_image.output(Channel).channelGain());
    if (!single)
        QCOMPARE(after.groupName(4), QStringLiteral("Slot four"));
}

void TestEqFitCommand::graphicKeepsFrequencies()
{
    {
        const ImageLock lock(m_image);
        m_image.output(Channel).setGraphicEq(true);
        m_image.output(Channel).setBand(30, 20000, 133, 600);
    }
    const QString file = preset(true);
    // --max-boost 1.5 allows gain codes up to FlatGainCode + 15, since a gain code counts tenths
    // of a dB (1.5 × 10 = 15), which is the bound checked below.
    const Run run = tool({"eq", "fit", "--channel", QString::number(Channel), "--measurement",
                          path("room.txt"), "--max-boost", "1.5", "--bands", "4", "--preset", file});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // The tool reports graphic mode on standard error, not in its band listing.
    QVERIFY2(run.err.contains(QStringLiteral("graphic EQ")), qPrintable(run.err));
    ParameterImage after;
    after.initialise();
    QVERIFY(PresetDocument(after).readAsOpened(file));
    const BandCodes before = readBands(m_image, Channel);
    const BandCodes bands = readBands(after, Channel);
    int changed = 0;
    for (int b = 0; b < out::BandCount; ++b) {
        QCOMPARE(bands[size_t(b)].frequency, before[size_t(b)].frequency);
        QCOMPARE(bands[size_t(b)].widthCode, before[size_t(b)].widthCode);
        QVERIFY(bands[size_t(b)].gainCode <= scales::FlatGainCode + 15);
        changed += bands[size_t(b)].gainCode != scales::FlatGainCode ? 1 : 0;
    }
    // With --bands 4 a parametric fit would use at most 4 bands, so more than 4 changed gains
    // shows that the limit is ignored in graphic mode.
    QVERIFY(changed > 4); // --bands does not limit a graphic EQ
    // All 31 bands are listed, then the error.
    QCOMPARE(run.out.count(QLatin1Char('\n')), out::BandCount + 1);
}

void TestEqFitCommand::refusals_data()
{
    QTest::addColumn<QStringList>("args");  // after "eq fit"; "PRESET" and "ROOM" stand for the files
    // The text before the first '=' is the file name and the rest is its content.
    QTest::addColumn<QString>("extraFile"); // name=content written first, or empty
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    const QString room = QStringLiteral("ROOM");
    const QString preset = QStringLiteral("PRESET");
    // Argument errors exit with 2 and print usage. Errors in files further down exit with 1 and
    // name the file.
    QTest::newRow("no channel") << QStringList{"--measurement", room, "--preset", preset} << "" << 2
                                << "usage:";
    QTest::newRow("channel 12") << QStringList{"--channel", "12", "--measurement", room, "--preset", preset}
                                << "" << 2 << "usage:";
    QTest::newRow("no measurement") << QStringList{"--channel", "2", "--preset", preset} << "" << 2
                                    << "usage:";
    QTest::newRow("boost above 12 dB")
        << QStringList{"--channel", "2", "--measurement", room, "--max-boost", "13", "--preset", preset} << ""
        << 2 << "usage:";
    QTest::newRow("negative boost") << QStringList{"--channel",   "2",  "--measurement", room,
                                                   "--max-boost", "-1", "--preset",      preset}
                                    << "" << 2 << "usage:";
    QTest::newRow("no bands") << QStringList{"--channel", "2", "--measurement", room,
                                             "--bands",   "0", "--preset",      preset}
                              << "" << 2 << "usage:";
    QTest::newRow("range upside down")
        << QStringList{"--channel", "2",    "--measurement", room,       "--from",
                       "5000",      "--to", "100",           "--preset", preset}
        << "" << 2 << "usage:";
    QTest::newRow("unknown option") << QStringList{"--channel", "2", "--measurement", room, "--smooth", "3"}
                                    << "" << 2 << "usage:";
    QTest::newRow("missing value") << QStringList{"--channel", "2", "--measurement"} << "" << 2 << "usage:";
    QTest::newRow("no such measurement")
        << QStringList{"--channel", "2", "--measurement", "missing.txt", "--preset", preset} << "" << 1
        << "missing.txt: no such file";
    QTest::newRow("malformed measurement")
        << QStringList{"--channel", "2", "--measurement", "bad.txt", "--preset", preset}
        << "bad.txt=* export\n100 80\n200 eighty\n"
        << 1 << "bad.txt: line 3: level 'eighty' is not a number";
    QTest::newRow("malformed target")
        << QStringList{"--channel", "2", "--measurement", room, "--target", "t.csv", "--preset", preset}
        << "t.csv=frequency,dB\n100,0\n50,1\n"
        << 1 << "t.csv: line 3: frequency 50 Hz is below the previous";
    // The file covers only 20 to 100 Hz, all below this output's pass band, so no grid point is
    // left to fit.
    QTest::newRow("measurement outside the range")
        << QStringList{"--channel", "2", "--measurement", "bass.csv", "--preset", preset}
        << "bass.csv=20,80\n100,85\n"
        << 1 << "the measurement covers nothing of ";
    // room.txt passed as the preset must be refused, and it is checked below to be byte-for-byte
    // unchanged.
    QTest::newRow("not a preset") << QStringList{"--channel", "2", "--measurement", room, "--preset", room}
                                  << "" << 1 << "room.txt:";
}

void TestEqFitCommand::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(QString, extraFile);
    QFETCH(int, code);
    QFETCH(QString, message);

    // The preset is written before each run, so its bytes can be compared afterwards.
    const QString file = preset(true);
    if (!extraFile.isEmpty()) {
        const int eq = extraFile.indexOf(QLatin1Char('='));
        QVERIFY(!write(extraFile.left(eq), extraFile.mid(eq + 1).toUtf8()).isEmpty());
    }
    QFile original(file);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    // Regenerated instead of read back, because roomMeasurement always builds the same bytes.
    const QByteArray roomBefore = roomMeasurement();
    // Bare .txt and .csv names are resolved into the temporary directory, so missing.txt names a
    // file that does not exist there.
    for (QString& a : args) {
        if (a == QLatin1String("PRESET"))
            a = file;
        else if (a == QLatin1String("ROOM"))
            a = path("room.txt");
        else if (a.endsWith(QLatin1String(".txt")) || a.endsWith(QLatin1String(".csv")))
            a = path(a);
    }
    const Run run = tool(QStringList{"eq", "fit"} + args);
    QCOMPARE(run.code, code);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // A refused run prints no band lines at all.
    QVERIFY(run.out.isEmpty());
    // Nothing was written: not the preset, not the file taken for one.
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
    QFile room(path("room.txt"));
    QVERIFY(room.open(QIODevice::ReadOnly));
    QCOMPARE(room.readAll(), roomBefore);
}

void TestEqFitCommand::fitsProcessor()
{
    m_sim = std::make_unique<QProcess>();
    QVERIFY(startSimProcess(*m_sim, QStringLiteral(VQD_SIM_BINARY), m_dir->path(),
                            {QStringLiteral("--name"), QStringLiteral("r260")}));

    // The processor's tuning before: what the fit starts from.
    const Run before = tool({"pull", path("before.jsah")});
    QVERIFY2(before.code == 0, qPrintable(before.err));
    ParameterImage processor;
    processor.initialise();
    QVERIFY(PresetDocument(processor).readAsOpened(path("before.jsah")));
    // The expected fit starts from the tuning pulled from the simulator, not from m_image.
    const FitResult expected = expectedFit(processor);

    // Without --preset, the tool fits and writes to the processor.
    const Run fit =
        tool({"eq", "fit", "--channel", QString::number(Channel), "--measurement", path("room.txt")});
    QVERIFY2(fit.code == 0, qPrintable(fit.err));
    QVERIFY(fit.out.contains(QStringLiteral("remaining error rms")));

    // Read back from the processor: the fitted bands, and nothing else changed.
    const Run after = tool({"pull", path("after.jsah")});
    QVERIFY2(after.code == 0, qPrintable(after.err));
    ParameterImage fitted;
    fitted.initialise();
    QVERIFY(PresetDocument(fitted).readAsOpened(path("after.jsah")));
    const BandCodes bands = readBands(fitted, Channel);
    for (int b = 0; b < out::BandCount; ++b)
        QCOMPARE(bands[size_t(b)], expected.bands[size_t(b)]);
    // The whole set of bands on the other output must read back exactly as before the fit.
    QCOMPARE(readBands(fitted, Untouched), readBands(processor, Untouched));
}

QTEST_GUILESS_MAIN(TestEqFitCommand)
#include "test_eqfitcommand.moc"
