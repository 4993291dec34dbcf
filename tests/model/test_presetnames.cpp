/*
 * Tests PresetNames. display() maps built-in names between the paired Chinese and English lists by
 * language, can break the line, and keeps user names and every Japanese name as stored.
 * currentProgram() shows an empty name or Custom as the custom program name. The two lists have
 * the same length and pair by index. The system preset table covers types 0..2 and builds a
 * preset's path inside a given directory.
 */
#include "PresetNames.h"

#include <QTest>

using namespace vqd;

class TestPresetNames : public QObject
{
    Q_OBJECT
private slots:
    void display_data();
    void display();
    void currentProgram_data();
    void currentProgram();
    void listsPairUp();
    void systemPresets_data();
    void systemPresets();
};

void TestPresetNames::display_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("lineBreak");
    QTest::addColumn<QString>("shown");

    // Languages are passed as plain ints, the column type used below.
    const int en = PresetNames::English;
    const int zh = PresetNames::Chinese;
    const int ja = PresetNames::Japanese;
    QTest::newRow("Chinese name in English") << "至尊系统" << en << false << "Supreme System";
    QTest::newRow("last name in English") << "自定义6" << en << false << "Custom 6";
    QTest::newRow("quality without break") << "三分频音质" << en << false << "Three-way sound quality";
    // A line break is only added in rows whose English name ends in quality; asked for elsewhere,
    // as in the jazz row, it changes nothing.
    QTest::newRow("quality with break") << "三分频音质" << en << true << "Three-way sound \r\nquality";
    QTest::newRow("two-way quality with break") << "两分频音质" << en << true << "Two-way sound \r\nquality";
    QTest::newRow("break asked, no quality") << "两分频爵士" << en << true << "Two-way sound jazz";
    QTest::newRow("English name in English stays") << "Standard 2" << en << false << "Standard 2";
    // A built-in English name becomes its Chinese partner in Chinese, while a name already in the
    // target language stays.
    QTest::newRow("English name in Chinese") << "Standard 2" << zh << false << "标准2";
    QTest::newRow("Chinese name in Chinese stays") << "标准2" << zh << false << "标准2";
    // Japanese shows every name as stored, built-in or not.
    QTest::newRow("Japanese shows as stored") << "至尊系统" << ja << false << "至尊系统";
    QTest::newRow("Japanese, English name") << "Custom 1" << ja << false << "Custom 1";
    QTest::newRow("user name") << "My car" << en << false << "My car";
    // The lists end at Custom 6, so Custom 7 matches no built-in name and is shown unchanged.
    QTest::newRow("near miss is a user name") << "Custom 7" << zh << false << "Custom 7";
}

void TestPresetNames::display()
{
    QFETCH(QString, name);
    QFETCH(int, language);
    QFETCH(bool, lineBreak);
    QFETCH(QString, shown);
    QCOMPARE(PresetNames::display(name, language, lineBreak), shown);
}

void TestPresetNames::currentProgram_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("shown");
    // Both an empty name and Custom show the custom program name.
    QTest::newRow("empty") << "" << int(PresetNames::Chinese) << "自定义";
    QTest::newRow("Custom") << "Custom" << int(PresetNames::Chinese) << "自定义";
    QTest::newRow("built-in in English")
        << "两分频音质" << int(PresetNames::English) << "Two-way sound quality";
    // Custom 1 is a list entry, so it is translated like any other built-in name.
    QTest::newRow("Custom 1 is a built-in name") << "Custom 1" << int(PresetNames::Chinese) << "自定义1";
}

void TestPresetNames::currentProgram()
{
    QFETCH(QString, name);
    QFETCH(int, language);
    QFETCH(QString, shown);
    QCOMPARE(PresetNames::currentProgram(name, language), shown);
}

void TestPresetNames::listsPairUp()
{
    QCOMPARE(PresetNames::chinese().size(), PresetNames::Count);
    QCOMPARE(PresetNames::english().size(), PresetNames::Count);
    // Index 4 in one list pairs with index 4 in the other, and likewise index 9.
    QCOMPARE(PresetNames::chinese().at(4), QStringLiteral("两分频爵士"));
    QCOMPARE(PresetNames::english().at(4), QStringLiteral("Two-way sound jazz"));
    QCOMPARE(PresetNames::chinese().at(9), QStringLiteral("自定义1"));
    QCOMPARE(PresetNames::english().at(9), QStringLiteral("Custom 1"));
}

void TestPresetNames::systemPresets_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("group0");
    QTest::newRow("custom") << 0 << "自定义系统"
                            << "/docs/NV_Custom_FactoryDefaultData_202109291423.jsah"
                            << ":/Theme/Default/custom.jsah"
                            << "自定义1";
    QTest::newRow("two-way") << 1 << "两分频系统"
                             << "/docs/NV_TwoWay_FactoryDefaultData_202110201757.jsah"
                             << ":/Theme/Default/Two_way.jsah"
                             << "两分频音质";
    QTest::newRow("three-way") << 2 << "三分频系统"
                               << "/docs/NV_ThreeWay_FactoryDefaultData_202109291423.jsah"
                               << ":/Theme/Default/Three_way.jsah"
                               << "至尊系统";
}

void TestPresetNames::systemPresets()
{
    QFETCH(int, type);
    QFETCH(QString, shown);
    QFETCH(QString, path);
    QFETCH(QString, resource);
    QFETCH(QString, group0);
    // The lookup returns a pointer into the table; the path joins the given directory with the
    // preset's file name.
    const PresetNames::SystemPresetInfo* info = PresetNames::systemPreset(type);
    QVERIFY(info);
    QCOMPARE(info->type, type);
    QCOMPARE(QString::fromUtf8(info->shownName), shown);
    QCOMPARE(PresetNames::systemPresetPath(type, QStringLiteral("/docs")), path);
    QCOMPARE(QString::fromUtf8(info->resource), resource);
    QCOMPARE(QString::fromUtf8(info->group0Name), group0);
    // Types outside 0..2 give a null pointer and an empty path; these checks run again for every
    // row.
    QVERIFY(!PresetNames::systemPreset(3));
    QVERIFY(!PresetNames::systemPreset(-1));
    QVERIFY(PresetNames::systemPresetPath(3, QStringLiteral("/docs")).isEmpty());
}

QTEST_GUILESS_MAIN(TestPresetNames)
#include "test_presetnames.moc"
