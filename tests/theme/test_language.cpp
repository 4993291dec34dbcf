/*
 * Checks how Language picks, stores and switches the interface language: codeForLocale maps a
 * locale to code 1, 2 or 3, load prefers a valid stored code over the locale, and setLanguage
 * saves the choice, emits LanguageChaned and swaps translators. Test mode is turned on before any
 * test so the settings they clear and write are kept apart from the user's. init empties those
 * settings before every test, so each one starts with no stored choice. The last checks read the
 * .ts files in the source tree and require complete, matching English and Japanese translations.
 */
#include "Language.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>

using vqd::Language;

namespace {
// (context, source) -> translation of one .ts file; unfinished or empty
// translations are listed in `missing`.
QMap<QString, QString> readTs(const QString& file, QStringList& missing)
{
    // Keys are "context|source". For example, the message-box title in context vqd::QMsgBox
    // becomes "vqd::QMsgBox|提示". A file that can't be opened gives an empty map and adds nothing
    // to missing.
    QMap<QString, QString> messages;
    QFile ts(file);
    if (!ts.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&ts);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        // readNextStartElement walks into nested elements, so the context's name and each
        // message's source and translation are met in document order.
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // An unfinished or blank entry is reported in missing but still inserted, so the key
            // comparison in everyTextIsTranslated sees the full message set of each file.
            const bool unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
            const QString text = xml.readElementText();
            const QString key = context + QLatin1Char('|') + source;
            if (unfinished || text.trimmed().isEmpty())
                missing << key;
            messages.insert(key, text);
        }
    }
    return messages;
}

QString tipTitle()
{
    // The lookup goes through whatever translator is installed at call time. With none installed,
    // the Chinese source text comes back unchanged.
    return QCoreApplication::translate("vqd::QMsgBox", "提示");
}
} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Clearing makes storedCode() return 0 at the start of each test, which the checks after load
    // and after a rejected code rely on.
    void init() { QSettings("NV VQD-R260", "Setting").clear(); }

    void codeForLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("code");
        // Both Chinese locales give 2, Japanese gives 3, and the other locales listed give 1.
        QTest::addRow("simplified chinese") << "zh_CN" << 2;
        QTest::addRow("traditional chinese") << "zh_TW" << 2;
        QTest::addRow("japanese") << "ja_JP" << 3;
        QTest::addRow("german") << "de_DE" << 1;
        QTest::addRow("english") << "en_US" << 1;
    }
    void codeForLocale()
    {
        QFETCH(QString, locale);
        QFETCH(int, code);
        QCOMPARE(Language::codeForLocale(QLocale(locale)), code);
    }

    void loadWithoutSettingFollowsTheSystem()
    {
        Language language;
        language.load(QLocale("ja_JP"));
        QCOMPARE(language.code(), 3);
        QCOMPARE(tipTitle(), QStringLiteral("お知らせ"));
        QCOMPARE(Language::storedCode(), 0); // a choice from the locale is not saved
    }

    void storedChoiceWinsOverTheSystem()
    {
        // The stored 1 must beat the zh_CN locale passed to load.
        Language::storeCode(1);
        Language language;
        language.load(QLocale("zh_CN"));
        QCOMPARE(language.code(), 1);
        QCOMPARE(tipTitle(), QStringLiteral("Tip"));
    }

    void chineseInstallsNoTranslator()
    {
        Language::storeCode(2);
        Language language;
        language.load(QLocale("en_US"));
        // Code 2 is the source language, so the title stays untranslated even on an English
        // locale.
        QCOMPARE(language.code(), 2);
        QCOMPARE(tipTitle(), QStringLiteral("提示"));
    }

    void switchingSavesAndAnnounces()
    {
        Language language;
        language.load(QLocale("zh_CN"));
        // The spy is created after load, so it counts only the switches made by setLanguage.
        QSignalSpy changed(&language, &Language::LanguageChaned);
        QVERIFY(language.setLanguage(1));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(QSettings("NV VQD-R260", "Setting").value("Lang").toInt(), 1);
        QCOMPARE(tipTitle(), QStringLiteral("Tip"));

        QVERIFY(language.setLanguage(2)); // back to the source language: translator removed
        QCOMPARE(tipTitle(), QStringLiteral("提示"));
        QCOMPARE(Language::storedCode(), 2);
        QCOMPARE(changed.count(), 2);
    }

    // Qt's own dialogs speak the chosen language too (the file dialog's
    // buttons and columns), from the system's Qt translations.
    void qtTextsFollowTheLanguage()
    {
        Language language;
        language.load(QLocale("en_US"));
        // The lambda translates anew on each call, so every comparison sees the translator
        // installed by the preceding setLanguage.
        const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
        QVERIFY(language.setLanguage(3));
        QCOMPARE(cancel(), QStringLiteral("キャンセル"));
        QVERIFY(language.setLanguage(2));
        QCOMPARE(cancel(), QStringLiteral("取消"));
        QVERIFY(language.setLanguage(1));
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
    }

    void unknownCodeChangesNothing()
    {
        Language language;
        language.load(QLocale("zh_CN"));
        QSignalSpy changed(&language, &Language::LanguageChaned);
        // 7 is not a known code: setLanguage returns false, the code stays 2, no signal is sent
        // and nothing is stored.
        QVERIFY(!language.setLanguage(7));
        QCOMPARE(language.code(), 2);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(Language::storedCode(), 0);
    }

    void everyTextIsTranslated()
    {
        // This reads the .ts sources rather than compiled translations, so an untranslated string
        // fails here.
        const QString dir = QStringLiteral(VQD_SOURCE_DIR "/resources/translations/");
        QStringList missingEn;
        QStringList missingJa;
        const auto en = readTs(dir + "vqd_en.ts", missingEn);
        const auto ja = readTs(dir + "vqd_ja.ts", missingJa);
        // This catches an unreadable or wrong file, which would otherwise pass with an empty map
        // and an empty missing list.
        QVERIFY(en.size() > 100);
        QVERIFY2(missingEn.isEmpty(), qPrintable(missingEn.join(", ")));
        QVERIFY2(missingJa.isEmpty(), qPrintable(missingJa.join(", ")));
        // QMap keys come back sorted, so equal lists mean both files hold exactly the same
        // messages.
        QCOMPARE(ja.keys(), en.keys());
    }

    void garbageInTheStoreFallsBackToTheSystem()
    {
        // A stored 9 is not a valid code, so load falls back to the ja_JP locale and gives 3.
        Language::storeCode(9);
        Language language;
        language.load(QLocale("ja_JP"));
        QCOMPARE(language.code(), 3);
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "test_language.moc"
