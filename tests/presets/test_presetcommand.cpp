/*
 * Runs the command-line tool VQD_TOOL as a separate process against preset files made in a
 * temporary folder, and checks its exit codes and its output. The commands covered are check, dump
 * and pack, diff in text and JSON, and response. The tests also cover how push, check, response,
 * firmware and pull refuse files that are missing, links, folders, FIFOs, empty, oversized,
 * truncated or not presets. initTestCase builds every file once: factory-image files of both
 * kinds, copies damaged one field at a time through writeDamaged, edited images whose differences
 * diff must list, and the bad folder from makeBadFiles. The tests expect code 0 for accepted or
 * equal, 1 for refused or different, and 2 for a usage error or an unreadable input to diff.
 */
#include "PresetFixtures.h"

#include "ParameterImage.h"
#include "PresetDocument.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace vqd;
using namespace fixtures;

namespace {
// Holds the exit code, which is -1 when the tool did not exit normally, and the tool's standard
// output.
struct Run
{
    int code;
    QString out;
};

// Adds standard error, where refusals appear as "vqd-tool: path: reason".
struct FullRun
{
    int code;
    QString out;
    QString err;
};

// The tool's exit code for a refused file.
constexpr int Failed = 1;

// Runs the tool where no processor is: a command that gets as far as
// connecting says so. A tool still running after the limit (far above the
// fraction of a second it needs) is killed, so a file that blocks it fails
// the test instead of hanging it.
FullRun vqdToolAlone(const QStringList& args, const QString& folder)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Runtime and config folders point at the given empty folder, so no settings of the user
    // running the test reach the tool.
    env.insert("VQD_TRANSPORT", "sim");
    env.insert("XDG_RUNTIME_DIR", folder);
    env.insert("XDG_CONFIG_HOME", folder);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VQD_TOOL), args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {-1, QString(), QStringLiteral("still running after 30 s")};
    }
    // A crash or a kill counts as -1, which matches no expected code.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

Run vqdTool(const QStringList& args)
{
    // Runs in the test's own environment, without the transport and folders that vqdToolAlone
    // sets.
    QProcess p;
    p.start(QStringLiteral(VQD_TOOL), args);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput())};
}

Run tool(const QStringList& args)
{
    // Puts the preset subcommand in front, so tool({"check", f}) runs "vqd-tool preset check f".
    return vqdTool(QStringList{"preset"} + args);
}

// The response at 1000 Hz from the output of `vqd-tool response`.
double responseAt1000(const QString& output)
{
    // For a line "1000,-3.2" this gives -3.2. With no such line it returns NaN, which makes any
    // tolerance check false.
    for (const QString& line : output.split('\n'))
        if (line.startsWith("1000,"))
            return line.mid(5).toDouble();
    return qQNaN();
}
} // namespace

class TestPresetCommand : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void check_data();
    void check();
    void dumpThenPackGivesBackTheFile();
    void packRefusesWhatTheReaderRefuses();
    void packOntoWhatIsThere_data();
    void packOntoWhatIsThere();
    void diff_data();
    void diff();
    void diffOfUnreadableFile();
    void jsonOutput();
    void responseOfPresetFile();
    void usage();
    void badFile_data();
    void badFile();
    void firmwareFileRefused_data();
    void firmwareFileRefused();
    void pullToUnwritablePath_data();
    void pullToUnwritablePath();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    void makeBadFiles();
    void writeDamaged(const QString& name, bool single, const std::function<void(QJsonObject&)>& damage);

    QTemporaryDir m_dir;
    QTemporaryDir m_noProcessor;
    ParameterImage m_image;
};

void TestPresetCommand::writeDamaged(const QString& name, bool single,
                                     const std::function<void(QJsonObject&)>& damage)
{
    // Starts from the writer's document for the factory image, lets the lambda remove or replace
    // one part, and writes the result scrambled as a real file is. Only the damaged part can then
    // be the reason for a refusal.
    QJsonObject root = documentOf(m_image, single);
    damage(root);
    QVERIFY(writeScrambled(path(name), root));
}

void TestPresetCommand::initTestCase()
{
    m_image.initialise();
    PresetDocument doc(m_image);
    QVERIFY(doc.write(path("base.jssh"), true));
    QVERIFY(doc.write(path("base.jsah"), false));
    // Holds a whole-machine document under the single-preset suffix, which check reports as Not PC
    // Preset.
    QVERIFY(doc.write(path("whole-named-single.jssh"), false));
    writeDamaged("noinfo.jsah", false, [](QJsonObject& r) { r.remove("data_info"); });
    writeDamaged("noclient.jsah", false, [](QJsonObject& r) { r.remove("client"); });
    // Drops only group 2's output, so the reader fails at that group and names it.
    writeDamaged("group2.jsah", false, [](QJsonObject& r) {
        QJsonArray data = r["data"].toArray();
        QJsonObject g = data[2].toObject();
        g.remove("output");
        data[2] = g;
        r["data"] = data;
    });
    // Group 0 becomes an object with nothing but a music field. Its missing name gives two
    // messages, one about the name and one about the group.
    writeDamaged("group0.jsah", false, [](QJsonObject& r) {
        QJsonArray data = r["data"].toArray();
        data[0] = QJsonObject{{"music", 1}};
        r["data"] = data;
    });
    // The same document as base.jssh, but not scrambled, so the tool refuses it as plain JSON.
    QVERIFY(writeBytes(path("plain.jssh"), QJsonDocument(documentOf(m_image, true)).toJson()));

    ParameterImage edited;
    edited.initialise();
    // eq and eq2 differ only in output 2's band 11 gain, shown as CH-3 EQ 12. With 600 as 0 dB and
    // 10 units per dB, 615 shows as +1.5dB and 580 as -2.0dB.
    edited.output(2).setBandGain(11, 615);
    PresetDocument(edited).write(path("eq.jssh"), true);
    edited.output(2).setBandGain(11, 580);
    PresetDocument(edited).write(path("eq2.jssh"), true);
    // Delay is shown at 48 units per millisecond: 60 here shows as 1.250ms, and 960 in kinds shows
    // as 20.000ms.
    edited.output(0).setDelay(60);
    edited.output(0).setHighPassSlope(8);
    edited.system().setRole(11, 0);
    edited.setGroupName(2, "Jazz");
    // Output indices are shown one-based, but group and mixer input numbers are shown as given.
    // Output 5, input 3 of group 2 therefore appears as P2 CH-6 mixer input 3.
    edited.output(5, ParameterImage::Copy::Working, 2).setMixerLevel(3, 40);
    PresetDocument(edited).write(path("edited.jsah"), false);

    // One change of every kind of field, each shown in its own unit.
    ParameterImage kinds;
    kinds.initialise();
    kinds.system().setMasterGain(12);
    kinds.system().setMasterOn(false);
    kinds.system().setRole(3, 22);
    // Band 4, shown as EQ 5, is set to 63 Hz, gain 575 (-2.5dB below 600) and a Q value of 52.
    kinds.output(0).setBand(4, 63, 575, 52);
    kinds.output(1).setChannelOn(false);
    kinds.output(1).setInverted(true);
    kinds.output(1).setChannelGain(585);
    kinds.output(1).setPhaseAngle(110);
    kinds.output(2).setHighPassFrequency(80);
    kinds.output(2).setHighPassType(2);
    kinds.output(2).setLowPassSlope(3);
    kinds.output(3).setChannelGain(400);  // subwoofer role in this file only: a level against dB
    kinds.output(10).setChannelGain(400); // subwoofer role in both: levels
    kinds.output(11).setDelay(960);
    kinds.output(11).setMixerLevel(15, 55);
    kinds.setGroupName(0, "Club");
    PresetDocument(kinds).write(path("kinds.jsah"), false);
    makeBadFiles();
}

void TestPresetCommand::makeBadFiles()
{
    QVERIFY(QDir(m_dir.path()).mkdir("bad"));
    const auto bad = [this](const QString& name) { return path("bad/" + name); };
    // The link points at a name that is never created, so following it finds nothing and the tool
    // reports no such file.
    QVERIFY(QFile::link(bad("nowhere.jsah"), bad("dangling.jsah")));
    // Fails for every user, root included, with the system's own reason.
    QVERIFY(QFile::link(bad("loop-b.jsah"), bad("loop-a.jsah")));
    QVERIFY(QFile::link(bad("loop-a.jsah"), bad("loop-b.jsah")));
    // A folder named like a preset, and a link to it. Reading and pull must both refuse these as a
    // directory.
    QVERIFY(QDir(m_dir.path()).mkdir("bad/folder.jsah"));
    QVERIFY(QFile::link(bad("folder.jsah"), bad("folder-link.jsah")));
    // Nothing ever writes to this FIFO, so a tool that read from it would wait. The tests expect
    // it to be refused as not a regular file.
    QVERIFY(::mkfifo(QFile::encodeName(bad("fifo.jsah")).constData(), 0644) == 0);
    QVERIFY(writeBytes(bad("empty.jsah"), QByteArray()));
    // Sparse: 100 MB that take no disk space.
    QVERIFY(QFile::copy(path("base.jsah"), bad("huge.jsah")));
    QVERIFY(QFile(bad("huge.jsah")).resize(100 * 1024 * 1024));
    const QByteArray whole = readBytes(path("base.jsah"));
    QVERIFY(writeBytes(bad("truncated.jsah"), whole.left(whole.size() / 2)));
    // A fixed formula fills 3000 bytes, the same on every run. The result holds no preset
    // document.
    QByteArray noise(3000, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    QVERIFY(writeBytes(bad("binary.jsah"), noise));
    QVERIFY(QFile::copy(path("plain.jssh"), bad("plain.jssh")));
    QVERIFY(QFile::copy(path("whole-named-single.jssh"), bad("wrong-kind.jssh")));
    QVERIFY(QFile::copy(path("noclient.jsah"), bad("noclient.jsah")));
    // short.bin has 9 bytes, which firmware check refuses as too short. huge.bin begins the same
    // way but is grown to 100 MB, past the 16777216-byte firmware limit.
    QVERIFY(writeBytes(bad("short.bin"), "WMCU01234"));
    QVERIFY(writeBytes(bad("huge.bin"), "WMCU"));
    QVERIFY(QFile(bad("huge.bin")).resize(100 * 1024 * 1024));
}

void TestPresetCommand::check_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("output");
    QTest::addRow("single") << "base.jssh" << 0 << "single\n";
    QTest::addRow("whole machine") << "base.jsah" << 0 << "complete\n";
    QTest::addRow("whole machine under a single name") << "whole-named-single.jssh" << 1 << "Not PC Preset\n";
    QTest::addRow("no data_info") << "noinfo.jsah" << 1 << "Missing sound effect information\n";
    // A missing client record gives no message text, so check prints only its own unreadable line.
    QTest::addRow("no client: refused without a message") << "noclient.jsah" << 1 << "unreadable\n";
    QTest::addRow("group 2") << "group2.jsah" << 1 << "Failed to read preset for group 2\n";
    QTest::addRow("group 0") << "group0.jsah" << 1
                             << "No sound effect name data\nFailed to read preset for group 0\n";
    QTest::addRow("plain JSON") << "plain.jssh" << 1 << "unreadable\n";
    // Standard output stays empty for a missing file. The reason goes to standard error, as
    // badFile checks.
    QTest::addRow("no such file: nothing the tuner would show") << "missing.jssh" << 1 << "";
}

void TestPresetCommand::check()
{
    QFETCH(QString, file);
    QFETCH(int, code);
    QFETCH(QString, output);
    const Run r = tool({"check", path(file)});
    QCOMPARE(r.out, output);
    QCOMPARE(r.code, code);
}

void TestPresetCommand::dumpThenPackGivesBackTheFile()
{
    // dump prints the unscrambled document indented by four spaces. pack, given that text and an
    // output with the source's suffix, must give back the exact original bytes.
    for (const QString name : {"base.jssh", "base.jsah", "edited.jsah"}) {
        const Run dump = tool({"dump", path(name)});
        QCOMPARE(dump.code, 0);
        QVERIFY(dump.out.contains("\n    \"fileType\": \""));
        QVERIFY(writeBytes(path("dumped.json"), dump.out.toUtf8()));
        const QString packed = path("packed." + QFileInfo(name).suffix());
        const Run pack = tool({"pack", path("dumped.json"), packed});
        QCOMPARE(pack.code, 0);
        QCOMPARE(readBytes(packed), readBytes(path(name)));
    }
}

void TestPresetCommand::packRefusesWhatTheReaderRefuses()
{
    QJsonObject root = documentOf(m_image, false);
    // A whole-machine document relabelled single is refused by pack with the reader's own message,
    // and no output file is made.
    root.insert("fileType", "single");
    QVERIFY(writeBytes(path("wrong.json"), QJsonDocument(root).toJson()));
    Run r = tool({"pack", path("wrong.json"), path("wrong.jsah")});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QString("Not All Presets\n"));
    QVERIFY(!QFile::exists(path("wrong.jsah")));

    // With the type put back but the system record removed, the refusal names the missing system
    // data.
    root.insert("fileType", "complete");
    root.remove("system");
    QVERIFY(writeBytes(path("nosystem.json"), QJsonDocument(root).toJson()));
    r = tool({"pack", path("nosystem.json"), path("nosystem.jsah")});
    QCOMPARE(r.out, QString("No valid system data available\n"));
    QCOMPARE(r.code, 1);
}

void TestPresetCommand::packOntoWhatIsThere_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("error"); // empty: written
    // The link named on the command line becomes the file; what it pointed at stays.
    QTest::addRow("a link to another file") << "link"
                                            << "";
    QTest::addRow("a dangling link") << "dangling"
                                     << "";
    QTest::addRow("a folder") << "folder"
                              << "cannot write: is a directory";
}

void TestPresetCommand::packOntoWhatIsThere()
{
    QFETCH(QString, before);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString out = dir.filePath("out.jsah");
    const QString other = dir.filePath("other.jsah");
    const QString missing = dir.filePath("missing.jsah");
    QVERIFY(QFile::copy(path("base.jsah"), other));
    // The output name is first made a link to a copy of base.jsah, a dangling link, or a folder.
    if (before == "link")
        QVERIFY(QFile::link(other, out));
    else if (before == "dangling")
        QVERIFY(QFile::link(missing, out));
    else
        QVERIFY(QDir().mkdir(out));
    const Run dump = tool({"dump", path("edited.jsah")});
    QVERIFY(writeBytes(dir.filePath("edited.json"), dump.out.toUtf8()));

    // The tool runs through vqdToolAlone so that its standard error can be checked for the
    // cannot-write reason.
    const FullRun pack =
        vqdToolAlone({"preset", "pack", dir.filePath("edited.json"), out}, m_noProcessor.path());
    QCOMPARE(pack.err, error.isEmpty() ? QString() : "vqd-tool: " + out + ": " + error + "\n");
    QCOMPARE(pack.code, error.isEmpty() ? 0 : Failed);
    // What the link pointed at must be unchanged, and the dangling link's target must still not
    // exist. pack replaces only the link itself.
    QCOMPARE(readBytes(other), readBytes(path("base.jsah")));
    QVERIFY(!QFileInfo::exists(missing));
    if (error.isEmpty()) {
        // After a write, the name holds a regular file rather than the link.
        QVERIFY(!QFileInfo(out).isSymLink());
        QCOMPARE(readBytes(out), readBytes(path("edited.jsah")));
    }
}

void TestPresetCommand::diff_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("output");
    QTest::addRow("equal") << "base.jssh"
                           << "base.jssh" << 0 << "";
    QTest::addRow("one EQ gain") << "base.jssh"
                                 << "eq.jssh" << 1 << "CH-3 EQ 12 gain: +0.0dB -> +1.5dB\n";
    QTest::addRow("EQ gain changed") << "eq.jssh"
                                     << "eq2.jssh" << 1 << "CH-3 EQ 12 gain: +1.5dB -> -2.0dB\n";
    // System fields come first, then group 0's outputs, then other groups prefixed with P and
    // their number. Group 2's name was fifteen spaces before.
    QTest::addRow("whole machine") << "base.jsah"
                                   << "edited.jsah" << 1
                                   << "CH-12 role: R-Subwoofer -> Null\n"
                                      "CH-1 delay: 0.000ms -> 1.250ms\n"
                                      "CH-1 high-pass slope: -12dB/Oct -> off\n"
                                      "CH-3 EQ 12 gain: +0.0dB -> -2.0dB\n"
                                      "P2 name: \"               \" -> \"Jazz\"\n"
                                      "P2 CH-6 mixer input 3: 0 -> 40\n";
    // Channel gain is shown in dB for ordinary roles and as a level for subwoofer roles. Output 3
    // mixes both forms because only kinds.jsah gives it a subwoofer role.
    QTest::addRow("every kind of field") << "base.jsah"
                                         << "kinds.jsah" << 1
                                         << "master volume: 27 -> 12\n"
                                            "master: on -> muted\n"
                                            "CH-4 role: F/R-Midrange -> L-Subwoofer\n"
                                            "name: \"\" -> \"Club\"\n"
                                            "CH-1 EQ 5 freq: 50Hz -> 63Hz\n"
                                            "CH-1 EQ 5 gain: +0.0dB -> -2.5dB\n"
                                            "CH-1 EQ 5 Q: 1.007 -> 2.515\n"
                                            "CH-2 channel: on -> muted\n"
                                            "CH-2 polarity: normal -> inverted\n"
                                            "CH-2 gain: 0dB -> -1.5dB\n"
                                            "CH-2 phase: 0° -> 180°\n"
                                            "CH-3 high-pass: 250Hz -> 80Hz\n"
                                            "CH-3 high-pass type: Linkwitz-Riley -> Butterworth\n"
                                            "CH-3 low-pass slope: -12dB/Oct -> -24dB/Oct\n"
                                            "CH-4 gain: 0dB -> 10\n"
                                            "CH-11 gain: 9 -> 10\n"
                                            "CH-12 delay: 0.000ms -> 20.000ms\n"
                                            "CH-12 mixer input 15: 100 -> 55\n";
    // Files of different kinds give a file type line.
    QTest::addRow("kinds differ") << "base.jssh"
                                  << "base.jsah" << 1 << "file type: single -> complete\n";
}

void TestPresetCommand::diff()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, code);
    QFETCH(QString, output);
    const Run r = tool({"diff", path(a), path(b)});
    QCOMPARE(r.out, output);
    QCOMPARE(r.code, code);
}

void TestPresetCommand::diffOfUnreadableFile()
{
    // An unreadable side gives code 2 rather than 1 and prints no differences, so a script can
    // tell a refusal from a change.
    const Run r = tool({"diff", path("base.jssh"), path("plain.jssh")});
    QCOMPARE(r.code, 2);
    QVERIFY(r.out.isEmpty());
}

// `-o json`: the same findings as one document a script can parse.
void TestPresetCommand::jsonOutput()
{
    // Each output is parsed as one JSON object. Output that does not parse gives an empty object,
    // which fails the field checks.
    const auto json = [](const Run& r) { return QJsonDocument::fromJson(r.out.toUtf8()).object(); };
    const Run diff = tool({"diff", path("eq.jssh"), path("eq2.jssh"), "-o", "json"});
    QCOMPARE(diff.code, 1);
    const QJsonArray differences = json(diff)["differences"].toArray();
    QCOMPARE(differences.size(), 1);
    QCOMPARE(differences[0].toObject(),
             (QJsonObject{{"field", "CH-3 EQ 12 gain"}, {"from", "+1.5dB"}, {"to", "-2.0dB"}}));

    const Run equal = tool({"diff", path("base.jssh"), path("base.jssh"), "-o", "json"});
    QCOMPARE(equal.code, 0);
    QVERIFY(json(equal)["differences"].toArray().isEmpty());

    const Run accepted = tool({"check", path("base.jsah"), "-o", "json"});
    QCOMPARE(accepted.code, 0);
    QCOMPARE(json(accepted)["accepted"].toBool(), true);
    QCOMPARE(json(accepted)["kind"].toString(), QStringLiteral("complete"));

    const Run refused = tool({"check", path("plain.jssh"), "-o", "json"});
    QCOMPARE(refused.code, Failed);
    QCOMPARE(json(refused)["accepted"].toBool(), false);
    QVERIFY(!json(refused)["reason"].toString().isEmpty());

    // An unknown output format is a usage error, code 2.
    QCOMPARE(tool({"check", path("base.jsah"), "-o", "yaml"}).code, 2);
}

void TestPresetCommand::responseOfPresetFile()
{
    ParameterImage boosted;
    boosted.initialise();
    // Output 2's band 17 is set to 1000 Hz with gain 660, 60 units (6 dB) above 600. Channel 2's
    // response at 1000 Hz must therefore rise by 6 dB, within 0.5 dB, over the factory image's
    // response.
    boosted.output(2).setBand(17, 1000, 660, 133);
    QVERIFY(PresetDocument(boosted).write(path("boost.jssh"), true));

    const Run factory = vqdTool({"response", "--channel", "2"});
    const Run file = vqdTool({"response", "--channel", "2", path("boost.jssh")});
    QCOMPARE(factory.code, 0);
    QCOMPARE(file.code, 0);
    QVERIFY2(qAbs(responseAt1000(file.out) - responseAt1000(factory.out) - 6.0) < 0.5,
             qPrintable(file.out.left(200)));
    // A whole-machine file works too; this one holds the factory image.
    QCOMPARE(vqdTool({"response", path("base.jsah")}).out, vqdTool({"response"}).out);
    // A refused file gives code 1, and two file arguments are a usage error, code 2.
    QCOMPARE(vqdTool({"response", path("plain.jssh")}).code, 1);
    QCOMPARE(vqdTool({"response", "--channel", "2", "a", "b"}).code, 2);
}

void TestPresetCommand::usage()
{
    // No subcommand, a subcommand without its file, and an unknown subcommand are all usage
    // errors, code 2.
    QCOMPARE(tool({}).code, 2);
    QCOMPARE(tool({"check"}).code, 2);
    QCOMPARE(tool({"frobnicate", "x"}).code, 2);
}

void TestPresetCommand::badFile_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    // Each file's reason, which is the same for every command that reads a preset file.
    const struct
    {
        const char* file;
        const char* reason;
    } files[] = {
        {"missing.jsah", "no such file"},
        {"dangling.jsah", "no such file"},
        {"loop-a.jsah", "too many levels of symbolic links"},
        {"folder.jsah", "is a directory"},
        {"fifo.jsah", "not a regular file"},
        {"empty.jsah", "empty file"},
        {"huge.jsah", "larger than 524288 bytes, no preset file is that large"},
        {"truncated.jsah", "truncated"},
        {"binary.jsah", "not a preset file: no preset document in it"},
        {"plain.jssh", "not a preset file: plain JSON, not packed (vqd-tool preset pack makes one)"},
        {"wrong-kind.jssh", "not a preset file: Not PC Preset"},
        {"noclient.jsah", "not a preset file: no client record"},
    };
    // push, preset check and response must each refuse all twelve files with the same reason,
    // which makes 36 rows.
    const QStringList commands[] = {{"push"}, {"preset", "check"}, {"response", "--channel", "3"}};
    for (const QStringList& command : commands)
        for (const auto& f : files)
            QTest::addRow("%s: %s", qPrintable(command.first()), f.file) << command << f.file << f.reason;
}

void TestPresetCommand::badFile()
{
    QFETCH(QStringList, command);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const QString bad = path("bad/" + file);
    const FullRun r = vqdToolAlone(command + QStringList{bad}, m_noProcessor.path());
    QVERIFY2(r.err.contains("vqd-tool: " + bad + ": " + reason + "\n"), qPrintable(r.err));
    QCOMPARE(r.code, Failed);
    // Refused before it looked for a processor.
    QVERIFY2(!r.err.contains("No device connected"), qPrintable(r.err));
    // preset check also prints its own verdict on standard output, so only push and response are
    // held to printing nothing there.
    if (command.first() != "preset")
        QCOMPARE(r.out, QString());
}

void TestPresetCommand::firmwareFileRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::addRow("FIFO") << "fifo.jsah"
                          << "not a regular file";
    QTest::addRow("100 MB") << "huge.bin"
                            << "larger than 16777216 bytes, no firmware file is that large";
    QTest::addRow("folder") << "folder.jsah"
                            << "is a directory";
    QTest::addRow("missing") << "missing.bin"
                             << "no such file";
    QTest::addRow("9 bytes") << "short.bin"
                             << "not a firmware file: the file has 9 bytes or fewer";
}

void TestPresetCommand::firmwareFileRefused()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const QString bad = path("bad/" + file);
    // check and flash must give the same reason, and it must be standard error's only line.
    for (const char* command : {"check", "flash"}) {
        const FullRun r = vqdToolAlone({"firmware", command, bad}, m_noProcessor.path());
        QCOMPARE(r.err, "vqd-tool: " + bad + ": " + reason + "\n");
        QCOMPARE(r.code, Failed);
    }
}

void TestPresetCommand::pullToUnwritablePath_data()
{
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("reason");
    QTest::addRow("no such folder") << "bad/none/x.jsah"
                                    << "cannot write: no such file or directory";
    QTest::addRow("a folder") << "bad/folder.jsah"
                              << "cannot write: is a directory";
    QTest::addRow("below a file") << "base.jsah/x.jsah"
                                  << "cannot write: not a directory";
    QTest::addRow("a FIFO") << "bad/fifo.jsah"
                            << "cannot write: not a regular file";
    // A link to a folder names the folder, which no file replaces.
    QTest::addRow("a link to a folder") << "bad/folder-link.jsah"
                                        << "cannot write: is a directory";
}

void TestPresetCommand::pullToUnwritablePath()
{
    QFETCH(QString, out);
    QFETCH(QString, reason);
    // The output path is judged before any processor is looked for. Standard error must hold that
    // reason and nothing else, with no missing-device line.
    const FullRun r = vqdToolAlone({"pull", path(out)}, m_noProcessor.path());
    QCOMPARE(r.err, "vqd-tool: " + path(out) + ": " + reason + "\n");
    QCOMPARE(r.code, Failed);
}

QTEST_GUILESS_MAIN(TestPresetCommand)
#include "test_presetcommand.moc"
