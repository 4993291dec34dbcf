/*
 * Checks ValueKind, which turns a kind number and a stored integer code into the text a box shows
 * and back again, steps codes up and down, clamps them and reports codes outside a kind's range.
 * Each check is a data-driven Qt test: a _data slot adds rows of kind, input and expectation, and
 * the slot of the same name fetches each row and compares. Kinds are passed as plain ints, so the
 * row numbers follow the enum order, with 17 being SubwooferLevel. The shown-text test ties text()
 * and codeFromText() together by requiring in-range codes to survive a round trip.
 */
#include "ValueKind.h"

#include <QTest>

using namespace vqd;

class TestValueKind : public QObject
{
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void codeFromText_data();
    void codeFromText();
    void hugeTypedValueSaturates_data();
    void hugeTypedValueSaturates();
    void offTextOnlyForKindsThatKnowIt_data();
    void offTextOnlyForKindsThatKnowIt();
    void callerTranslatedOffText();
    void shownTextReadsBack_data();
    void shownTextReadsBack();
    void stepping_data();
    void stepping();
    void outOfRangeReport_data();
    void outOfRangeReport();
    void defaultsFollowThePages();
};

void TestValueKind::text_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");

    // Q codes index the bandwidth table checked in test_valuescales, so code 133 shows that
    // table's entry 1.007 with three decimals.
    QTest::newRow("Q of default band") << 0 << 133 << "1.007";
    QTest::newRow("Q widest") << 0 << 295 << "0.404";
    QTest::newRow("EQ frequency") << 1 << 1001 << "1001";
    // EQ gain stores tenths of a dB around 600: code 565 gives (565 - 600) / 10 = -3.5, and 720
    // gives 12.0.
    QTest::newRow("EQ gain flat") << 2 << 600 << "0.0";
    QTest::newRow("EQ gain negative") << 2 << 565 << "-3.5";
    QTest::newRow("EQ gain max") << 2 << 720 << "12.0";
    // Channel gain uses the same tenth-dB scale around 600 but drops a zero decimal and appends
    // dB; 603 must read 0.3dB with no float-noise tail.
    QTest::newRow("channel gain 0 dB") << 3 << 600 << "0dB";
    QTest::newRow("channel gain bottom") << 3 << 0 << "-60dB";
    QTest::newRow("channel gain fraction") << 3 << 475 << "-12.5dB";
    QTest::newRow("channel gain 0.3 dB, no float noise") << 3 << 603 << "0.3dB";
    // Delay codes count samples at 48 per millisecond: 960 / 48 = 20.000, and 1 / 48 = 0.0208
    // rounds to 0.021.
    QTest::newRow("delay ms max") << 4 << 960 << "20.000";
    QTest::newRow("delay ms one sample") << 4 << 1 << "0.021";
    QTest::newRow("delay ms zero") << 4 << 0 << "0.000";
    // Centimetres are whole numbers: the 960-sample maximum shows as 692, and one sample rounds up
    // to 1.
    QTest::newRow("delay cm max") << 5 << 960 << "692";
    QTest::newRow("delay cm one sample") << 5 << 1 << "1";
    // Inches use a base of 331.4 only at the maximum, which gives 273, while 959 samples give 272.
    QTest::newRow("delay inch max uses 331.4") << 6 << 960 << "273";
    QTest::newRow("delay inch 959") << 6 << 959 << "272";
    QTest::newRow("crossover") << 7 << 80 << "80Hz";
    QTest::newRow("master volume") << 8 << 27 << "27";
    // Inverted percent shows the offset minus the code, so 30 reads as 70%.
    QTest::newRow("inverted percent") << 9 << 30 << "70%";
    QTest::newRow("mixer") << 11 << 100 << "100";
    // Phase starts at code 20 for 0° and moves 2° per code, so 200 reads as 360°.
    QTest::newRow("phase 0") << 13 << 20 << "0°";
    QTest::newRow("phase 360") << 13 << 200 << "360°";
    QTest::newRow("dBu") << 14 << 80 << "-40dBu";
    QTest::newRow("signed level") << 15 << 120 << "0";
    QTest::newRow("count") << 16 << 2 << "2";
    // Subwoofer level moves one shown unit per 40 codes; codes between whole steps show a decimal,
    // so 380 reads as 9.5.
    QTest::newRow("subwoofer level") << 17 << 360 << "9";
    QTest::newRow("subwoofer level between steps") << 17 << 380 << "9.5";
    QTest::newRow("temperature") << 18 << 75 << "75°C";
    // Slope codes 0 to 7 show -6 to -48 dB/Oct in steps of 6, and code 8 shows the off text
    // instead of a slope.
    QTest::newRow("slope first order") << 19 << 0 << "-6dB/Oct";
    QTest::newRow("slope 24") << 19 << 3 << "-24dB/Oct";
    QTest::newRow("slope 48") << 19 << 7 << "-48dB/Oct";
    QTest::newRow("slope off") << 19 << 8 << "关闭";
}

void TestValueKind::text()
{
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(QString, expected);
    // The comparison is exact, units and decimals included, because this shown text is also what
    // codeFromText later reads back.
    QCOMPARE(ValueKind(kind).text(code), expected);
}

void TestValueKind::codeFromText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");

    // A typed Q picks the first table entry not above it, so 1.0, which lies between 1.007 and
    // 0.999, gives 134; values past either end clamp to code 0 or 295.
    QTest::newRow("Q 1.0 takes the wider entry 0.999") << 0 << "1.0" << 134;
    QTest::newRow("Q exactly an entry") << 0 << "1.007" << 133;
    QTest::newRow("Q above the first entry") << 0 << "40" << 0;
    QTest::newRow("Q below the last entry") << 0 << "0.1" << 295;
    // Frequencies are truncated, not rounded, and spaces and unit letters are ignored before the
    // number is parsed.
    QTest::newRow("frequency truncates") << 1 << "1000.9" << 1000;
    QTest::newRow("frequency with unit and spaces") << 1 << " 250 Hz" << 250;
    // Gain codes round half up: 1.25 dB becomes 600 + 12.5 = 613.
    QTest::newRow("EQ gain rounds half up") << 2 << "1.25" << 613;
    QTest::newRow("EQ gain negative") << 2 << "-3.5" << 565;
    // For kinds that accept it, the off text is read as the kind's minimum, which is 480 for EQ
    // gain.
    QTest::newRow("EQ gain off text gives minimum") << 2 << "关闭" << 480;
    QTest::newRow("channel gain with unit") << 3 << "-12.5dB" << 475;
    QTest::newRow("channel gain 0") << 3 << "0" << 600;
    QTest::newRow("delay ms 20") << 4 << "20" << 960;
    // 19.99 ms is 959.52 samples, which rounds to 960; negative or too large delays clamp to 0 and
    // 960.
    QTest::newRow("delay ms 19.99 rounds up to max") << 4 << "19.99" << 960;
    QTest::newRow("delay ms one sample") << 4 << "0.021" << 1;
    QTest::newRow("delay ms negative") << 4 << "-5" << 0;
    QTest::newRow("delay ms beyond") << 4 << "35" << 960;
    // 100 cm gives 139 samples, about 100 / 692 of the 960-sample maximum, rounded.
    QTest::newRow("delay cm") << 5 << "100" << 139;
    QTest::newRow("delay cm beyond") << 5 << "1000" << 960;
    // 10 inches gives 35 samples on the same 960-sample scale.
    QTest::newRow("delay inch") << 6 << "10" << 35;
    QTest::newRow("delay inch beyond") << 6 << "300" << 960;
    QTest::newRow("crossover with Hz") << 7 << "80Hz" << 80;
    QTest::newRow("inverted percent") << 9 << "70%" << 30;
    // 90° is 45 codes above the 0° code 20, which gives 65.
    QTest::newRow("phase") << 13 << "90°" << 65;
    QTest::newRow("dBu") << 14 << "-40dBu" << 80;
    QTest::newRow("subwoofer level") << 17 << "9" << 360;
    QTest::newRow("slope from its text") << 19 << "-24dB/Oct" << 3;
    // A slope typed without its minus sign is read by magnitude: 12 gives code 1, the -12 dB/Oct
    // entry.
    QTest::newRow("slope positive") << 19 << "12" << 1;
    QTest::newRow("slope off text gives minimum") << 19 << "关闭" << 0;
    // Text with no number, or with two points, parses as 0 and is converted like a typed 0 without
    // clamping: EQ frequency gives code 0, and an empty EQ gain box gives 600.
    QTest::newRow("garbage reads as 0") << 8 << "abc" << 0;
    QTest::newRow("two points read as 0") << 1 << "1.2.3" << 0;
    QTest::newRow("empty reads as 0 dB") << 2 << "" << 600;
}

void TestValueKind::hugeTypedValueSaturates_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("clamped");

    // Nine digits pass the box's validator; scaled they no longer fit an int.
    QTest::newRow("EQ gain high") << 2 << "999999999" << 720;
    QTest::newRow("EQ gain low") << 2 << "-999999999" << 480;
    QTest::newRow("channel gain high") << 3 << "999999999.9" << 660;
    QTest::newRow("subwoofer level high") << 17 << "999999999" << 600;
    QTest::newRow("subwoofer level low") << 17 << "-999999999" << 0;
}

// The box clamps the code; a value beyond the range must land on the nearer end.
void TestValueKind::hugeTypedValueSaturates()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(int, clamped);
    const ValueKind k(kind);
    // Only the clamped result is compared, so codeFromText may return any value beyond the correct
    // end.
    QCOMPARE(k.clamp(k.codeFromText(typed)), clamped);
}

void TestValueKind::codeFromText()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(int, expected);
    QCOMPARE(ValueKind(kind).codeFromText(typed), expected);
}

void TestValueKind::offTextOnlyForKindsThatKnowIt_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("accepts");
    // Kinds 2, 3, 9, 14, 15, 17 and 19 accept the off text; the second list holds the other kinds
    // tested here, which reject it.
    for (int kind : {2, 3, 9, 14, 15, 17, 19})
        QTest::addRow("kind %d", kind) << kind << true;
    for (int kind : {0, 1, 4, 5, 6, 7, 8, 11, 13, 16, 18})
        QTest::addRow("kind %d", kind) << kind << false;
}

void TestValueKind::offTextOnlyForKindsThatKnowIt()
{
    QFETCH(int, kind);
    QFETCH(bool, accepts);
    // A range whose minimum differs from what "关闭" parses to (0) shows which rule ran.
    const ValueKind k(kind, 7, 900, 1.0, 0);
    QCOMPARE(k.acceptsOffText(), accepts);
    if (accepts)
        QCOMPARE(k.codeFromText(QStringLiteral("关闭")), 7);
    else
        QVERIFY(k.codeFromText(QStringLiteral("关闭")) != 7);
}

void TestValueKind::callerTranslatedOffText()
{
    const ValueKind slope(ValueKind::Slope);
    // The second argument is the off text the caller shows, used in place of the built-in one; an
    // exact match gives the slope minimum, code 0.
    QCOMPARE(slope.codeFromText(QStringLiteral("Off"), QStringLiteral("Off")), 0);
    // Only the whole text matches.
    QCOMPARE(slope.codeFromText(QStringLiteral("Off -12"), QStringLiteral("Off")), 1);
}

void TestValueKind::shownTextReadsBack_data()
{
    // Kinds 5, 6, 10 and 12 are left out; for every other kind, each checked code from minimum to
    // maximum must read back unchanged.
    QTest::addColumn<int>("kind");
    // Centimetres and inches are coarser than a sample, so they cannot read back exactly.
    for (int kind : {0, 1, 2, 3, 4, 7, 8, 9, 11, 13, 14, 15, 16, 17, 18, 19})
        QTest::addRow("kind %d", kind) << kind;
}

// Leaving a box without typing re-applies its text: that must never move the value.
void TestValueKind::shownTextReadsBack()
{
    QFETCH(int, kind);
    const ValueKind k(kind);
    // Subwoofer level is checked only every 40 codes from its minimum, at whole shown units.
    const int step = kind == ValueKind::SubwooferLevel ? 40 : 1;
    for (int code = k.minimum(); code <= k.maximum(); code += step)
        QVERIFY2(k.codeFromText(k.text(code)) == code, qPrintable(k.text(code)));
}

void TestValueKind::stepping_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("gainStep");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("up");
    QTest::addColumn<int>("down");

    // gainStep sets only the EQ gain step; up and down move to the next grid multiple, so 603 at
    // step 5 goes to 605 or 595, and results clamp to 480 and 720.
    QTest::newRow("EQ gain step 1") << 2 << 1 << 600 << 601 << 599;
    QTest::newRow("EQ gain step 5 off grid") << 2 << 5 << 603 << 605 << 595;
    QTest::newRow("EQ gain step 10") << 2 << 10 << 600 << 610 << 590;
    QTest::newRow("EQ gain clamps at top") << 2 << 10 << 715 << 720 << 700;
    QTest::newRow("EQ gain clamps at bottom") << 2 << 5 << 480 << 485 << 480;
    // Channel gain moves 10 codes, which is 1 dB, whatever gainStep is, and clamps at 660.
    QTest::newRow("channel gain by 1 dB") << 3 << 1 << 600 << 610 << 590;
    QTest::newRow("channel gain clamps") << 3 << 1 << 655 << 660 << 645;
    QTest::newRow("subwoofer level by 40") << 17 << 1 << 360 << 400 << 320;
    // Crossover codes are hertz; at 49 and 50 they move by 1 Hz, while at 120 and 1000 they jump
    // to neighbouring table frequencies such as 1030 and 972, and they stop at 20 and 20000.
    QTest::newRow("crossover 49 by ones") << 7 << 1 << 49 << 50 << 48;
    QTest::newRow("crossover 50 by ones") << 7 << 1 << 50 << 51 << 49;
    QTest::newRow("crossover 120 to table") << 7 << 1 << 120 << 125 << 118;
    QTest::newRow("crossover 1000 to table") << 7 << 1 << 1000 << 1030 << 972;
    QTest::newRow("crossover top stays") << 7 << 1 << 20000 << 20000 << 19585;
    // At 60 Hz the neighbours are 62 and 59, which are table entries cut to whole hertz.
    QTest::newRow("crossover low-table entry truncated") << 7 << 1 << 60 << 62 << 59;
    QTest::newRow("crossover bottom clamps") << 7 << 1 << 20 << 21 << 20;
    // Inverted percent steps the code opposite to the shown value, so up lowers 30 to 29.
    QTest::newRow("inverted percent runs backwards") << 9 << 1 << 30 << 29 << 31;
    QTest::newRow("Q by one") << 0 << 1 << 133 << 134 << 132;
    // Delay and slope stay at their maxima, 960 and 7, when stepped up.
    QTest::newRow("delay by one sample") << 4 << 1 << 960 << 960 << 959;
    QTest::newRow("slope by one, clamped") << 19 << 1 << 7 << 7 << 6;
}

void TestValueKind::stepping()
{
    QFETCH(int, kind);
    QFETCH(int, gainStep);
    QFETCH(int, code);
    QFETCH(int, up);
    QFETCH(int, down);
    const ValueKind k(kind);
    QCOMPARE(k.stepUp(code, gainStep), up);
    QCOMPARE(k.stepDown(code, gainStep), down);
}

void TestValueKind::outOfRangeReport_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("outOfRange");
    QTest::addColumn<QString>("name");

    // Slope code 8 counts as out of range even though text() shows it as the off text; slope and
    // subwoofer level have an empty range name.
    QTest::newRow("slope 8 from the processor") << 19 << 8 << true << "";
    QTest::newRow("slope 7") << 19 << 7 << false << "";
    QTest::newRow("Q") << 0 << 296 << true << "Q值";
    QTest::newRow("EQ frequency low") << 1 << 19 << true << "EQ频率";
    QTest::newRow("EQ gain") << 2 << 721 << true << "EQ增益";
    QTest::newRow("channel gain") << 3 << 661 << true << "通道音量";
    QTest::newRow("delay ms") << 4 << 961 << true << "延时";
    QTest::newRow("delay cm") << 5 << 961 << true << "延时";
    QTest::newRow("delay inch") << 6 << 961 << true << "延时";
    QTest::newRow("crossover") << 7 << 20001 << true << "高低通频率";
    QTest::newRow("master") << 8 << 36 << true << "主音量";
    QTest::newRow("mixer") << 11 << 101 << true << "混音";
    QTest::newRow("phase") << 13 << 19 << true << "低音相位";
    QTest::newRow("subwoofer level") << 17 << 640 << true << "";
}

void TestValueKind::outOfRangeReport()
{
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(bool, outOfRange);
    QFETCH(QString, name);
    const ValueKind k(kind);
    QCOMPARE(k.outOfRange(code), outOfRange);
    QCOMPARE(k.rangeName(), name);
    // The report is the range name, a fixed suffix and the code, so an empty name leaves only the
    // suffix and the number.
    QCOMPARE(k.outOfRangeText(code), name + QStringLiteral("Pos数据错误：") + QString::number(code));
    // For each out-of-range row, clamp() must change the code and land it inside the range.
    if (outOfRange)
        QVERIFY(k.clamp(code) != code && k.inRange(k.clamp(code)));
}

void TestValueKind::defaultsFollowThePages()
{
    const ValueKind gain(ValueKind::EqGain);
    // The default EQ gain range is 480 to 720, in tenths of a dB around 600.
    QCOMPARE(gain.minimum(), 480);
    QCOMPARE(gain.maximum(), 720);
    QCOMPARE(gain.scale(), 10.0);
    QCOMPARE(gain.offset(), 600);
    // Offset 120 sets the point the inverted percent is reflected around: code 0 shows 120%, and
    // 100% reads back as 20.
    const ValueKind percent(ValueKind::InvertedPercent, 0, 120, 1.0, 120);
    QCOMPARE(percent.text(0), QStringLiteral("120%"));
    QCOMPARE(percent.codeFromText(QStringLiteral("100%")), 20);
    QCOMPARE(ValueKind::outOfRangeTitle(), QStringLiteral("检测到数据错误！"));
}

QTEST_GUILESS_MAIN(TestValueKind)
#include "test_valuekind.moc"
