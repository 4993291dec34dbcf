#include "PresetFixtures.h"

#include "ParameterImage.h"
#include "PresetDocument.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

using namespace vqd;
using namespace fixtures;

// vqd-tool pull and push against a running vqd-sim, as an installer would use them.
class TestPresetTransfer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void pushThenPullGivesBackTheMachine();
    void pushSinglePreset();
    void refusedFileNeverConnects();
    void noProcessor();

private:
    struct Run
    {
        int code;
        QString out;
        QString err;
    };
    Run tool(const QStringList& args, const QString& runtimeDir = QString());
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_sim;
};

TestPresetTransfer::Run TestPresetTransfer::tool(const QStringList& args, const QString& runtimeDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VQD_TRANSPORT", "sim");
    env.insert("XDG_RUNTIME_DIR", runtimeDir.isEmpty() ? m_dir.path() : runtimeDir);
    // The device claim lives in the settings store: keep it out of the user's.
    env.insert("XDG_CONFIG_HOME", path("config"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VQD_TOOL), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

void TestPresetTransfer::initTestCase()
{
    m_sim = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", m_dir.path());
    m_sim->setProcessEnvironment(env);
    m_sim->start(QStringLiteral(VQD_SIM_BINARY), {"--name", "r260"});
    QVERIFY(m_sim->waitForStarted(5000));
    QVERIFY(m_sim->waitForReadyRead(5000)); // its first line says what it serves
}

void TestPresetTransfer::cleanupTestCase()
{
    if (m_sim) {
        m_sim->terminate();
        m_sim->waitForFinished(5000);
    }
}

void TestPresetTransfer::pushThenPullGivesBackTheMachine()
{
    ParameterImage tuned;
    tuned.initialise();
    tuned.output(2).setBandGain(11, 580);
    tuned.output(0).setDelay(60);
    tuned.output(7).setHighPassFrequency(80);
    tuned.system().setMasterGain(20);
    tuned.system().setRole(11, 0);
    tuned.setGroupName(0, "Studio A"); // not the file's name: the file's own names are kept
    // The processor keeps 13 name bytes: names that fit come back as they went.
    for (int g = 1; g < 7; ++g) {
        tuned.setGroupName(g, QString("Slot %1").arg(g));
        tuned.groupBytes(g)[14] = 0; // and byte 14 comes back cleared
    }
    tuned.setGroupName(2, "Jazz");
    tuned.output(5, ParameterImage::Copy::Working, 2).setMixerLevel(3, 40);
    for (int g = 1; g < 7; ++g)
        std::memcpy(tuned.groupBytes(g) + 296, tuned.groupBytes(0) + 296, 3960 - 296);
    QVERIFY(PresetDocument(tuned).write(path("tuned.jsah"), false));

    const Run push = tool({"push", path("tuned.jsah")});
    QCOMPARE(push.code, 0);
    QVERIFY2(push.err.endsWith("push: 98/98\n"), qPrintable(push.err));

    const Run pull = tool({"pull", path("pulled.jsah")});
    QCOMPARE(pull.code, 0);
    QVERIFY2(pull.err.endsWith("pull: 72/72\n"), qPrintable(pull.err));

    // Everything the link carries comes back; the slots' music blocks are never transferred.
    const Run diff = tool({"preset", "diff", path("tuned.jsah"), path("pulled.jsah")});
    QStringList lines = diff.out.split('\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    lines = lines.filter(QRegularExpression("^(?!P[1-6] music )"));
    QVERIFY2(lines.isEmpty(), qPrintable(lines.join("\n")));
}

void TestPresetTransfer::pushSinglePreset()
{
    ParameterImage tuned;
    tuned.initialise();
    tuned.output(4).setBandGain(3, 650);
    tuned.setGroupName(0, "Live");
    QVERIFY(PresetDocument(tuned).write(path("Rock Hall.jssh"), true));
    const Run push = tool({"push", path("Rock Hall.jssh")});
    QCOMPARE(push.code, 0);
    QVERIFY2(push.err.endsWith("push: 14/14\n"), qPrintable(push.err));

    const Run pull = tool({"pull", path("after-single.jsah")});
    QCOMPARE(pull.code, 0);
    ParameterImage pulled;
    pulled.initialise();
    QVERIFY(PresetDocument(pulled).read(path("after-single.jsah"), false));
    QCOMPARE(pulled.output(4).bandGain(3), 650);
    QCOMPARE(pulled.groupName(0), QString("Live"));
}

void TestPresetTransfer::refusedFileNeverConnects()
{
    QVERIFY(writeBytes(path("broken.jsah"), "not a preset"));
    Run r = tool({"push", path("broken.jsah")});
    QCOMPARE(r.code, 1);
    QVERIFY(!r.err.contains("push:"));

    QJsonObject root = documentOf(ParameterImage(), true);
    QVERIFY(writeScrambled(path("single-as-whole.jsah"), root));
    r = tool({"push", path("single-as-whole.jsah")});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, QString("Not All Presets\n"));
}

void TestPresetTransfer::noProcessor()
{
    QTemporaryDir empty;
    const Run push = tool({"push", path("tuned.jsah")}, empty.path());
    QCOMPARE(push.code, 1);
    QCOMPARE(push.err, QString("No device connected\n"));
    const Run pull = tool({"pull", path("never.jsah")}, empty.path());
    QCOMPARE(pull.code, 1);
    QVERIFY(!QFile::exists(path("never.jsah")));
}

QTEST_GUILESS_MAIN(TestPresetTransfer)
#include "test_presettransfer.moc"
