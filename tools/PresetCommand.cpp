/*
 * Implements the `preset` subcommand. runPreset strips the shared `-o` option, then picks a
 * sub-handler by its name and exact argument count. dump and pack convert between a scrambled
 * preset file and its JSON through scrambler::apply and PresetReader. check and diff open files as
 * the tuner does, via PresetDocument, into a scratch ParameterImage initialised first, and collect
 * the reader's notices in a CollectingSink instead of showing them. factory writes the three
 * built-in preset files. Results go to stdout and every refusal goes to stderr through refuseFile.
 */
#include "Command.h"
#include "ExitCodes.h"
#include "FactoryPresets.h"
#include "FileRefusal.h"
#include "Options.h"
#include "ParameterImage.h"
#include "PresetDiff.h"
#include "PresetDocument.h"
#include "PresetFileRead.h"
#include "PresetMessages.h"
#include "PresetReader.h"
#include "PresetScrambler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace vqd;

namespace {
// `preset dump` prints a whole-machine file as indented JSON of 750 KB at
// most (every byte at its widest); `pack` takes such text back.
constexpr qint64 PresetJsonMaxBytes = 8 * PresetFileMaxBytes;

// Reads at most maxBytes from a regular file. On any error the reason goes to err and `bytes` is
// left untouched, so callers must check the result first.
bool readFile(const QString& path, qint64 maxBytes, const char* kind, QByteArray* bytes, QTextStream& err)
{
    FileRead file = readRegularFile(path, maxBytes, kind);
    if (!file.ok()) {
        refuseFile(err, path, file.error);
        return false;
    }
    *bytes = std::move(file.bytes);
    return true;
}

// Reports a failed write on err, prefixed "cannot write: ", and returns whether the write
// succeeded.
bool writeFile(const QString& path, const QByteArray& bytes, QTextStream& err)
{
    const FileWriteResult written = writeFileBeside(path, bytes);
    if (!written.ok())
        refuseFile(err, path, QStringLiteral("cannot write: ") + written.error);
    return written.ok();
}

// The English texts of the messages the reader shows, or "unreadable" when it shows none.
void printRefusal(const PresetReadResult& result, QTextStream& out)
{
    // When the reader gave no message, one placeholder line still tells stdout that the file was
    // refused.
    if (result.messages.isEmpty())
        out << "unreadable\n";
    for (const PresetReadResult::Message& m : result.messages)
        out << readerText(m.id, true, m.arg) << '\n';
}

// Keeps the texts of the notices the document would show. check then prints them, or falls back to
// "unreadable" when there are none.
class CollectingSink : public PresetMessageSink
{
public:
    void showPresetMessage(const PresetNotice& notice) override { texts.append(notice.text); }
    QStringList texts;
};

// The file is unscrambled before parsing. A parse failure is explained by presetRefusal, from the
// raw bytes and an empty read result.
int runDump(const QStringList& args, QTextStream& out, QTextStream& err, options::Output)
{
    QByteArray bytes;
    if (!readFile(args.at(0), PresetFileMaxBytes, "preset file", &bytes, err))
        return exitcode::Failed;
    QJsonObject root;
    if (!PresetReader::parse(scrambler::apply(bytes), &root)) {
        refuseFile(err, args.at(0), presetRefusal(bytes, PresetReadResult()));
        return exitcode::Failed;
    }
    out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
    return exitcode::Ok;
}

int runPack(const QStringList& args, QTextStream& out, QTextStream& err, options::Output)
{
    QByteArray text;
    if (!readFile(args.at(0), PresetJsonMaxBytes, "preset text", &text, err))
        return exitcode::Failed;
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (!doc.isObject()) {
        out << "unreadable\n";
        refuseFile(err, args.at(0), QStringLiteral("not a JSON object"));
        return exitcode::Failed;
    }
    // opensAsSingle judges, from OUT's path and the object, which kind the written file will open
    // as. readDocument then checks the object as that kind.
    const PresetReadResult result =
        PresetReader::readDocument(doc.object(), PresetReader::opensAsSingle(args.at(1), doc.object()));
    if (!result.ok) {
        printRefusal(result, out);
        refuseFile(err, args.at(0),
                   presetRefusal(scrambler::apply(doc.toJson(QJsonDocument::Compact)), result));
        return exitcode::Failed;
    }
    // Only a document the reader accepts is written. It is written as compact JSON, scrambled with
    // the same apply that dump reads through.
    return writeFile(args.at(1), scrambler::apply(doc.toJson(QJsonDocument::Compact)), err)
               ? exitcode::Ok
               : exitcode::Failed;
}

// What `check` found, on stdout: the tuner's own messages and the kind (text),
// or one object (JSON) with the file, whether it is accepted, its kind or the
// messages and the reason.
void printCheck(QTextStream& out, options::Output output, const QString& path, bool accepted, bool single,
                const QStringList& messages, const QString& reason)
{
    if (output == options::Output::Json) {
        QJsonObject object{{QStringLiteral("file"), path}, {QStringLiteral("accepted"), accepted}};
        if (accepted) {
            object.insert(QStringLiteral("kind"), PresetReader::kindName(single));
        } else {
            object.insert(QStringLiteral("messages"), QJsonArray::fromStringList(messages));
            object.insert(QStringLiteral("reason"), reason);
        }
        out << QJsonDocument(object).toJson(QJsonDocument::Indented);
        return;
    }
    if (accepted) {
        out << PresetReader::kindName(single) << '\n';
        return;
    }
    for (const QString& text : messages)
        out << text << '\n';
}

int runCheck(const QStringList& args, QTextStream& out, QTextStream& err, options::Output output)
{
    const QString& path = args.at(0);
    const FileRead file = readPresetFile(path);
    if (!file.ok()) {
        // In JSON mode a read failure still yields one object on stdout, with the error as its
        // reason. In text mode stdout stays empty and only stderr explains.
        if (output == options::Output::Json)
            printCheck(out, output, path, false, true, {}, file.error);
        refuseFile(err, path, file.error);
        return exitcode::Failed;
    }
    ParameterImage scratch;
    scratch.initialise();
    CollectingSink sink;
    PresetDocument document(scratch, &sink);
    document.setEnglish(true);
    bool single = true;
    // The reader sets `single` to the kind the file opened as. That kind is passed on even on
    // refusal, although only an accepted result prints it.
    if (!document.readAsOpened(path, file, &single)) {
        // What the tuner shows for it, then why, for the log.
        const QStringList shown =
            sink.texts.isEmpty() ? QStringList{QStringLiteral("unreadable")} : sink.texts;
        printCheck(out, output, path, false, single, shown, document.errorString());
        refuseFile(err, path, document.errorString());
        return exitcode::Failed;
    }
    printCheck(out, output, path, true, single, {}, QString());
    return exitcode::Ok;
}

// Loads a file into a fresh factory image, as the tuner would open it.
bool load(const QString& path, ParameterImage* image, bool* single, QTextStream& err)
{
    image->initialise();
    CollectingSink sink;
    PresetDocument document(*image, &sink);
    document.setEnglish(true);
    // This overload reads the file itself, so load needs no FileRead. On failure the image may
    // hold a partial load, and the caller discards it.
    if (document.readAsOpened(path, single))
        return true;
    refuseFile(err, path, document.errorString());
    return false;
}

// A difference line "label: a -> b" as an object {field, from, to}.
QJsonObject differenceObject(const QString& line)
{
    // Example: "gain: 1 dB -> 3 dB" gives colon 4 and arrow 10, so from = mid(6, 4) = "1 dB" and
    // to = mid(14) = "3 dB". The arrow is searched only after the colon.
    const int colon = line.indexOf(QStringLiteral(": "));
    const int arrow = line.indexOf(QStringLiteral(" -> "), colon);
    if (colon < 0 || arrow < 0)
        return QJsonObject{{QStringLiteral("field"), line}};
    return QJsonObject{{QStringLiteral("field"), line.left(colon)},
                       {QStringLiteral("from"), line.mid(colon + 2, arrow - colon - 2)},
                       {QStringLiteral("to"), line.mid(arrow + 4)}};
}

int runDiff(const QStringList& args, QTextStream& out, QTextStream& err, options::Output output)
{
    ParameterImage a;
    ParameterImage b;
    bool singleA = true;
    bool singleB = true;
    // If either file fails to load, the result is exitcode::Usage, after that file's reason is
    // written on err. b is never loaded when a fails.
    if (!load(args.at(0), &a, &singleA, err) || !load(args.at(1), &b, &singleB, err))
        return exitcode::Usage;
    QStringList lines;
    // A kind mismatch is listed first, as "file type: " followed by the two kind names.
    if (singleA != singleB)
        lines << QStringLiteral("file type: %1 -> %2")
                     .arg(PresetReader::kindName(singleA), PresetReader::kindName(singleB));
    // The third argument is true only when neither file opened as single.
    lines << presetDifferences(a, b, !singleA && !singleB);
    if (output == options::Output::Json) {
        QJsonArray differences;
        for (const QString& line : lines)
            differences.append(differenceObject(line));
        out << QJsonDocument(QJsonObject{{QStringLiteral("a"), args.at(0)},
                                         {QStringLiteral("b"), args.at(1)},
                                         {QStringLiteral("differences"), differences}})
                   .toJson(QJsonDocument::Indented);
    } else {
        for (const QString& line : lines)
            out << line << '\n';
    }
    // As diff does: 1 when the files differ, 2 when one of them cannot be read.
    return lines.isEmpty() ? exitcode::Ok : exitcode::Failed;
}

int runFactory(const QStringList& args, QTextStream&, QTextStream& err, options::Output)
{
    const QDir dir(args.at(0));
    // Types 0 to 2 are written in order. The first failure stops the loop and leaves the earlier
    // files in DIR.
    for (int type = 0; type < 3; ++type) {
        if (!writeFile(dir.filePath(QLatin1String(FactoryPresets::resourceFileName(type))),
                       FactoryPresets::fileBytes(type), err))
            return exitcode::Failed;
    }
    return exitcode::Ok;
}

int runPreset(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    out.setCodec("UTF-8");
    err.setCodec("UTF-8");
    QStringList args = arguments;
    options::Output output = options::Output::Text;
    // `-o` is removed wherever it appears, so it may come before or after the subcommand. dump,
    // pack and factory ignore it.
    if (!options::takeOutput(args, &output, err))
        return exitcode::Usage;
    struct Sub
    {
        const char* name;
        int argc;
        int (*run)(const QStringList&, QTextStream&, QTextStream&, options::Output);
    };
    const Sub subs[] = {{"dump", 1, &runDump},
                        {"pack", 2, &runPack},
                        {"check", 1, &runCheck},
                        {"diff", 2, &runDiff},
                        {"factory", 1, &runFactory}};
    if (!args.isEmpty()) {
        for (const Sub& s : subs) {
            // A subcommand matches only with its exact argument count. Any other shape, such as
            // `dump` with two files, falls through to the usage text.
            if (args.first() == QLatin1String(s.name) && args.size() == s.argc + 1)
                return s.run(args.mid(1), out, err, output);
        }
    }
    err << "usage: vqd-tool preset dump FILE | pack JSON OUT | check FILE [-o json] | diff A B [-o json] | "
           "factory DIR\n";
    return exitcode::Usage;
}

const CommandRegistration
    reg({"preset", "dump FILE | pack JSON OUT | check FILE [-o json] | diff A B [-o json] | factory DIR",
         "Preset files: print as JSON, pack JSON into a preset file, check whether the "
         "tuner accepts one, list the differences of two in user units (exit 1 when they "
         "differ, as diff does), or write the factory presets into DIR.",
         &runPreset});
} // namespace
