/*
 * Checks the conversion helpers in vqd::scales: the Q and frequency tables, snapping typed Q,
 * octave and frequency values to table codes, the crossover slider table, half-up rounding, gain
 * quantising, delay texts in three units, reading numbers from typed text, and detecting a flat EQ
 * in a ParameterImage. Most slots are data-driven: a _data slot adds rows, and the slot of the
 * same name fetches each row and compares. Several checks pair a forward conversion with its
 * reverse, so that a value read back lands on the same index.
 */
#include "ParameterImage.h"
#include "ValueScales.h"

#include <QTest>

#include <cmath>

using namespace vqd;
using namespace vqd::scales;

class TestValueScales : public QObject
{
    Q_OBJECT
private slots:
    void qTableMatchesFormula();
    void qTableTellingRows_data();
    void qTableTellingRows();
    void frequencyTableLandmarks();
    void nearestFrequencyIndex_data();
    void nearestFrequencyIndex();
    void storableFrequency_data();
    void storableFrequency();
    void octavesToBandwidthCode_data();
    void octavesToBandwidthCode();
    void qToBandwidthCode_data();
    void qToBandwidthCode();
    void crossoverSlider_data();
    void crossoverSlider();
    void roundHalfUp_data();
    void roundHalfUp();
    void quantiseGain_data();
    void quantiseGain();
    void delayText_data();
    void delayText();
    void typedDelay_data();
    void typedDelay();
    void delayInUnit_data();
    void delayInUnit();
    void typedNumber_data();
    void typedNumber();
    void flatEq();
};

// Each Q entry is rebuilt from its bandwidth: code i is n = 0.05 + 0.01·i octaves, p = 2^n, and Q
// = sqrt(p) / (p - 1) rounded to three decimals; for i = 133, n = 1.38, p ≈ 2.6027 and Q ≈ 1.0066,
// stored as 1.007.
void TestValueScales::qTableMatchesFormula()
{
    const auto& table = qTable();
    for (int i = 0; i < QCount; ++i) {
        const double n = 0.05 + 0.01 * i;
        const double p = std::pow(2.0, n);
        const double q = std::round(std::sqrt(p) / (p - 1.0) * 1000.0) / 1000.0;
        // Exact double equality is required, so the table must hold the same rounded values this
        // formula yields.
        QVERIFY2(table[size_t(i)] == q, qPrintable(QString::number(i)));
        // Wider bandwidths must give strictly smaller Q, so the table descends as the code rises.
        if (i > 0)
            QVERIFY2(table[size_t(i)] < table[size_t(i - 1)], qPrintable(QString::number(i)));
    }
}

void TestValueScales::qTableTellingRows_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("q");
    // The spot rows come from both ends and the middle, and include 133 and 134, which straddle Q
    // = 1.
    QTest::newRow("0") << 0 << 28.852;
    QTest::newRow("1") << 1 << 24.043;
    QTest::newRow("5") << 5 << 14.424;
    QTest::newRow("45") << 45 << 2.871;
    QTest::newRow("52") << 52 << 2.515;
    QTest::newRow("95") << 95 << 1.414;
    QTest::newRow("133") << 133 << 1.007;
    QTest::newRow("134") << 134 << 0.999;
    QTest::newRow("195") << 195 << 0.667;
    QTest::newRow("295") << 295 << 0.404;
}

void TestValueScales::qTableTellingRows()
{
    QFETCH(int, code);
    QFETCH(double, q);
    QCOMPARE(bandwidthCodeToQ(code), q);
}

void TestValueScales::frequencyTableLandmarks()
{
    const auto& table = frequencyTable();
    // The table runs from 19.7 Hz at index 0 to 20000 Hz at index 240, with 1000 Hz at index 136.
    QCOMPARE(table[0], 19.7);
    QCOMPARE(table[136], 1000.0);
    QCOMPARE(table[240], 20000.0);
    // The entries that break the 1/24-octave progression.
    QCOMPARE(table[61], 115.0);
    QCOMPARE(table[76], 179.0);
    QCOMPARE(table[192], 5000.0);
    // Strictly increasing entries keep each frequency on a distinct index.
    for (int i = 1; i < FrequencyCount; ++i)
        QVERIFY(table[size_t(i)] > table[size_t(i - 1)]);
    // The crossover slider table holds whole hertz; its entries 10 and 20 are 76 and 289.
    QCOMPARE(crossoverSliderTable()[20], 289);
    QCOMPARE(crossoverSliderTable()[10], 76);
}

void TestValueScales::nearestFrequencyIndex_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<int>("index");
    QTest::newRow("below the table") << 5.0 << 0;
    QTest::newRow("first entry") << 19.7 << 0;
    QTest::newRow("1001 snaps to 1000") << 1001.0 << 136;
    // 1015 lies halfway between the entries 1000 and 1030, and a tie picks the higher index;
    // inputs outside the table clamp to index 0 or 240.
    QTest::newRow("1015 tie goes up") << 1015.0 << 137;
    QTest::newRow("1014 goes down") << 1014.0 << 136;
    QTest::newRow("exact entry") << 1030.0 << 137;
    QTest::newRow("top") << 20000.0 << 240;
    QTest::newRow("above the table") << 30000.0 << 240;
}

void TestValueScales::nearestFrequencyIndex()
{
    QFETCH(double, hz);
    QFETCH(int, index);
    QCOMPARE(scales::nearestFrequencyIndex(hz), index);
}

void TestValueScales::storableFrequency_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("hz"); // -1: none
    // The expected value is the whole-hertz frequency that snaps back to the index, or -1: index 3
    // (21.5 Hz) gets -1 because 21 and 22 both snap to neighbouring entries.
    QTest::newRow("19.7: below the range") << 0 << -1;
    QTest::newRow("20.3: 20 snaps to it, a tie going up") << 1 << 20;
    QTest::newRow("21.5: 21 and 22 snap to its neighbours") << 3 << -1;
    QTest::newRow("22.1") << 4 << 22;
    QTest::newRow("1000") << 136 << 1000;
    QTest::newRow("20000") << 240 << 20000;
    QTest::newRow("outside the table") << 241 << -1;
}

void TestValueScales::storableFrequency()
{
    QFETCH(int, index);
    QFETCH(int, hz);
    QCOMPARE(scales::storableFrequency(index), hz);
    // Each storable frequency must map back to its own index through nearestFrequencyIndex.
    if (hz >= 0)
        QCOMPARE(scales::nearestFrequencyIndex(hz), index);
}

void TestValueScales::octavesToBandwidthCode_data()
{
    QTest::addColumn<double>("octaves");
    QTest::addColumn<int>("code");
    // Octaves map to code (octaves - 0.05) / 0.01, clamped to 0..295 and truncated, so 1.384 gives
    // 133.4 and then 133.
    QTest::newRow("above 3 octaves") << 3.5 << 295;
    QTest::newRow("3 octaves") << 3.0 << 295;
    QTest::newRow("below 0.05") << 0.01 << 0;
    QTest::newRow("0.05") << 0.05 << 0;
    QTest::newRow("1.38 (default band)") << 1.38 << 133;
    QTest::newRow("between codes truncates") << 1.384 << 133;
}

void TestValueScales::octavesToBandwidthCode()
{
    QFETCH(double, octaves);
    QFETCH(int, code);
    QCOMPARE(scales::octavesToBandwidthCode(octaves), code);
}

void TestValueScales::qToBandwidthCode_data()
{
    QTest::addColumn<double>("q");
    QTest::addColumn<int>("code");
    // A Q picks the first entry not above it: 1.0 lies between 1.007 (133) and 0.999 (134) and
    // gets 134, 28.0 gets entry 1 (24.043), and values past either end clamp to 0 or 295.
    QTest::newRow("1.0 between entries takes the wider") << 1.0 << 134;
    QTest::newRow("exactly 1.007") << 1.007 << 133;
    QTest::newRow("entry 0") << 28.852 << 0;
    QTest::newRow("above entry 0") << 50.0 << 0;
    QTest::newRow("just below entry 0") << 28.0 << 1;
    QTest::newRow("last entry") << 0.404 << 295;
    QTest::newRow("below every entry") << 0.1 << 295;
    QTest::newRow("entry 294") << 0.406 << 294;
}

void TestValueScales::qToBandwidthCode()
{
    QFETCH(double, q);
    QFETCH(int, code);
    QCOMPARE(scales::qToBandwidthCode(q), code);
}

void TestValueScales::crossoverSlider_data()
{
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("index");
    // A frequency maps to the first slider entry at or above it, so 21 Hz goes to index 1; a value
    // above the top entry, 20000 at index 53, gives index 0.
    QTest::newRow("bottom") << 20 << 0;
    QTest::newRow("between goes to the next") << 21 << 1;
    QTest::newRow("exact") << 80 << 11;
    QTest::newRow("top") << 20000 << 53;
    QTest::newRow("above the top") << 25000 << 0;
}

void TestValueScales::crossoverSlider()
{
    QFETCH(int, hz);
    QFETCH(int, index);
    QCOMPARE(crossoverSliderIndex(hz), index);
    // Converting an index to hertz and back must return the same frequency.
    QCOMPARE(crossoverSliderFrequency(crossoverSliderIndex(crossoverSliderFrequency(index))),
             crossoverSliderFrequency(index));
}

void TestValueScales::roundHalfUp_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    // 1/48 is about 0.02083; at three decimals the next digit is 8, so the value rounds up to
    // 0.021.
    QTest::newRow("one sample in ms") << 1.0 / 48 << 3 << 0.021;
    QTest::newRow("half goes up") << 2.5 << 0 << 3.0;
    QTest::newRow("below half goes down") << 2.49 << 0 << 2.0;
    // Only the next digit counts: 2.4999 is not rounded up through 2.5.
    QTest::newRow("only the next digit counts") << 2.4999 << 0 << 2.0;
    QTest::newRow("whole") << 692.0 << 0 << 692.0;
}

void TestValueScales::roundHalfUp()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(scales::roundHalfUp(value, decimals), expected);
}

void TestValueScales::quantiseGain_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("expected");
    // 1.27 dB truncates to code 612, and step 5 lowers it to 610, the grid point below; step 1
    // leaves codes unchanged.
    QTest::newRow("+1.27 dB at step 5") << int(1.27 * 10 + 600) << 5 << 610;
    QTest::newRow("step 1 keeps") << 613 << 1 << 613;
    QTest::newRow("step 10 lowers") << 619 << 10 << 610;
    // Below 0 dB the code also goes down to the grid point, so 597 becomes 595.
    QTest::newRow("below 0 dB lowers toward zero code") << 597 << 5 << 595;
}

void TestValueScales::quantiseGain()
{
    QFETCH(int, code);
    QFETCH(int, step);
    QFETCH(int, expected);
    QCOMPARE(scales::quantiseGain(code, step), expected);
}

void TestValueScales::delayText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    const int ms = int(DelayUnit::Milliseconds);
    const int cm = int(DelayUnit::Centimetres);
    const int in = int(DelayUnit::Inches);
    // Milliseconds are samples / 48 shown with three decimals, so 48 samples read as 1.000.
    QTest::newRow("ms max") << 960 << ms << "20.000";
    QTest::newRow("ms one sample") << 1 << ms << "0.021";
    QTest::newRow("ms 48 samples") << 48 << ms << "1.000";
    // Centimetres are whole numbers, scaled so that 960 samples are 692 cm; 48 samples give 34.6,
    // shown as 35.
    QTest::newRow("cm max") << 960 << cm << "692";
    QTest::newRow("cm 48") << 48 << cm << "35";
    // Inches use 331.4 as the base only at 960 samples, which gives 273; 959 samples use 331 and
    // give 272.
    QTest::newRow("in max, base 331.4") << 960 << in << "273";
    QTest::newRow("in 959, base 331") << 959 << in << "272";
    QTest::newRow("in 48") << 48 << in << "14";
}

void TestValueScales::delayText()
{
    QFETCH(int, code);
    QFETCH(int, unit);
    QFETCH(QString, text);
    QCOMPARE(delayToText(code, DelayUnit(unit)), text);
}

void TestValueScales::typedDelay_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("code");
    const int ms = int(DelayUnit::Milliseconds);
    const int cm = int(DelayUnit::Centimetres);
    const int in = int(DelayUnit::Inches);
    // Typed milliseconds times 48 are rounded to samples: 19.99 gives 959.52, so 960, and 19.98
    // gives 959.04, so 959.
    QTest::newRow("ms 20") << "20" << ms << 960;
    QTest::newRow("ms 19.99") << "19.99" << ms << 960;
    QTest::newRow("ms 19.98") << "19.98" << ms << 959;
    QTest::newRow("ms negative") << "-1" << ms << 0;
    QTest::newRow("ms 1") << "1.000" << ms << 48;
    // 35 cm is 35 / 692 of 960 samples, about 48.6, rounded to 49; every unit clamps to 0..960.
    QTest::newRow("cm 35") << "35" << cm << 49;
    QTest::newRow("cm negative") << "-10" << cm << 0;
    QTest::newRow("cm beyond 20 ms") << "700" << cm << 960;
    QTest::newRow("in 14") << "14" << in << 49;
    QTest::newRow("in beyond 20 ms") << "273" << in << 960;
    QTest::newRow("in negative") << "-3" << in << 0;
}

void TestValueScales::typedDelay()
{
    QFETCH(QString, typed);
    QFETCH(int, unit);
    QFETCH(int, code);
    QCOMPARE(textToDelay(typed, DelayUnit(unit)), code);
}

void TestValueScales::delayInUnit_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("value");
    QTest::newRow("ms 960") << 960 << int(DelayUnit::Milliseconds) << 20.0;
    QTest::newRow("ms 1") << 1 << int(DelayUnit::Milliseconds) << 0.021;
    QTest::newRow("cm 960") << 960 << int(DelayUnit::Centimetres) << 692.0;
    // Labels use the base of 331 also at the maximum.
    QTest::newRow("in 960, base 331") << 960 << int(DelayUnit::Inches) << 272.0;
    // An unknown unit number gives 0 rather than a converted value.
    QTest::newRow("unknown unit") << 960 << 7 << 0.0;
}

void TestValueScales::delayInUnit()
{
    QFETCH(int, code);
    QFETCH(int, unit);
    QFETCH(double, value);
    QCOMPARE(scales::delayInUnit(code, DelayUnit(unit)), value);
}

void TestValueScales::typedNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("unit dropped") << "-24dB/Oct" << -24.0;
    // Spaces and letters are stripped before parsing, so " 1 0 0 Hz" reads as 100; text that is
    // empty after stripping, or does not parse, gives 0.
    QTest::newRow("spaces and letters") << " 1 0 0 Hz" << 100.0;
    QTest::newRow("nothing left") << "dB" << 0.0;
    QTest::newRow("does not parse") << "--3" << 0.0;
}

void TestValueScales::typedNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(scales::typedNumber(text), value);
}

void TestValueScales::flatEq()
{
    // A freshly initialised image has a flat EQ on output 3, in both its default copy and its
    // ChannelBypass copy.
    ParameterImage image;
    image.initialise();
    QVERIFY(isFlatEq(image.output(3)));
    QVERIFY(isFlatEq(image.output(3, ParameterImage::Copy::ChannelBypass)));
    // Raising band 30 to 601, 0.1 dB above the flat code 600, breaks flatness only in output 3's
    // default copy; its bypass copy and output 4 stay flat.
    image.output(3).setBandGain(30, 601);
    QVERIFY(!isFlatEq(image.output(3)));
    QVERIFY(isFlatEq(image.output(3, ParameterImage::Copy::ChannelBypass)));
    QVERIFY(isFlatEq(image.output(4)));
}

QTEST_GUILESS_MAIN(TestValueScales)
#include "test_valuescales.moc"
