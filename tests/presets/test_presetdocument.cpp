/*
 * Tests PresetDocument, which writes a ParameterImage to scrambled JSON preset files and reads
 * them back, in single-preset and whole-machine forms. Before each test, init fills m_source with
 * one pattern and resets m_image. Tests build documents from m_source with fixture helpers, damage
 * them with Mutation closures made by removeKey, setValue and both, write them scrambled, then
 * read them into m_image while m_sink records the notices. Checks compare byte areas of the image
 * before and after a read, to show which regions a read may change and that a refused file changes
 * nothing. Save tests run writes through asUnprivileged and check the error text and the files
 * left in the folder.
 */
#include "PresetFixtures.h"
#include "Unprivileged.h"

#include "ParameterImage.h"
#include "PresetDocument.h"
#include "PresetScrambler.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/stat.h>

using namespace vqd;
using namespace fixtures;
using Copy = ParameterImage::Copy;
using Mutation = std::function<void(QJsonObject&)>;
// Registering the std::function type lets it be used as a QTest data column and fetched with
// QFETCH.
Q_DECLARE_METATYPE(Mutation)

namespace {
// A fixed upload time makes two writes of the same image byte-identical, which roundTrip compares.
const QString Time = QStringLiteral("2026.01.02 03:04:05.006 Fri");

// Edits the object at a path of keys and array indices inside the document.
void edit(QJsonObject& root, const QStringList& path, const std::function<void(QJsonValueRef)>& change)
{
    // QJsonValue::toArray and toObject return copies, so each level edits its copy and assigns it
    // back through ref on the way out; without that write-back the change would be lost. A segment
    // that parses as an integer indexes an array, any other is an object key. For example,
    // {"data", "0", "group_name"} reads key data, then element 0, then key group_name. A key made
    // only of digits therefore cannot be addressed.
    std::function<void(QJsonValueRef, int)> walk = [&](QJsonValueRef ref, int depth) {
        if (depth == path.size()) {
            change(ref);
            return;
        }
        bool isIndex = false;
        const int index = path[depth].toInt(&isIndex);
        if (isIndex) {
            QJsonArray a = ref.toArray();
            walk(a[index], depth + 1);
            ref = a;
        } else {
            QJsonObject o = ref.toObject();
            walk(o[path[depth]], depth + 1);
            ref = o;
        }
    };
    // The first segment is always treated as a key of root, so the path must hold at least one
    // entry. Walking starts at depth 1 for that reason.
    QJsonObject o = root;
    walk(o[path[0]], 1);
    root = o;
}

// A one-key path is removed from root directly, because edit needs a non-empty parent path. Longer
// paths edit the parent object and drop its last key.
Mutation removeKey(const QStringList& path)
{
    return [path](QJsonObject& root) {
        if (path.size() == 1) {
            root.remove(path[0]);
            return;
        }
        edit(root, path.mid(0, path.size() - 1), [&](QJsonValueRef ref) {
            QJsonObject o = ref.toObject();
            o.remove(path.last());
            ref = o;
        });
    };
}

// Non-const operator[] inserts missing keys as null, and toObject turns null into an empty object,
// so missing objects along the path are created. This lets setValue add keys as well as replace
// them.
Mutation setValue(const QStringList& path, const QJsonValue& value)
{
    return [path, value](QJsonObject& root) { edit(root, path, [&](QJsonValueRef ref) { ref = value; }); };
}

// Applies a and then b to the same root. It is used to cause two faults at once, so a test can
// check which check reports first.
Mutation both(const Mutation& a, const Mutation& b)
{
    return [a, b](QJsonObject& root) {
        a(root);
        b(root);
    };
}
} // namespace

// Each slot below is a QTest case, and QTest calls init before each one. The temporary folder
// lasts for the whole run, so files written under the same name in different tests replace each
// other.
class TestPresetDocument : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void scramblerIsItsOwnInverseAndRestartsEveryBlock();
    void documentIsCompactSortedIntegers();
    void roundTrip_data();
    void roundTrip();
    void refusedFileChangesNothing_data();
    void refusedFileChangesNothing();
    void englishTexts();
    void wrongKindWhateverWasLoadedBefore_data();
    void wrongKindWhateverWasLoadedBefore();
    void plainJsonFailsSilently_data();
    void plainJsonFailsSilently();
    void textAfterLineFeedIsIgnored();
    void wholeMachineFileWithThreeGroups();
    void oversizedArraysAndNonNumbers();
    void recordsCarryForward();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();

private:
    // Gives a file name inside the shared temporary folder.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    // Holds the pattern from scribble(…, 1) and serves as the writer's image in most tests.
    ParameterImage m_source;
    // The image that reads load into. Tests scribble it with a different value so that any byte a
    // read leaves untouched stays different from m_source.
    ParameterImage m_image;
    // Collects each notice a PresetDocument raises. It is cleared in init so every test starts
    // with an empty list.
    RecordingSink m_sink;
};

void TestPresetDocument::init()
{
    m_source.initialise();
    scribble(m_source, 1);
    m_image.initialise();
    m_sink.notices.clear();
}

// Scrambling zeros exposes the mask directly: byte i must equal Mask[i % BlockLength], so the mask
// starts again at each block. Three full blocks plus 5 bytes cover that restart and a partial last
// block.
void TestPresetDocument::scramblerIsItsOwnInverseAndRestartsEveryBlock()
{
    const QByteArray zeros(3 * scrambler::BlockLength + 5, '\0');
    const QByteArray scrambled = scrambler::apply(zeros);
    QCOMPARE(scrambled.size(), zeros.size());
    for (int i = 0; i < scrambled.size(); ++i)
        QCOMPARE(quint8(scrambled[i]), scrambler::Mask[i % scrambler::BlockLength]);
    // Applying the scrambler twice must return the text, and applying it once must change it.
    const QByteArray text = "{\"client\":{}} and more text than one block holds, to cross a block boundary";
    QCOMPARE(scrambler::apply(scrambler::apply(text)), text);
    QVERIFY(scrambler::apply(text) != text);
}

// A compact re-serialization of the parsed text must match it exactly. Because QJsonDocument sorts
// keys, this shows the text is compact, key-sorted and writes numbers as integers.
void TestPresetDocument::documentIsCompactSortedIntegers()
{
    const ImageLock sourceLock(m_source);
    const QByteArray text = PresetDocument(m_source).documentText(false);
    QCOMPARE(QJsonDocument::fromJson(text).toJson(QJsonDocument::Compact), text);
    QVERIFY(!text.contains('\n'));
    // Top-level members in ascending key order.
    const QByteArrayList members = {"{\"client\":{", "},\"data\":[", "],\"data_info\":{",
                                    "},\"fileType\":\"complete\",\"ozy\":{", "},\"system\":["};
    // indexOf returns -1 for a missing member, which fails at > last. Each found member must
    // appear after the previous one.
    int last = -1;
    for (const QByteArray& m : members) {
        const int at = text.indexOf(m);
        QVERIFY2(at > last, m.constData());
        last = at;
    }
    QVERIFY(text.endsWith("]}"));
    const QJsonObject root = QJsonDocument::fromJson(text).object();
    // The whole-machine form holds 40 system values and 7 groups. Each group has 16 name values,
    // one music array and 12 output arrays, and the last output array holds 296 values.
    QCOMPARE(root.value("system").toArray().size(), 40);
    QCOMPARE(root.value("data").toArray().size(), 7);
    const QJsonObject group = root.value("data").toArray().at(0).toObject();
    QCOMPARE(group.keys(), QStringList({"group_name", "music", "output"}));
    QCOMPARE(group.value("group_name").toArray().size(), 16);
    QCOMPARE(group.value("music").toObject().value("music").toArray().size(), 1);
    const QJsonArray outputs = group.value("output").toObject().value("output").toArray();
    QCOMPARE(outputs.size(), 12);
    QCOMPARE(outputs.at(11).toArray().size(), 296);
    // Output values are written as the integer value of each image byte.
    QCOMPARE(outputs.at(0).toArray().at(0).toInt(), int(m_source.outputBytes(sourceLock, 0)[0]));
    // The single form marks fileType as single, has no system array, and holds one group object in
    // data instead of an array.
    const QJsonObject single = QJsonDocument::fromJson(PresetDocument(m_source).documentText(true)).object();
    QCOMPARE(single.value("fileType").toString(), QString("single"));
    QVERIFY(!single.contains("system"));
    QVERIFY(single.value("data").isObject());
}

void TestPresetDocument::roundTrip_data()
{
    QTest::addColumn<bool>("single");
    QTest::addRow("single preset") << true;
    QTest::addRow("whole machine") << false;
}

// Writes m_source, loads it into a differently scribbled m_image, and checks byte areas. Group
// bytes 0..15 and 296..3959 come from the file, bytes 16..295 keep their old contents, and the
// shadow copy matches the working copy afterwards. A second write of the loaded image must give
// the same file bytes, so the read also kept every record the write emits.
void TestPresetDocument::roundTrip()
{
    const ImageLock lock(m_image);
    const ImageLock sourceLock(m_source);
    QFETCH(bool, single);
    const QString first = path(single ? "a.jssh" : "a.jsah");
    const QString second = path(single ? "b.jssh" : "b.jsah");
    PresetDocument writer(m_source);
    writer.setFixedUploadTime(Time);
    QVERIFY(writer.write(first, single));

    scribble(m_image, 9);
    // These areas are taken before the read so the test can show the read left them alone.
    const QByteArray untouchedSystem = area(m_image.systemBytes(lock) + 40, 56);
    const QByteArray untouchedHeader = area(m_image.groupBytes(lock, 0) + 16, 280);
    const QByteArray slotsBefore = area(m_image.groupBytes(lock, 1), 6 * layout::GroupSize);
    PresetDocument reader(m_image, &m_sink);
    QVERIFY(reader.read(first, single));
    QVERIFY(m_sink.notices.isEmpty());
    QCOMPARE(reader.lastFileType(), single ? QString("single") : QString("complete"));

    QCOMPARE(area(m_image.groupBytes(lock, 0), 16), area(m_source.groupBytes(sourceLock, 0), 16));
    QCOMPARE(area(m_image.groupBytes(lock, 0) + 296, 3960 - 296),
             area(m_source.groupBytes(sourceLock, 0) + 296, 3960 - 296));
    QCOMPARE(area(m_image.groupBytes(lock, 0) + 16, 280), untouchedHeader);
    QCOMPARE(area(m_image.groupBytes(lock, 0, Copy::Shadow), 3960), area(m_image.groupBytes(lock, 0), 3960));
    QCOMPARE(area(m_image.systemBytes(lock) + 40, 56), untouchedSystem);
    // A single preset may only touch group 0. The whole form also loads system bytes 0..39 and
    // groups 1 to 6.
    if (single) {
        QCOMPARE(area(m_image.groupBytes(lock, 1), 6 * layout::GroupSize), slotsBefore);
    } else {
        QCOMPARE(area(m_image.systemBytes(lock), 40), area(m_source.systemBytes(sourceLock), 40));
        QCOMPARE(area(m_image.systemBytes(lock, Copy::Shadow), 96), area(m_image.systemBytes(lock), 96));
        for (int g = 1; g < 7; ++g) {
            QCOMPARE(area(m_image.groupBytes(lock, g), 16), area(m_source.groupBytes(sourceLock, g), 16));
            QCOMPARE(area(m_image.groupBytes(lock, g) + 296, 3960 - 296),
                     area(m_source.groupBytes(sourceLock, g) + 296, 3960 - 296));
        }
    }

    reader.setFixedUploadTime(Time);
    QVERIFY(reader.write(second, single));
    QCOMPARE(readBytes(second), readBytes(first));
}

// Each row damages a valid document and lists the exact notices expected. An empty list means the
// read must fail without any notice, as it does for client faults.
void TestPresetDocument::refusedFileChangesNothing_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<Mutation>("damage");
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    const QString info = "音效信息缺失";
    const QString model = "非型号VQD-R260的音效文件";
    for (bool single : {true, false}) {
        const char* kind = single ? "single" : "whole";
        const QString wrongKind = single ? "非单机音效文件" : "非整机音效文件";
        QTest::addRow("%s: no data_info", kind) << single << removeKey({"data_info"}) << QStringList{info};
        QTest::addRow("%s: empty data_info", kind)
            << single << setValue({"data_info"}, QJsonObject()) << QStringList{info};
        QTest::addRow("%s: data_info not an object", kind)
            << single << setValue({"data_info"}, 7) << QStringList{info};
        QTest::addRow("%s: no client", kind) << single << removeKey({"client"}) << none;
        QTest::addRow("%s: empty client", kind) << single << setValue({"client"}, QJsonObject()) << none;
        QTest::addRow("%s: other kind", kind)
            << single << setValue({"fileType"}, single ? "complete" : "single") << QStringList{wrongKind};
        QTest::addRow("%s: no kind", kind) << single << removeKey({"fileType"}) << QStringList{wrongKind};
        QTest::addRow("%s: other model", kind)
            << single << setValue({"data_info", "data_machine_type"}, "VQD-R300") << QStringList{model};
        QTest::addRow("%s: other brand", kind)
            << single << setValue({"client", "company_brand"}, "0001") << QStringList{model};
        QTest::addRow("%s: empty ozy", kind)
            << single << setValue({"ozy"}, QJsonObject()) << QStringList{info};
        // The checks run in order and the first failure is the only one shown.
        QTest::addRow("%s: empty data_info before silent client", kind)
            << single << both(removeKey({"client"}), removeKey({"data_info"})) << QStringList{info};
        QTest::addRow("%s: silent client before kind", kind)
            << single << both(removeKey({"client"}), removeKey({"fileType"})) << none;
        QTest::addRow("%s: kind before model", kind)
            << single << both(removeKey({"fileType"}), setValue({"data_info", "data_machine_type"}, "X"))
            << QStringList{wrongKind};
        QTest::addRow("%s: model before ozy", kind)
            << single << both(removeKey({"ozy"}), setValue({"client", "company_brand"}, "X"))
            << QStringList{model};
    }

    // In the single form data is one object, so these paths use keys. The whole-form rows index a
    // group such as "0".
    QTest::addRow("single: no name") << true << removeKey({"data", "group_name"})
                                     << QStringList{"无音效名称数据"};
    QTest::addRow("single: empty music")
        << true << setValue({"data", "music"}, QJsonObject()) << QStringList{"无输入音效数据"};
    QTest::addRow("single: no output")
        << true << removeKey({"data", "output"}) << QStringList{"无输出音效数据"};
    // When data is not an object, the first group check reports it as a missing name.
    QTest::addRow("single: data not an object")
        << true << setValue({"data"}, QJsonArray{1}) << QStringList{"无音效名称数据"};

    QTest::addRow("whole: no system") << false << removeKey({"system"}) << QStringList{"无有效系统数据"};
    QTest::addRow("whole: empty system")
        << false << setValue({"system"}, QJsonArray()) << QStringList{"无有效系统数据"};
    QTest::addRow("whole: no data") << false << removeKey({"data"}) << QStringList{"无有效音效数据"};
    QTest::addRow("whole: data an object")
        << false << setValue({"data"}, QJsonObject{{"a", 1}}) << QStringList{"无有效音效数据"};
    // For group 0 the detail message comes before the message that names the group. The rows for
    // groups 4 and 6 expect only the group-numbered message.
    QTest::addRow("whole: group 0 without name")
        << false << removeKey({"data", "0", "group_name"})
        << QStringList{"无音效名称数据", "第0组预置音效数据读取失败"};
    QTest::addRow("whole: group 0 without music")
        << false << removeKey({"data", "0", "music"})
        << QStringList{"无输入音效数据", "第0组预置音效数据读取失败"};
    QTest::addRow("whole: group 0 with empty output")
        << false << setValue({"data", "0", "output"}, QJsonObject())
        << QStringList{"无输出音效数据", "第0组预置音效数据读取失败"};
    QTest::addRow("whole: group 0 not an object")
        << false << setValue({"data", "0"}, 5) << QStringList{"无音效名称数据", "第0组预置音效数据读取失败"};
    // Fails after the system record and groups 0..3 have been read: none of them may be stored.
    QTest::addRow("whole: group 4 without music")
        << false << removeKey({"data", "4", "music"}) << QStringList{"第4组预置音效数据读取失败"};
    QTest::addRow("whole: group 6 with empty name")
        << false << setValue({"data", "6", "group_name"}, QJsonArray())
        << QStringList{"第6组预置音效数据读取失败"};
}

void TestPresetDocument::refusedFileChangesNothing()
{
    QFETCH(bool, single);
    QFETCH(Mutation, damage);
    QFETCH(QStringList, messages);

    // The document is built from m_source and damaged in memory, then scrambled to disk, so only
    // the damage can cause the refusal.
    QJsonObject root = documentOf(m_source, single);
    damage(root);
    const QString file = path("damaged");
    QVERIFY(writeScrambled(file, root));

    scribble(m_image, 5);
    m_image.commitGroup0();
    // The snapshot covers the whole image, so any write, even to a group read before the failure,
    // makes the comparison fail.
    const QByteArray before = snapshot(m_image);
    PresetDocument document(m_image, &m_sink);
    const QJsonObject recordsBefore = document.records().client;

    QVERIFY(!document.read(file, single));
    QCOMPARE(m_sink.texts(), messages);
    QCOMPARE(snapshot(m_image), before);
    QCOMPARE(document.records().client, recordsBefore);
    // Every notice is an error that closes after 2200 ms. Wrong-kind messages use the Ok layout
    // and all others use Notice. When no notice is expected the loop checks nothing.
    for (const PresetNotice& n : m_sink.notices) {
        const bool kindMessage = n.id == PresetMessage::NotSingle || n.id == PresetMessage::NotWholeMachine;
        QCOMPARE(n.type, msgbox::Error);
        QCOMPARE(n.buttonLayout, kindMessage ? msgbox::Ok : msgbox::Notice);
        QCOMPARE(n.closeAfterMs, 2200);
    }
}

// setEnglish switches the notice texts to English. The model file read as single reports the wrong
// kind rather than the model, because the kind check runs first.
void TestPresetDocument::englishTexts()
{
    QJsonObject root = documentOf(m_source, false);
    setValue({"data", "2", "output"}, QJsonObject())(root);
    QVERIFY(writeScrambled(path("g2.jsah"), root));
    root = documentOf(m_source, false);
    setValue({"data_info", "data_machine_type"}, "other")(root);
    QVERIFY(writeScrambled(path("model.jsah"), root));

    PresetDocument document(m_image, &m_sink);
    document.setEnglish(true);
    QVERIFY(!document.read(path("g2.jsah"), false));
    QVERIFY(!document.read(path("model.jsah"), false));
    QVERIFY(!document.read(path("model.jsah"), true));
    QCOMPARE(m_sink.texts(), QStringList({"Failed to read preset for group 2",
                                          "Not a sound effect file for model VQD-R260", "Not PC Preset"}));
}

void TestPresetDocument::wrongKindWhateverWasLoadedBefore_data()
{
    QTest::addColumn<bool>("previousSingle");
    QTest::addColumn<bool>("fileSingle");
    for (bool previous : {true, false}) {
        QTest::addRow("single file opened as whole, after a %s file", previous ? "single" : "whole")
            << previous << true;
        QTest::addRow("whole file opened as single, after a %s file", previous ? "single" : "whole")
            << previous << false;
    }
}

// After a successful read, reading a file as the other kind must fail with the message for the
// kind that was asked for. lastFileType then reports the refused file's own kind, and the image
// stays as the earlier read left it.
void TestPresetDocument::wrongKindWhateverWasLoadedBefore()
{
    QFETCH(bool, previousSingle);
    QFETCH(bool, fileSingle);
    PresetDocument writer(m_source);
    QVERIFY(writer.write(path("previous"), previousSingle));
    QVERIFY(writer.write(path("file"), fileSingle));

    PresetDocument document(m_image, &m_sink);
    QVERIFY(document.read(path("previous"), previousSingle));
    const QByteArray before = snapshot(m_image);
    QVERIFY(!document.read(path("file"), !fileSingle));
    QCOMPARE(m_sink.texts(), QStringList{fileSingle ? "非整机音效文件" : "非单机音效文件"});
    QCOMPARE(document.lastFileType(), fileSingle ? QString("single") : QString("complete"));
    QCOMPARE(snapshot(m_image), before);
}

void TestPresetDocument::plainJsonFailsSilently_data()
{
    QTest::addColumn<bool>("indented");
    QTest::addRow("compact") << false;
    QTest::addRow("indented, with line feeds") << true;
}

// Unscrambled JSON, compact or indented, is refused without a notice and without changes. A
// missing file is refused silently as well.
void TestPresetDocument::plainJsonFailsSilently()
{
    QFETCH(bool, indented);
    const QJsonDocument doc(documentOf(m_source, true));
    QVERIFY(writeBytes(path("plain.jssh"),
                       doc.toJson(indented ? QJsonDocument::Indented : QJsonDocument::Compact)));
    const QByteArray before = snapshot(m_image);
    PresetDocument document(m_image, &m_sink);
    QVERIFY(!document.read(path("plain.jssh"), true));
    QVERIFY(m_sink.notices.isEmpty());
    QCOMPARE(snapshot(m_image), before);
    QVERIFY(!document.read(path("missing.jssh"), true));
    QVERIFY(m_sink.notices.isEmpty());
}

// Only the scrambled text before the first line feed is parsed, so the trailing non-JSON text does
// not cause a failure. Output 5 is compared as a sample of the loaded data.
void TestPresetDocument::textAfterLineFeedIsIgnored()
{
    const ImageLock lock(m_image);
    const ImageLock sourceLock(m_source);
    const QByteArray text = QJsonDocument(documentOf(m_source, true)).toJson(QJsonDocument::Compact);
    QVERIFY(writeBytes(path("lf.jssh"), scrambler::apply(text + "\n{trailing garbage")));
    PresetDocument document(m_image, &m_sink);
    QVERIFY(document.read(path("lf.jssh"), true));
    QCOMPARE(area(m_image.outputBytes(lock, 5), 296), area(m_source.outputBytes(sourceLock, 5), 296));
}

// A whole-machine file with only three groups loads bytes 296..3959 of groups 0 to 2 (296 + 3664 =
// 3960). Every byte of groups 3 to 6 must stay as it was.
void TestPresetDocument::wholeMachineFileWithThreeGroups()
{
    const ImageLock lock(m_image);
    const ImageLock sourceLock(m_source);
    QJsonObject root = documentOf(m_source, false);
    QJsonArray data = root.value("data").toArray();
    while (data.size() > 3)
        data.removeLast();
    root.insert("data", data);
    QVERIFY(writeScrambled(path("three.jsah"), root));

    scribble(m_image, 4);
    QByteArray kept;
    for (int g = 3; g < 7; ++g)
        kept += area(m_image.groupBytes(lock, g), layout::GroupSize);
    PresetDocument document(m_image, &m_sink);
    QVERIFY(document.read(path("three.jsah"), false));
    for (int g = 0; g < 3; ++g)
        QCOMPARE(area(m_image.groupBytes(lock, g) + 296, 3664),
                 area(m_source.groupBytes(sourceLock, g) + 296, 3664));
    QByteArray after;
    for (int g = 3; g < 7; ++g)
        after += area(m_image.groupBytes(lock, g), layout::GroupSize);
    QCOMPARE(after, kept);
}

// Longer arrays are cut to their area, and shorter ones fill only their own length. Music 120
// becomes 112, output 0 of 300 becomes 296, output 3 of 10 writes 10 bytes and keeps the other
// 286, and system 100 becomes 40. The extra output array and groups are ignored.
void TestPresetDocument::oversizedArraysAndNonNumbers()
{
    const ImageLock lock(m_image);
    const ImageLock sourceLock(m_source);
    QJsonObject root = documentOf(m_source, false);
    const auto filled = [](int n, int value) {
        QJsonArray a;
        for (int i = 0; i < n; ++i)
            a.append(value);
        return a;
    };
    // Mixes strings, null, booleans, fractions, negative and over-255 numbers, arrays and objects,
    // then pads to 20 entries. The expected first 16 group bytes below pin how each of these is
    // stored.
    QJsonArray name{"A", QJsonValue(), true, 1.7, -1, 256, 300, QJsonArray{4}, QJsonObject{{"x", 1}}};
    while (name.size() < 20)
        name.append(0x41);
    setValue({"data", "0", "group_name"}, name)(root);
    setValue({"data", "0", "music", "music"}, QJsonArray() << filled(120, 9))(root);
    QJsonArray outputs =
        root.value("data").toArray().at(0).toObject().value("output").toObject().value("output").toArray();
    outputs[0] = filled(300, 7);
    outputs[3] = filled(10, 8);
    outputs.append(filled(296, 6));
    setValue({"data", "0", "output", "output"}, outputs)(root);
    setValue({"system"}, filled(100, 5))(root);
    QJsonArray data = root.value("data").toArray();
    data.append(QJsonObject()); // an eighth and ninth group have no place and are not read
    data.append(5);
    root.insert("data", data);
    QVERIFY(writeScrambled(path("big.jsah"), root));

    scribble(m_image, 2);
    const QByteArray output3Tail = area(m_image.outputBytes(lock, 3) + 10, 286);
    const QByteArray header = area(m_image.groupBytes(lock, 0) + 16, 280);
    const QByteArray systemTail = area(m_image.systemBytes(lock) + 40, 56);
    PresetDocument document(m_image, &m_sink);
    QVERIFY(document.read(path("big.jsah"), false));
    QVERIFY(m_sink.notices.isEmpty());

    const quint8* g0 = m_image.groupBytes(lock, 0);
    QCOMPARE(area(g0, 16), QByteArray::fromHex("00000001ff002c000041414141414141"));
    QCOMPARE(area(g0 + 16, 280), header);
    QCOMPARE(area(m_image.musicBytes(lock), 112), QByteArray(112, 9));
    QCOMPARE(area(m_image.outputBytes(lock, 0), 296), QByteArray(296, 7));
    // Output 1 still matching m_source shows the changed arrays did not move the outputs around
    // them.
    QCOMPARE(area(m_image.outputBytes(lock, 1), 296), area(m_source.outputBytes(sourceLock, 1), 296));
    QCOMPARE(area(m_image.outputBytes(lock, 3), 10), QByteArray(10, 8));
    QCOMPARE(area(m_image.outputBytes(lock, 3) + 10, 286), output3Tail);
    // Only system bytes 0..39 come from a file, however long its array.
    QCOMPARE(area(m_image.systemBytes(lock), 40), QByteArray(40, 5));
    QCOMPARE(area(m_image.systemBytes(lock) + 40, 56), systemTail);
    QCOMPARE(area(m_image.systemBytes(lock, Copy::Shadow), 96), area(m_image.systemBytes(lock), 96));
}

// The client, data_info and ozy records from a read file are carried into the next write, even
// when it is saved in the other form. Unknown data_info keys are dropped, and a missing
// data_head_data is written as 0.
void TestPresetDocument::recordsCarryForward()
{
    QJsonObject root = documentOf(m_source, true);
    setValue({"client", "company_name"}, "Car Shop 7")(root);
    setValue({"client", "company_contacts"}, "王")(root);
    setValue({"data_info", "data_user_name"}, "Li")(root);
    setValue({"data_info", "data_group_num"}, 5)(root);
    setValue({"data_info", "unknown_key"}, "dropped")(root);
    removeKey({"data_info", "data_head_data"})(root);
    setValue({"ozy", "company_name"}, "Another tuner")(root);
    QVERIFY(writeScrambled(path("shop.jssh"), root));

    PresetDocument document(m_image, &m_sink);
    QVERIFY(document.read(path("shop.jssh"), true));
    // No fixed time is set here, so the write must produce a fresh upload time in the form the
    // regular expression below checks.
    QVERIFY(document.write(path("next.jsah"), false));
    const QJsonObject written =
        QJsonDocument::fromJson(scrambler::apply(readBytes(path("next.jsah")))).object();
    QCOMPARE(written.value("client").toObject().value("company_name").toString(), QString("Car Shop 7"));
    QCOMPARE(written.value("client").toObject().value("company_contacts").toString(), QString("王"));
    QCOMPARE(written.value("ozy").toObject().value("company_name").toString(), QString("Another tuner"));
    const QJsonObject info = written.value("data_info").toObject();
    QCOMPARE(info.value("data_user_name").toString(), QString("Li"));
    QCOMPARE(info.value("data_group_num").toInt(), 5);
    QCOMPARE(info.value("data_head_data"), QJsonValue(0));
    QVERIFY(!info.contains("unknown_key"));
    // data_info is always written with 19 members, whatever the file supplied.
    QCOMPARE(info.size(), 19);
    const QString time = info.value("data_upload_time").toString();
    QVERIFY2(QRegularExpression("^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\S+$")
                 .match(time)
                 .hasMatch(),
             qPrintable(time));
}

// Each row names a target that cannot be written and the errorString the save must report.
void TestPresetDocument::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<QString>("error");
    QTest::addRow("no such folder") << "no/such/folder/x.jssh" << false
                                    << "cannot write: no such file or directory";
    QTest::addRow("a folder") << "folder.jssh" << false << "cannot write: is a directory";
    // The file itself is writable, only nothing can be made beside it: the
    // save must not fall back to rewriting the file in place.
    QTest::addRow("writable file in a read-only folder")
        << "kept.jssh" << true << "cannot write: permission denied";
}

// Each row uses its own folder. A plain name gets an old file handed to the child process, the
// folder row gets a directory at the target path, and the nested path creates nothing. Mode 0555
// blocks new entries in the folder, while 0755 allows them.
void TestPresetDocument::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, name);
    QFETCH(bool, readOnlyFolder);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString file = dir.filePath(name);
    const QByteArray old = "the old file";
    if (name.startsWith("folder"))
        QVERIFY(QDir().mkdir(file));
    else if (!name.contains('/'))
        QVERIFY(writeBytes(file, old) && giveToChild(file));
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), readOnlyFolder ? 0555 : 0755) == 0);

    // The write runs inside asUnprivileged and returns either a marker or the document's
    // errorString. An empty optional fails the QVERIFY below.
    const std::optional<QString> written = asUnprivileged([&] {
        PresetDocument document(m_source);
        return document.write(file, true) ? QStringLiteral("written") : document.errorString();
    });
    QVERIFY(written);
    QCOMPARE(*written, error);
    if (QFileInfo(file).isFile())
        QCOMPARE(readBytes(file), old);
    // Exactly the prepared entry must remain, with hidden files counted too, so no temporary file
    // is left after the failed save. The nested-path row must leave the folder empty.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
             name.contains('/') ? 0 : 1);
}

// Builds a main that runs the tests with a QCoreApplication instead of a GUI application.
QTEST_GUILESS_MAIN(TestPresetDocument)
#include "test_presetdocument.moc"
