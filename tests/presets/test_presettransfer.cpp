/*
 * Qt Test cases run vqd-tool push, pull and preset diff as child processes against one vqd-sim
 * started for the whole class. They check the order and payload of every request frame the
 * simulator logs in hex. newFrames returns only the frames logged since its previous call, so each
 * case calls it first to skip earlier traffic. tool() points each run at the simulator transport,
 * the runtime folder where the simulator was started, and a private config folder. noProcessor
 * passes an empty runtime folder instead, so the tool finds no device.
 */
#include "PresetFixtures.h"

#include "ParameterImage.h"
#include "PresetDocument.h"
#include "SimProcess.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace vqd;
using namespace fixtures;

namespace {
// A request frame as the simulated processor logged it.
struct Frame
{
    int kind;
    int group;
    int cls;
    int id;
    int dataId;
    QByteArray payload;
};
constexpr int Write = 0xA1;
constexpr int Read = 0xA2;
constexpr int OutputClass = 4;
constexpr int SystemClass = 9;
constexpr int WholeBlock = 0x77;
// The master-on byte within the payload of a master item write.
constexpr int MasterOnInItem = sys::MasterOn - sys::itemOffset(sysid::Master);

QVector<Frame> framesOf(const QByteArray& log)
{
    QVector<Frame> frames;
    for (const QByteArray& line : log.split('\n')) {
        const QByteArray f = QByteArray::fromHex(line);
        if (f.size() < 16)
            continue;
        const auto at = [&f](int i) { return int(quint8(f[i])); };
        // Fields are read at fixed offsets: kind at 4, group at 6, class at 7, id at 8, data id at
        // 9, and the payload from 14. The payload length is little-endian in bytes 12 and 13, so
        // 0x28 and 0x01 give 0x128, which is 296. Lines shorter than 16 bytes, such as the empty
        // last line, are skipped.
        frames.append({at(4), at(6), at(7), at(8), at(9), f.mid(14, at(12) | at(13) << 8)});
    }
    return frames;
}
} // namespace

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
        // `code` is -1 when the tool did not exit normally.
        int code;
        QString out;
        QString err;
    };
    Run tool(const QStringList& args, const QString& runtimeDir = QString());
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The frames the processor has received since the last call.
    QVector<Frame> newFrames();

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_sim;
    int m_logRead = 0;
};

QVector<Frame> TestPresetTransfer::newFrames()
{
    const QByteArray log = readBytes(path("sim.log"));
    const QByteArray fresh = log.mid(m_logRead);
    m_logRead = log.size();
    return framesOf(fresh);
}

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
    // The simulator runs in m_dir and logs every frame it receives to sim.log, which newFrames
    // reads.
    QVERIFY(startSimProcess(*m_sim, QStringLiteral(VQD_SIM_BINARY), m_dir.path(),
                            {"--name", "r260", "--log", path("sim.log")}));
}

void TestPresetTransfer::cleanupTestCase()
{
    stopSimProcess(m_sim.get());
}

void TestPresetTransfer::pushThenPullGivesBackTheMachine()
{
    ParameterImage tuned;
    tuned.initialise();
    const ImageLock lock(tuned);
    tuned.output(2).setBandGain(11, 580);
    tuned.output(0).setDelay(60);
    tuned.output(7).setHighPassFrequency(80);
    tuned.system().setMasterGain(20);
    tuned.system().setRole(11, 0);
    tuned.setGroupName(0, "Studio A"); // not the file's name: the file's own names are kept
    // The processor keeps 13 name bytes: names that fit come back as they went.
    for (int g = 1; g < 7; ++g) {
        tuned.setGroupName(g, QString("Slot %1").arg(g));
        // Byte 14 is cleared here to match how it comes back.
        tuned.groupBytes(lock, g)[14] = 0; // and byte 14 comes back cleared
    }
    tuned.setGroupName(2, "Jazz");
    tuned.output(5, ParameterImage::Copy::Working, 2).setMixerLevel(3, 40);
    for (int g = 1; g < 7; ++g)
        std::memcpy(tuned.groupBytes(lock, g) + 296, tuned.groupBytes(lock, 0) + 296, 3960 - 296);
    QVERIFY(PresetDocument(tuned).write(path("tuned.jsah"), false));

    // This call discards whatever the simulator logged before the push.
    newFrames();
    const Run push = tool({"push", path("tuned.jsah")});
    QCOMPARE(push.code, 0);
    QCOMPARE(push.err, QString()); // no progress on a pipe

    // Frame by frame: master off, system parts, the current program's blocks,
    // each slot's name and blocks, master on; the program's name on its own.
    QVector<Frame> writes;
    for (const Frame& f : newFrames())
        if (f.kind == Write)
            writes.append(f);
    const auto isProgramName = [](const Frame& f) {
        return f.cls == SystemClass && f.id == sysid::GroupName && f.group == 0;
    };
    // The program's name frame may come anywhere, so it is found, checked and removed before the
    // order is checked.
    const auto name = std::find_if(writes.begin(), writes.end(), isProgramName);
    QVERIFY(name != writes.end());
    QCOMPARE(name->payload, area(tuned.groupBytes(lock, 0), 15) + QByteArray(1, '\0'));
    writes.erase(name);
    // The remaining 98 frames are: 1 master-off, 6 system parts, 12 program blocks, 6 slots × (1
    // name + 12 blocks) = 78, and 1 master-on.
    QCOMPARE(writes.size(), 98);
    const auto isSystem = [](const Frame& f, int id) {
        return f.cls == SystemClass && f.id == id && f.group == 0;
    };
    QVERIFY(isSystem(writes.first(), sysid::Master) && writes.first().payload.at(MasterOnInItem) == 0);
    QVERIFY(isSystem(writes.last(), sysid::Master) && writes.last().payload.at(MasterOnInItem) == 1);
    const int parts[] = {sysid::Sources,   sysid::Master,        sysid::RolesLow,
                         sysid::RolesHigh, sysid::CurrentPreset, sysid::BootSettings};
    for (int i = 0; i < 6; ++i)
        QVERIFY2(isSystem(writes[1 + i], parts[i]), qPrintable(QString::number(i)));
    for (int i = 0; i < 6; ++i) {
        // The master part is skipped because it is sent with the master switched off, so its
        // payload differs from the stored bytes.
        if (parts[i] != sysid::Master) // goes with the master switched off
            QCOMPARE(writes[1 + i].payload, area(tuned.systemBytes(lock) + 8 * i, 8));
    }
    int at = 7;
    for (int g = 0; g < 7; ++g) {
        if (g > 0) {
            const Frame& n = writes[at++];
            QVERIFY(n.cls == SystemClass && n.id == sysid::GroupName && n.group == g);
            QCOMPARE(n.payload, area(tuned.groupBytes(lock, g), 15) + QByteArray(1, '\0'));
        }
        for (int c = 0; c < 12; ++c) {
            const Frame& b = writes[at++];
            QVERIFY2(b.cls == OutputClass && b.group == g && b.id == c && b.dataId == 0,
                     qPrintable(QString("group %1 channel %2").arg(g).arg(c)));
            QCOMPARE(b.payload, area(tuned.outputBytes(lock, c, ParameterImage::Copy::Working, g), 296));
        }
    }
    // 7 + 12 + 78 = 97 frames are checked here, which leaves index 97 for the master-on frame.
    QCOMPARE(at, 97);

    const Run pull = tool({"pull", path("pulled.jsah")});
    QCOMPARE(pull.code, 0);
    QCOMPARE(pull.err, QString());
    QVector<Frame> slotReads;
    for (const Frame& f : newFrames()) {
        QVERIFY(f.kind != Write);
        if (f.kind == Read && f.cls == OutputClass && f.group > 0)
            slotReads.append(f);
    }
    // The 72 reads are 6 slots × 12 outputs. Read i is for group 1 + i / 12 and output i % 12, so
    // i = 13 is group 2, output 1.
    QCOMPARE(slotReads.size(), 72);
    for (int i = 0; i < 72; ++i)
        QVERIFY(slotReads[i].group == 1 + i / 12 && slotReads[i].id == i % 12 &&
                slotReads[i].dataId == WholeBlock);

    // Everything the link carries comes back; the slots' music blocks are never transferred.
    const Run diff = tool({"preset", "diff", path("tuned.jsah"), path("pulled.jsah")});
    QStringList lines = diff.out.split('\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    // Lines starting with "P1 music " to "P6 music " are dropped. Any line left is a difference in
    // something the link carries.
    lines = lines.filter(QRegularExpression("^(?!P[1-6] music )"));
    QVERIFY2(lines.isEmpty(), qPrintable(lines.join("\n")));
}

void TestPresetTransfer::pushSinglePreset()
{
    ParameterImage tuned;
    tuned.initialise();
    const ImageLock lock(tuned);
    tuned.output(4).setBandGain(3, 650);
    tuned.setGroupName(0, "Live");
    QVERIFY(PresetDocument(tuned).write(path("Rock Hall.jssh"), true));
    newFrames();
    const Run push = tool({"push", path("Rock Hall.jssh")});
    QCOMPARE(push.code, 0);
    QCOMPARE(push.err, QString());
    // Master off, the twelve blocks of the current program, master on; the name on its own.
    QVector<Frame> writes;
    for (const Frame& f : newFrames())
        if (f.kind == Write && !(f.cls == SystemClass && f.id == sysid::GroupName))
            writes.append(f);
    // The 14 frames are master-off, the program's 12 blocks, then master-on.
    QCOMPARE(writes.size(), 14);
    QVERIFY(writes.first().cls == SystemClass && writes.first().id == sysid::Master &&
            writes.first().payload.at(MasterOnInItem) == 0);
    QVERIFY(writes.last().cls == SystemClass && writes.last().id == sysid::Master &&
            writes.last().payload.at(MasterOnInItem) == 1);
    for (int c = 0; c < 12; ++c)
        QVERIFY(writes[1 + c].cls == OutputClass && writes[1 + c].group == 0 && writes[1 + c].id == c &&
                writes[1 + c].payload == area(tuned.outputBytes(lock, c), 296));

    const Run pull = tool({"pull", path("after-single.jsah")});
    QCOMPARE(pull.code, 0);
    ParameterImage pulled;
    pulled.initialise();
    QVERIFY(PresetDocument(pulled).read(path("after-single.jsah"), false));
    QCOMPARE(pulled.output(4).bandGain(3), 650);
    // The name stored in the file comes back, not the file's base name.
    QCOMPARE(pulled.groupName(0), QString("Live"));
}

void TestPresetTransfer::refusedFileNeverConnects()
{
    newFrames();
    QVERIFY(writeBytes(path("broken.jsah"), "not a preset"));
    Run r = tool({"push", path("broken.jsah")});
    QCOMPARE(r.code, 1);
    // A refused file exits with 1, and the message gives the tool's name, the path and the reason.
    QCOMPARE(r.err, "vqd-tool: " + path("broken.jsah") + ": not a preset file: no preset document in it\n");

    // A single-preset document is written under a whole-machine name, and push refuses it for not
    // holding all presets.
    QJsonObject root = documentOf(ParameterImage(), true);
    QVERIFY(writeScrambled(path("single-as-whole.jsah"), root));
    r = tool({"push", path("single-as-whole.jsah")});
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err, "vqd-tool: " + path("single-as-whole.jsah") + ": not a preset file: Not All Presets\n");
    // The processor heard nothing of either.
    QVERIFY(newFrames().isEmpty());
}

void TestPresetTransfer::noProcessor()
{
    QTemporaryDir empty;
    const Run push = tool({"push", path("tuned.jsah")}, empty.path());
    QCOMPARE(push.code, 3);
    // Without a simulator, push and pull exit with 3, and pull creates no file.
    QCOMPARE(push.err, QString("No device connected\n"));
    const Run pull = tool({"pull", path("never.jsah")}, empty.path());
    QCOMPARE(pull.code, 3);
    QCOMPARE(pull.err, QString("No device connected\n"));
    QVERIFY(!QFile::exists(path("never.jsah")));
}

QTEST_GUILESS_MAIN(TestPresetTransfer)
#include "test_presettransfer.moc"
