/*
 * Exercises EQFilter's editing of a ParameterImage: where handles and labels fall on the plot,
 * what the labels read, and how band, bandwidth and crossover drags, restoring the default EQ and
 * bypassing write back into the image. Before each test the image is reset to factory values and a
 * new filter is built over it. A test sets values through channel(), calls show() to lay out the
 * plot, then drives or queries the filter. Several tests compare the filter with a second EQFilter
 * built from the same edited image, and check that outputs joined to channel 0's group take gain
 * and crossover changes as offsets.
 */
#include "EQFilter.h"
#include "ParameterImage.h"

#include <QTest>

#include <memory>

using namespace vqd;
using Copy = ParameterImage::Copy;
using Side = EQFilter::Side;

namespace {
// Row numbers passed to EQFilter in place of a band index to address the high-pass and low-pass
// handles; handleGeometry and handleLabel branch on them to pick which setter to call.
constexpr int HighPass = 31;
constexpr int LowPass = 32;
constexpr int Band = 17; // 1000 Hz, 0 dB, bandwidth code 133 in the factory image
} // namespace

// The plot used throughout is 720 x 240 pixels at (40, 10): 240 pixels a
// decade from 20 Hz at x = 40, 10 pixels a dB from +12 dB at y = 10.
class TestEQFilterEditing : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function. The image is restored first and the filter built after it,
    // so each test starts from factory values and sees none of another test's edits.
    void init();

    void handleGeometry_data();
    void handleGeometry();
    void bandwidthHandles_data();
    void bandwidthHandles();
    void handleLabel_data();
    void handleLabel();

    void dragBand_data();
    void dragBand();
    void dragFrequency_data();
    void dragFrequency();
    void dragBandMovesLinkedGains();
    void dragBandLeavesBandwidth();
    void dragBandwidth_data();
    void dragBandwidth();
    void dragCrossover_data();
    void dragCrossover();
    void dragCrossoverMovesLinkedOutputs();

    void restoreDefaultEq_data();
    void restoreDefaultEq();
    void bypassAll();

private:
    // Output c of the image in the chosen copy. Tests write through it to set up a case and read
    // through it to check what the filter stored, by default in the working copy that drags edit.
    OutputBlock channel(int c, Copy copy = Copy::Working) const { return m_image.output(c, copy); }
    // The corners are inclusive, so (40, 10) to (759, 249) gives the 720 x 240 plot, showing
    // output c. The scale-1.5 rows and dragFrequency lay out their own corners instead.
    void show(int c = 0) { m_filter->setPlotArea(40, 10, 759, 249, c); }
    // A drag of `band` pressed at its handle's centre, with the pointer now at (x, y).
    bool dragFromHandle(int band, double x, double y)
    {
        // The press is at the handle's current centre, so the pointer's offset from it is the
        // whole move. The factory band at 1000 Hz, 0 dB is centred at (447, 130), so (520, 70)
        // means 2000 Hz and +6 dB.
        const QPointF at = m_filter->handleRect(band).center();
        const auto start = m_filter->bandDragStart(band, at.x(), at.y());
        // The result says whether anything was written; the tests compare it with their expected
        // `changed`.
        return m_filter->dragBand(start, x, y, band);
    }

    // Shared by m_filter, channel() and the second filters built in dragBand and dragCrossover.
    ParameterImage m_image;
    std::unique_ptr<EQFilter> m_filter;
};

void TestEQFilterEditing::init()
{
    m_image.initialise();
    m_filter = std::make_unique<EQFilter>(m_image);
}

void TestEQFilterEditing::handleGeometry_data()
{
    // Gain codes put 0 dB at 600 with ten codes a dB, so 660 is +6 dB and 565 is -3.5 dB.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("gain"); // bands only
    QTest::addColumn<QRectF>("handle");
    QTest::addColumn<QRectF>("label");
    QTest::addColumn<double>("scale"); // at 1.5 the plot is (60, 15) to (959, 254): 300 pixels a decade

    // 1000 Hz is log10(1000/20) = 1.7 decades, 408 pixels right of x = 40, so the handle centre is
    // near x = 447; +6 dB is 60 pixels below y = 10, at 70. The 16-pixel handle is centred there,
    // and the 160 x 16 label is centred 30 pixels lower, starting at 447 - 80 = 367.
    QTest::newRow("band 1000 Hz +6 dB")
        << Band << 1000 << 660 << QRectF(439, 62, 16, 16) << QRectF(367, 92, 160, 16) << 1.0;
    // 63 Hz is half a decade, about 120 pixels, so the centre x is near 159; -3.5 dB is 155 pixels
    // below the top, at y = 165.
    QTest::newRow("band -3.5 dB") << Band << 63 << 565 << QRectF(151, 157, 16, 16) << QRectF(79, 187, 160, 16)
                                  << 1.0;
    // +12 dB puts the centre at y = 10 itself, but the handle is held with its top on the plot's
    // top rather than half above it.
    QTest::newRow("band +12 dB kept inside the top")
        << Band << 100 << 720 << QRectF(199, 10, 16, 16) << QRectF(127, 40, 160, 16) << 1.0;
    // -12 dB is y = 250, so the handle rests on the bottom and the label goes above it. At 20 Hz
    // the handle still straddles x = 40, while the label starts at the plot's left edge, narrowed
    // to 137.
    QTest::newRow("band -12 dB kept inside the bottom, label above")
        << Band << 20 << 480 << QRectF(32, 234, 16, 16) << QRectF(40, 204, 137, 16) << 1.0;
    // The label keeps its width but is moved left to end at the plot's right edge, 760.
    QTest::newRow("band near the right edge")
        << Band << 16000 << 600 << QRectF(728, 122, 16, 16) << QRectF(600, 152, 160, 16) << 1.0;
    QTest::newRow("band near the left edge")
        << Band << 25 << 600 << QRectF(55, 122, 16, 16) << QRectF(40, 152, 137, 16) << 1.0;
    // Gain is unused for filters. The handle is drawn at -6 dB, 180 pixels below the top (y =
    // 190), and the taller 66 x 96 label starts at the handle's left edge.
    QTest::newRow("high-pass at -6 dB")
        << HighPass << 5000 << 0 << QRectF(607, 182, 16, 16) << QRectF(607, 127, 66, 96) << 1.0;
    // Below 20 Hz the handle does not follow the frequency off the plot: it stays centred on x =
    // 40.
    QTest::newRow("high-pass below 20 Hz")
        << HighPass << 15 << 0 << QRectF(32, 182, 16, 16) << QRectF(32, 127, 66, 96) << 1.0;
    // At 20 kHz the handle is centred on x = 760, at -9 dB (y = 220); the label is moved left to
    // end at 760 and cut to 91 pixels high.
    QTest::newRow("low-pass at -9 dB, label inside the plot")
        << LowPass << 20000 << 0 << QRectF(752, 212, 16, 16) << QRectF(694, 157, 66, 91) << 1.0;
    // Beyond 20 kHz the handle keeps the 20 kHz position.
    QTest::newRow("low-pass beyond 20 kHz")
        << LowPass << 25000 << 0 << QRectF(752, 212, 16, 16) << QRectF(694, 157, 66, 91) << 1.0;
    // Handle sizes and crossover label offsets grow with the scale; the band label's 30 and 80 pixels do not.
    QTest::newRow("band at scale 1.5")
        << Band << 1000 << 660 << QRectF(557, 63, 24, 24) << QRectF(489, 93, 160, 24) << 1.5;
    // At 1.5 the handle is 24 pixels and the filter label 99 x 144, 1.5 times 66 x 96, rising 82.5
    // above the handle's top instead of 55.
    QTest::newRow("high-pass at scale 1.5")
        << HighPass << 5000 << 0 << QRectF(767, 183, 24, 24) << QRectF(767, 100.5, 99, 144) << 1.5;
    QTest::newRow("low-pass at the right edge at scale 1.5")
        << LowPass << 20000 << 0 << QRectF(948, 213, 24, 24) << QRectF(861, 130.5, 99, 136.5) << 1.5;
}

void TestEQFilterEditing::handleGeometry()
{
    QFETCH(int, row);
    QFETCH(int, frequency);
    QFETCH(int, gain);
    QFETCH(QRectF, handle);
    QFETCH(QRectF, label);
    QFETCH(double, scale);

    if (row == HighPass)
        channel(0).setHighPassFrequency(frequency);
    else if (row == LowPass)
        channel(0).setLowPassFrequency(frequency);
    else
        channel(0).setBand(row, frequency, gain, 45);
    m_filter->setScaleFactor(scale);
    // Any scale other than 1.0 takes the 900 x 240 plot, which matches only the table's 1.5 rows.
    if (scale == 1.0)
        show();
    else
        m_filter->setPlotArea(60, 15, 959, 254, 0);
    QCOMPARE(m_filter->handleRect(row), handle);
    QCOMPARE(m_filter->labelRect(row), label);
}

void TestEQFilterEditing::bandwidthHandles_data()
{
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("bandwidth");
    QTest::addColumn<QRectF>("left");
    QTest::addColumn<QRectF>("right");

    // 1.38 octaves: the handles sit at f / 2^0.69 - 10 px and f * 2^0.69 + 10 px, 18 px below a boost.
    QTest::newRow("boost") << 1000 << 660 << 133 << QRectF(384, 85, 6, 6) << QRectF(504, 85, 6, 6);
    // At a cut (centre y = 165) the 6-pixel handles sit above the band, centred at y = 147.
    // Bandwidth code 45 is narrower than 133, so they lie 28 pixels either side of x = 159.
    QTest::newRow("cut: above the handle")
        << 63 << 565 << 45 << QRectF(128, 144, 6, 6) << QRectF(184, 144, 6, 6);
}

void TestEQFilterEditing::bandwidthHandles()
{
    QFETCH(int, frequency);
    QFETCH(int, gain);
    QFETCH(int, bandwidth);
    QFETCH(QRectF, left);
    QFETCH(QRectF, right);

    channel(0).setBand(Band, frequency, gain, bandwidth);
    show();
    // Left is the handle below the band's frequency, Right the one above it.
    QCOMPARE(m_filter->bandwidthHandleRect(Band, Side::Left), left);
    QCOMPARE(m_filter->bandwidthHandleRect(Band, Side::Right), right);
}

void TestEQFilterEditing::handleLabel_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("values"); // band: frequency, gain, bandwidth; filter: frequency, slope
    QTest::addColumn<QString>("label");

    // Frequency, Q and gain are separated by two spaces. Q comes from the bandwidth code (133
    // gives 1.007), and gain code 565 reads -3.5dB.
    QTest::newRow("band") << Band << QList<int>{1000, 565, 133} << "1000Hz  1.007Q  -3.5dB";
    // 1015 Hz is shown as stored, not moved to a grid frequency; gain 612 is +1.2 dB, printed
    // without a plus sign.
    QTest::newRow("band keeps its unsnapped frequency")
        << Band << QList<int>{1015, 612, 45} << "1015Hz  2.871Q  1.2dB";
    // Row 0 is also a band; bandwidth code 0 gives the largest Q in the table.
    QTest::newRow("flat narrowest band") << 0 << QList<int>{20, 600, 0} << "20Hz  28.852Q  0.0dB";
    // Filter labels give the frequency only; the slope is not shown.
    QTest::newRow("high-pass") << HighPass << QList<int>{5000, 1} << "5000Hz";
    QTest::newRow("high-pass at 20 Hz is not labelled off") << HighPass << QList<int>{20, 3} << "20Hz";
    // Slope code 8 replaces the frequency with the off text for either filter, while range-end
    // frequencies with other slopes still show as numbers.
    QTest::newRow("high-pass slope 8") << HighPass << QList<int>{250, 8} << "关闭";
    QTest::newRow("low-pass at 20000 Hz") << LowPass << QList<int>{20000, 0} << "20000Hz";
    QTest::newRow("low-pass slope 8") << LowPass << QList<int>{5000, 8} << "关闭";
}

void TestEQFilterEditing::handleLabel()
{
    QFETCH(int, row);
    QFETCH(QList<int>, values);
    QFETCH(QString, label);

    if (row == HighPass) {
        channel(0).setHighPassFrequency(values[0]);
        channel(0).setHighPassSlope(values[1]);
    } else if (row == LowPass) {
        channel(0).setLowPassFrequency(values[0]);
        channel(0).setLowPassSlope(values[1]);
    } else {
        channel(0).setBand(row, values[0], values[1], values[2]);
    }
    show();
    QCOMPARE(m_filter->handleLabel(row), label);
}

void TestEQFilterEditing::dragBand_data()
{
    QTest::addColumn<bool>("frequencyFixed");
    QTest::addColumn<int>("startGain");
    // Written to the page state: steps of 1, 5 and 10 codes are 0.1, 0.5 and 1.0 dB.
    QTest::addColumn<int>("gainStep");
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("gain");

    // x = 520 is two decades above 20 Hz, 2000 Hz. Pointers outside the plot clamp the gain to 720
    // or 480 (±12 dB) and the frequency to 20 Hz or 20 kHz.
    QTest::newRow("above the plot") << false << 600 << 1 << QPointF(520, -50) << true << 2000 << 720;
    QTest::newRow("below the plot") << false << 600 << 1 << QPointF(520, 400) << true << 2000 << 480;
    QTest::newRow("left of the plot") << false << 600 << 1 << QPointF(-20, 70) << true << 20 << 660;
    QTest::newRow("right of the plot") << false << 600 << 1 << QPointF(900, 70) << true << 20000 << 660;
    // A pixel sideways of the handle (at 447) is no move of the frequency.
    QTest::newRow("0 dB line") << false << 660 << 1 << QPointF(448, 130) << true << 1000 << 600;
    // From 0 dB (y = 130), a pointer 3 pixels lower leaves the gain at 600 while the frequency
    // still moves; 5 pixels lower writes 595, -0.5 dB.
    QTest::newRow("sideways, 3 pixels low: the gain stays")
        << false << 600 << 1 << QPointF(520, 133) << true << 2000 << 600;
    QTest::newRow("sideways, 5 pixels low: the gain follows")
        << false << 600 << 1 << QPointF(520, 135) << true << 2000 << 595;
    // With the frequency fixed, the move to x = 520 is ignored and only the gain from y = 70 is
    // written.
    QTest::newRow("frequency fixed") << true << 600 << 1 << QPointF(520, 70) << true << 1000 << 660;
    // y = 117 is 12 - 10.7 = +1.3 dB. Step 0.1 stores 613, but steps 0.5 and 1.0 both store 610,
    // and -3.7 dB at step 0.5 stores 560, -4.0 dB: the value goes down to a multiple of the step,
    // not to the nearest.
    QTest::newRow("step 0.1: +1.3 dB") << true << 600 << 1 << QPointF(447, 117) << true << 1000 << 613;
    QTest::newRow("step 0.5: +1.3 dB") << true << 600 << 5 << QPointF(447, 117) << true << 1000 << 610;
    QTest::newRow("step 1.0: +1.3 dB") << true << 600 << 10 << QPointF(447, 117) << true << 1000 << 610;
    QTest::newRow("step 0.5: -3.7 dB") << true << 600 << 5 << QPointF(447, 167) << true << 1000 << 560;
    // A pointer on a whole dB that the stored gain truncates to writes nothing.
    QTest::newRow("same whole dB") << true << 635 << 1 << QPointF(447, 100) << false << 1000 << 635;
    QTest::newRow("same code") << true << 613 << 1 << QPointF(447, 117) << false << 1000 << 613;
}

void TestEQFilterEditing::dragBand()
{
    QFETCH(bool, frequencyFixed);
    QFETCH(int, startGain);
    QFETCH(int, gainStep);
    QFETCH(QPointF, pointer);
    QFETCH(bool, changed);
    QFETCH(int, frequency);
    QFETCH(int, gain);

    // Only the starting gain varies; frequency and bandwidth stay at factory values, so the
    // bandwidth check below shows the drag left it alone.
    channel(0).setBandGain(Band, startGain);
    m_image.pageState().eqGainStep = gainStep;
    show();
    QVERIFY(m_filter->frequencyFixed()); // a new filter starts in graphic mode
    // The second argument is the restore flag, left false here so band values are not reset to
    // defaults.
    if (!frequencyFixed)
        m_filter->setFrequencyFixed(false, false);
    // Taken before the drag so the handle's move can be matched against `changed`.
    const QRectF before = m_filter->handleRect(Band);

    QCOMPARE(dragFromHandle(Band, pointer.x(), pointer.y()), changed);
    QCOMPARE(channel(0).bandFrequency(Band), frequency);
    QCOMPARE(channel(0).bandGain(Band), gain);
    QCOMPARE(channel(0).bandWidth(Band), 133);
    // The filter's own band values must agree with what it wrote to the image.
    QCOMPARE(m_filter->bandFrequency(Band), frequency);
    QCOMPARE(m_filter->bandGain(Band), gain);
    QCOMPARE(m_filter->handleRect(Band) != before, changed);
    // The curve follows: a fresh computation of the image gives the same total.
    EQFilter fresh(m_image);
    fresh.setPlotArea(40, 10, 759, 249, 0);
    QCOMPARE(m_filter->totalResponse(), fresh.totalResponse());
    QCOMPARE(m_filter->handleRect(Band), fresh.handleRect(Band));
}

void TestEQFilterEditing::dragFrequency_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("start");
    QTest::addColumn<double>("moved"); // pixels sideways of the press
    QTest::addColumn<int>("frequency");

    // 240 pixels a decade: a pixel is about 1/24 octave, the grid's step.
    QTest::newRow("straight up or down") << 1.0 << 1250 << 0.0 << 1250;
    QTest::newRow("4 pixels right: a wobble") << 1.0 << 1250 << 4.0 << 1250;
    QTest::newRow("4 pixels left: a wobble") << 1.0 << 1250 << -4.0 << 1250;
    // 1250 Hz is computed at the grid's 1260; 5 pixels on lie 1311 and 1191 Hz.
    QTest::newRow("5 pixels right: the grid point next to 1311 Hz") << 1.0 << 1250 << 5.0 << 1297;
    QTest::newRow("5 pixels left: the grid point next to 1191 Hz") << 1.0 << 1250 << -5.0 << 1190;
    // The wobble threshold grows with the scale, so 6 pixels keeps 1250 Hz at scale 2 though it
    // would move at scale 1.
    QTest::newRow("at scale 2 a wobble is 8 pixels") << 2.0 << 1250 << 6.0 << 1250;
    // 16 pixels below 25 Hz lie 21.4 Hz, nearest the grid's 21.5, which no
    // whole number of Hz reaches: the nearer of 20.9 (stored as 21) and 22.1.
    QTest::newRow("a grid point no stored frequency reaches") << 1.0 << 25 << -16.0 << 21;
    QTest::newRow("far left: 20 Hz") << 1.0 << 1000 << -1000.0 << 20;
    QTest::newRow("far right: 20 kHz") << 1.0 << 1000 << 1000.0 << 20000;
    // A stored 0 Hz, below the range, still gives a value in it: one decade (240 pixels) right
    // lands on 198 Hz.
    QTest::newRow("from a stored frequency below the range") << 1.0 << 0 << 240.0 << 198;
}

void TestEQFilterEditing::dragFrequency()
{
    QFETCH(double, scale);
    QFETCH(int, start);
    QFETCH(double, moved);
    QFETCH(int, frequency);

    m_filter->setScaleFactor(scale);
    // The corners scale but the width stays 720, so only the wobble threshold differs between
    // scales; the plotWidth check guards that.
    m_filter->setPlotArea(int(40 * scale), int(10 * scale), int(40 * scale) + 719, int(10 * scale) + 239, 0);
    QCOMPARE(m_filter->plotWidth(), 720);
    const double x = 300.0;
    // A press at x = 300 on a band at `start` Hz; only the pointer's new x is given, so this
    // checks the frequency mapping alone.
    QCOMPARE(m_filter->dragFrequency({x, 100.0, start, 600}, x + moved), frequency);
}

void TestEQFilterEditing::dragBandMovesLinkedGains()
{
    // Joins outputs 2 and 5 to group 0 with channel 0; output 1 stays outside.
    m_image.links().setGroup(2, 0);
    m_image.links().setGroup(5, 0);
    channel(1).setBandGain(Band, 650); // not linked
    channel(2).setBandGain(Band, 700);
    channel(5).setBandGain(Band, 500);
    show();
    m_filter->setFrequencyFixed(false, false);

    // Linked outputs get channel 0's change of +60 added to their own gains, not its new value.
    QVERIFY(dragFromHandle(Band, 520, 70)); // 2000 Hz, 600 -> 660
    QCOMPARE(channel(0).bandGain(Band), 660);
    QCOMPARE(channel(2).bandGain(Band), 720); // 760 clamped
    QCOMPARE(channel(5).bandGain(Band), 560);
    QCOMPARE(channel(1).bandGain(Band), 650);
    for (int c : {2, 5}) // the page copies frequencies; the drag does not
        QCOMPARE(channel(c).bandFrequency(Band), 1000);

    // The second drag is -180 codes, applied to the clamped 720 (giving 540) and to 560 (380, held
    // at 480).
    QVERIFY(dragFromHandle(Band, 520, 400)); // 660 -> 480
    QCOMPARE(channel(2).bandGain(Band), 540);
    QCOMPARE(channel(5).bandGain(Band), 480); // 380 clamped
    QCOMPARE(channel(1).bandGain(Band), 650);
}

// A drag writes the band's frequency and gain; the bandwidth in the image is
// not the drag's to rewrite, even when it changed since the curve was loaded.
void TestEQFilterEditing::dragBandLeavesBandwidth()
{
    show();
    m_filter->setFrequencyFixed(false, false);
    channel(0).setBandWidth(Band, 77);
    QVERIFY(dragFromHandle(Band, 520, 70));
    QCOMPARE(channel(0).bandFrequency(Band), 2000);
    QCOMPARE(channel(0).bandGain(Band), 660);
    QCOMPARE(channel(0).bandWidth(Band), 77);
}

void TestEQFilterEditing::dragBandwidth_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("bandwidth");

    // The two handles span twice the distance from the centre: 2000 Hz is one octave above 1000, 2
    // octaves in all, code 195; 502 Hz at x = 376 is just under an octave below, code 193.
    QTest::newRow("right handle at 2000 Hz: 2 octaves") << int(Side::Right) << 520.0 << 195;
    QTest::newRow("left handle at 502 Hz") << int(Side::Left) << 376.0 << 193;
    // A right handle left of the centre gives the narrowest code, 0; past either plot edge gives
    // the widest, 295.
    QTest::newRow("right handle left of the centre") << int(Side::Right) << 376.0 << 0;
    QTest::newRow("right handle at 20 kHz: widest") << int(Side::Right) << 2000.0 << 295;
    QTest::newRow("left handle left of the plot: widest") << int(Side::Left) << -100.0 << 295;
}

void TestEQFilterEditing::dragBandwidth()
{
    QFETCH(int, side);
    QFETCH(double, x);
    QFETCH(int, bandwidth);

    // Output 3 is linked so the test shows bandwidth drags are not passed on by the filter.
    m_image.links().setGroup(3, 0);
    show();
    QVERIFY(m_filter->dragBandwidth(x, Band, Side(side)));
    QCOMPARE(channel(0).bandWidth(Band), bandwidth);
    QCOMPARE(m_filter->bandWidth(Band), bandwidth);
    QCOMPARE(channel(0).bandFrequency(Band), 1000);
    QCOMPARE(channel(0).bandGain(Band), 600);
    QCOMPARE(channel(3).bandWidth(Band), 133); // the page copies bandwidths to linked outputs
    // Repeating the same drag finds the code already stored and returns false.
    QVERIFY(!m_filter->dragBandwidth(x, Band, Side(side)));
}

void TestEQFilterEditing::dragCrossover_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("x");
    // The other filter's frequency, which the drag may not cross.
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("frequency");

    // Channel 0 of the factory image: high-pass 5000 Hz, low-pass 20000 Hz.
    QTest::newRow("high-pass down") << HighPass << 448.0 << 20000 << true << 1002;
    // The high-pass would reach 10023 Hz but stops at its limit, 8000.
    QTest::newRow("high-pass stops at the low-pass") << HighPass << 688.0 << 8000 << true << 8000;
    QTest::newRow("high-pass left of the plot") << HighPass << -30.0 << 20000 << true << 20;
    QTest::newRow("low-pass down") << LowPass << 688.0 << 5000 << true << 10023;
    QTest::newRow("low-pass stops at the high-pass") << LowPass << 448.0 << 5000 << true << 5000;
    // The low-pass is already at 20 kHz, so the same value is stored and false returned.
    QTest::newRow("low-pass right of the plot stays") << LowPass << 2000.0 << 5000 << false << 20000;
    // The limit equals the current 5000 Hz, so the upward drag cannot move it.
    QTest::newRow("high-pass held at its limit") << HighPass << 688.0 << 5000 << false << 5000;
}

void TestEQFilterEditing::dragCrossover()
{
    QFETCH(int, row);
    QFETCH(double, x);
    QFETCH(int, limit);
    QFETCH(bool, changed);
    QFETCH(int, frequency);

    show();
    QCOMPARE(m_filter->dragCrossover(x, limit, row), changed);
    const int stored = row == HighPass ? channel(0).highPassFrequency() : channel(0).lowPassFrequency();
    QCOMPARE(stored, frequency);
    QCOMPARE(row == HighPass ? m_filter->highPassFrequency() : m_filter->lowPassFrequency(), frequency);
    // The label shows the new frequency straight after the drag.
    QCOMPARE(m_filter->handleLabel(row), QStringLiteral("%1Hz").arg(frequency));
    EQFilter fresh(m_image);
    fresh.setPlotArea(40, 10, 759, 249, 0);
    QCOMPARE(m_filter->totalResponse(), fresh.totalResponse());
    QCOMPARE(m_filter->handleRect(row), fresh.handleRect(row));
}

void TestEQFilterEditing::dragCrossoverMovesLinkedOutputs()
{
    // Output 2 is a mid (250..5000 Hz), output 4 a woofer (50..250 Hz), output 1 is not linked.
    m_image.links().setGroup(2, 0);
    m_image.links().setGroup(4, 0);
    show();

    // Linked outputs receive the change in hertz: +1028 takes output 2 from 250 to 1278 and output
    // 4 from 50 to 1078, held at its own low-pass, 250.
    QVERIFY(m_filter->dragCrossover(635, 20000, HighPass)); // 5000 -> 6028 Hz: +1028
    QCOMPARE(channel(0).highPassFrequency(), 6028);
    QCOMPARE(channel(2).highPassFrequency(), 1278);
    QCOMPARE(channel(4).highPassFrequency(), 250); // 1078, held at its own low-pass
    QCOMPARE(channel(1).highPassFrequency(), 5000);

    // -5026 takes both linked high-passes below the range, so they stop at 20 Hz.
    QVERIFY(m_filter->dragCrossover(448, 20000, HighPass)); // 6028 -> 1002 Hz: -5026
    QCOMPARE(channel(2).highPassFrequency(), 20);
    QCOMPARE(channel(4).highPassFrequency(), 20);

    // The limit 1002 is channel 0's high-pass; linked low-passes fall by 9977 and stop at 20 Hz,
    // also their high-pass.
    QVERIFY(m_filter->dragCrossover(688, 1002, LowPass)); // 20000 -> 10023 Hz: -9977
    QCOMPARE(channel(0).lowPassFrequency(), 10023);
    QCOMPARE(channel(2).lowPassFrequency(), 20); // 5000 - 9977, clamped to 20 (its high-pass is 20)
    QCOMPARE(channel(4).lowPassFrequency(), 20);
    QCOMPARE(channel(1).lowPassFrequency(), 20000);

    // Raising output 2's high-pass to 300 shows a linked low-pass stops at that output's own
    // high-pass.
    channel(2).setHighPassFrequency(300);
    QVERIFY(m_filter->dragCrossover(448, 1002, LowPass)); // 10023 -> 1002 Hz: -9021
    QCOMPARE(channel(2).lowPassFrequency(), 300);         // held at its own high-pass
}

void TestEQFilterEditing::restoreDefaultEq_data()
{
    QTest::addColumn<bool>("throughFrequencyFixed");
    QTest::newRow("restoreDefaultEq") << false;
    QTest::newRow("setFrequencyFixed with restore") << true;
}

void TestEQFilterEditing::restoreDefaultEq()
{
    QFETCH(bool, throughFrequencyFixed);

    m_image.links().setGroup(3, 0);
    // Band 5 is set in the working and both bypass copies of outputs 0, 1 and 3, with 3 linked, so
    // the checks show which copies and outputs the restore reaches.
    for (int c : {0, 1, 3})
        for (Copy copy : {Copy::Working, Copy::BandBypass, Copy::ChannelBypass})
            channel(c, copy).setBand(5, 77 + c, 650 + c, 10 + c);
    show();

    // Both paths must give the same result.
    if (throughFrequencyFixed)
        m_filter->setFrequencyFixed(false, true);
    else
        m_filter->restoreDefaultEq();

    // Linked outputs in all three copies get 63 Hz, 600 (0 dB) and code 133; unlinked output 1
    // keeps gain 651.
    for (int c : {0, 3}) {
        for (Copy copy : {Copy::Working, Copy::BandBypass, Copy::ChannelBypass}) {
            QCOMPARE(channel(c, copy).bandFrequency(5), 63);
            QCOMPARE(channel(c, copy).bandGain(5), 600);
            QCOMPARE(channel(c, copy).bandWidth(5), 133);
        }
    }
    for (Copy copy : {Copy::Working, Copy::BandBypass, Copy::ChannelBypass})
        QCOMPARE(channel(1, copy).bandGain(5), 651);
    QCOMPARE(m_filter->bandFrequency(5), 63);
    QCOMPARE(m_filter->bandGain(5), 600);
    // A band restored to 0 dB contributes zero at every point of its response.
    for (double v : m_filter->bandResponse(5))
        QCOMPARE(v, 0.0);
}

void TestEQFilterEditing::bypassAll()
{
    m_image.links().setGroup(3, 0);
    channel(0).setBand(5, 77, 650, 40);
    channel(3).setBand(5, 90, 540, 40);
    channel(1).setBandGain(5, 700);
    channel(0, Copy::Default).setBandGain(6, 610); // bypass goes to the default copy's gain, not to 0 dB
    show();

    // Bypass sets the working gain to the Default copy's gain (600 for band 5, 610 for band 6) on
    // output 0 and linked output 3, and saves the earlier gains 650 and 540 in both bypass copies;
    // output 1 and the frequencies are untouched.
    m_filter->bypassAll(true);
    QCOMPARE(channel(0).bandGain(5), 600);
    QCOMPARE(channel(0).bandGain(6), 610);
    QCOMPARE(channel(3).bandGain(5), 600);
    QCOMPARE(channel(1).bandGain(5), 700);
    for (Copy copy : {Copy::BandBypass, Copy::ChannelBypass}) {
        QCOMPARE(channel(0, copy).bandGain(5), 650);
        QCOMPARE(channel(3, copy).bandGain(5), 540);
        QCOMPARE(channel(1, copy).bandGain(5), 600);
    }
    QCOMPARE(channel(0).bandFrequency(5), 77);
    QCOMPARE(m_filter->bandGain(5), 600);

    // Unbypass puts back the saved working gains, so band 6 returns to its earlier 600 rather than
    // keeping the Default copy's 610.
    m_filter->bypassAll(false);
    QCOMPARE(channel(0).bandGain(5), 650);
    QCOMPARE(channel(0).bandGain(6), 600);
    QCOMPARE(channel(3).bandGain(5), 540);
    QCOMPARE(channel(1).bandGain(5), 700);
    QCOMPARE(m_filter->bandGain(5), 650);
}

// Builds main with a QCoreApplication, so the filter runs without a display.
QTEST_GUILESS_MAIN(TestEQFilterEditing)
#include "test_eqfilterediting.moc"
