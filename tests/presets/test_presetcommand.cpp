#include "PresetFixtures.h"

#include "ParameterImage.h"
#include "PresetDocument.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vqd;
using namespace fixtures;

namespace {
struct Run
{
    int code;
    QString out;
};

Run vqdTool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VQD_TOOL), args);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput())};
}

Run tool(const QStringList& args)
{
    return vqdTool(QStringList{"preset"} + args);
}

// The response at 1000 Hz from the output of `vqd-tool response`.
double responseAt1000(const QString& output)
{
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
    void diff_data();
    void diff();
    void diffOfUnreadableFile();
    void responseOfPresetFile();
    void usage();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    void writeDamaged(const QString& name, bool single, const std::function<void(QJsonObject&)>& damage);

    QTemporaryDir m_dir;
    ParameterImage m_image;
};

void TestPresetCommand::writeDamaged(const QString& name, bool single,
                                     const std::function<void(QJsonObject&)>& damage)
{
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
    QVERIFY(doc.write(path("whole-named-single.jssh"), false));
    writeDamaged("noinfo.jsah", false, [](QJsonObject& r) { r.remove("data_info"); });
    writeDamaged("noclient.jsah", false, [](QJsonObject& r) { r.remove("client"); });
    writeDamaged("group2.jsah", false, [](QJsonObject& r) {
        QJsonArray data = r["data"].toArray();
        QJsonObject g = data[2].toObject();
        g.remove("output");
        data[2] = g;
        r["data"] = data;
    });
    writeDamaged("group0.jsah", false, [](QJsonObject& r) {
        QJsonArray data = r["data"].toArray();
        data[0] = QJsonObject{{"music", 1}};
        r["data"] = data;
    });
    QVERIFY(writeBytes(path("plain.jssh"), QJsonDocument(documentOf(m_image, true)).toJson()));

    ParameterImage edited;
    edited.initialise();
    edited.output(2).setBandGain(11, 615);
    PresetDocument(edited).write(path("eq.jssh"), true);
    edited.output(2).setBandGain(11, 580);
    PresetDocument(edited).write(path("eq2.jssh"), true);
    edited.output(0).setDelay(60);
    edited.output(0).setHighPassSlope(8);
    edited.system().setRole(11, 0);
    edited.setGroupName(2, "Jazz");
    edited.output(5, ParameterImage::Copy::Working, 2).setMixerLevel(3, 40);
    PresetDocument(edited).write(path("edited.jsah"), false);

    // One change of every kind of field, each shown in its own unit.
    ParameterImage kinds;
    kinds.initialise();
    kinds.system().setMasterGain(12);
    kinds.system().setMasterOn(false);
    kinds.system().setRole(3, 22);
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
    QTest::addRow("no client: refused without a message") << "noclient.jsah" << 1 << "unreadable\n";
    QTest::addRow("group 2") << "group2.jsah" << 1 << "Failed to read preset for group 2\n";
    QTest::addRow("group 0") << "group0.jsah" << 1
                             << "No sound effect name data\nFailed to read preset for group 0\n";
    QTest::addRow("plain JSON") << "plain.jssh" << 1 << "unreadable\n";
    QTest::addRow("no such file") << "missing.jssh" << 1 << "unreadable\n";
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
    root.insert("fileType", "single");
    QVERIFY(writeBytes(path("wrong.json"), QJsonDocument(root).toJson()));
    Run r = tool({"pack", path("wrong.json"), path("wrong.jsah")});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QString("Not All Presets\n"));
    QVERIFY(!QFile::exists(path("wrong.jsah")));

    root.insert("fileType", "complete");
    root.remove("system");
    QVERIFY(writeBytes(path("nosystem.json"), QJsonDocument(root).toJson()));
    r = tool({"pack", path("nosystem.json"), path("nosystem.jsah")});
    QCOMPARE(r.out, QString("No valid system data available\n"));
    QCOMPARE(r.code, 1);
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
    QTest::addRow("whole machine") << "base.jsah"
                                   << "edited.jsah" << 1
                                   << "CH-12 role: R-Subwoofer -> Null\n"
                                      "CH-1 delay: 0.000ms -> 1.250ms\n"
                                      "CH-1 high-pass slope: -12dB/Oct -> off\n"
                                      "CH-3 EQ 12 gain: +0.0dB -> -2.0dB\n"
                                      "P2 name: \"               \" -> \"Jazz\"\n"
                                      "P2 CH-6 mixer input 3: 0 -> 40\n";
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
    const Run r = tool({"diff", path("base.jssh"), path("plain.jssh")});
    QCOMPARE(r.code, 2);
    QVERIFY(r.out.isEmpty());
}

void TestPresetCommand::responseOfPresetFile()
{
    ParameterImage boosted;
    boosted.initialise();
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
    QCOMPARE(vqdTool({"response", path("plain.jssh")}).code, 1);
    QCOMPARE(vqdTool({"response", "--channel", "2", "a", "b"}).code, 2);
}

void TestPresetCommand::usage()
{
    QCOMPARE(tool({}).code, 2);
    QCOMPARE(tool({"check"}).code, 2);
    QCOMPARE(tool({"frobnicate", "x"}).code, 2);
}

QTEST_GUILESS_MAIN(TestPresetCommand)
#include "test_presetcommand.moc"
