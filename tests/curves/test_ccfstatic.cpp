// The EQ curve view under a real pointer: hover, press, drag and release
// delivered through the window, checking what lands in the working copy.
#include "CCFStatic.h"
#include "Circlewidget.h"
#include "CurveColours.h"
#include "ImageLock.h"
#include "ParameterImage.h"
#include "ScaleFactor.h"
#include "SpeakerRoles.h"

#include <QHelpEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <array>
#include <cmath>
#include <memory>

using namespace vqd;

namespace {
constexpr int HighPass = EQFilter::HighPassRow;
constexpr int LowPass = EQFilter::LowPassRow;

// The plot of a 774 x 279 view at scale 1 is 720 x 240 pixels from (40, 10):
// 240 pixels a decade from 20 Hz, 10 pixels a dB from +12 dB.
constexpr int ViewWidth = 774;
constexpr int ViewHeight = 279;

QPoint at(double hz, double db)
{
    return QPoint(int(std::lround(40 + 240 * std::log10(hz / 20))), int(std::lround(10 + 10 * (12 - db))));
}

// The working copy as (output, record) pairs; anything outside the twelve
// output blocks of the current program shows as output -1.
using Records = QSet<QPair<int, int>>;

QByteArray workingCopy(const ParameterImage& image)
{
    const ImageLock lock(image);
    QByteArray bytes(reinterpret_cast<const char*>(image.systemBytes(lock)), layout::SystemSize);
    for (int g = 0; g < layout::GroupCount; ++g)
        bytes.append(reinterpret_cast<const char*>(image.groupBytes(lock, g)), layout::GroupSize);
    return bytes;
}

Records changedRecords(const QByteArray& before, const QByteArray& after)
{
    Records changed;
    for (int i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        const int inGroup0 = i - layout::SystemSize - layout::OutputBlocksOffset;
        const int channel = inGroup0 >= 0 ? inGroup0 / layout::OutputBlockSize : -1;
        if (channel < 0 || channel >= layout::OutputCount)
            changed.insert({-1, i});
        else
            changed.insert({channel, inGroup0 % layout::OutputBlockSize / layout::RecordSize});
    }
    return changed;
}

int bandRecord(int band)
{
    return out::bandOffset(band) / layout::RecordSize;
}

// CIE L*a*b* (D65) of an sRGB colour.
std::array<double, 3> lab(const QColor& colour)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(colour.redF());
    const double g = linear(colour.greenF());
    const double b = linear(colour.blueF());
    const double xyz[3] = {(0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047,
                           0.2126729 * r + 0.7151522 * g + 0.0721750 * b,
                           (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883};
    double f[3];
    for (int i = 0; i < 3; ++i)
        f[i] = xyz[i] > 216.0 / 24389 ? std::cbrt(xyz[i]) : (24389.0 / 27 * xyz[i] + 16) / 116;
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

double deltaE(const QColor& a, const QColor& b)
{
    const auto p = lab(a);
    const auto q = lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}
} // namespace

class TestCCFStatic : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dragBandWritesOnlyItsRecords_data();
    void dragBandWritesOnlyItsRecords();
    void dragBandMovesFrequencyOnlySideways_data();
    void dragBandMovesFrequencyOnlySideways();
    void valueLabelKeepsClearOfOtherHandles_data();
    void valueLabelKeepsClearOfOtherHandles();
    void crossoverStopsAtTheOtherFilter_data();
    void crossoverStopsAtTheOtherFilter();
    void hoverShowsTheRowUnderThePointer_data();
    void hoverShowsTheRowUnderThePointer();
    void pressAndChangingStepsReportTheRow_data();
    void pressAndChangingStepsReportTheRow();
    void lockedDataShowsFlatLineAndTakesNoEdits();
    void otherLinesFollowTheImage_data();
    void otherLinesFollowTheImage();
    void measurementAndPredictedResult();
    void lineColoursTellOutputsApart();
    void everyLineShownIsNamed_data();
    void everyLineShownIsNamed();
    void linesEndingTogetherGetLabelsApart();
    void pointingAtALineNamesIt_data();
    void pointingAtALineNamesIt();

private:
    QWindow* window() const { return m_view->windowHandle(); }
    void hover(QPoint p) { QTest::mouseMove(window(), p); }
    void press(QPoint p) { QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, p); }
    void release(QPoint p) { QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, p); }
    void dragRow(int row, QPoint to);
    QPoint handle(int row) const { return m_view->filter().handleRect(row).center().toPoint(); }
    QImage picture() const;

    ParameterImage m_image;
    std::unique_ptr<CCFStatic> m_view;
};

void TestCCFStatic::init()
{
    ScaleFactor::set(1.0);
    m_image.initialise();
    m_image.links().clear();
    m_view = std::make_unique<CCFStatic>(m_image);
    m_view->resize(ViewWidth, ViewHeight);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QCOMPARE(m_view->filter().plotWidth(), 720);
    QCOMPARE(m_view->filter().plotHeight(), 240);
}

void TestCCFStatic::cleanup()
{
    m_view.reset();
}

void TestCCFStatic::dragRow(int row, QPoint to)
{
    const QPoint from = handle(row);
    hover(from);
    press(from);
    hover((from + to) / 2); // a real drag passes through the points between
    hover(to);
    release(to);
}

// A measurement is drawn where it lies (with its offset), unknown points
// break its line, and the predicted result is the measurement plus the
// output's response; clearing removes it.
void TestCCFStatic::measurementAndPredictedResult()
{
    CCFStatic::GridCurve measured;
    measured.fill(0.0);
    for (int i = 0; i < 10; ++i)
        measured[size_t(i)] = qQNaN();
    const QImage before = picture();
    m_view->setMeasurement(measured, 3.0);
    QVERIFY(m_view->hasMeasurement());

    const CCFStatic::GridCurve predicted = m_view->predictedResult();
    const EQFilter::Response& response = m_view->filter().totalResponse();
    for (size_t i = 0; i < predicted.size(); ++i) {
        if (i < 10)
            QVERIFY(std::isnan(predicted[i]));
        else
            QCOMPARE(predicted[i], 3.0 + response[i]);
    }

    // At 1 kHz the measurement's line stands at +3 dB, in its own colour;
    // left of its first known point there is none.
    const EQFilter& filter = m_view->filter();
    const QImage drawn = picture();
    const int x = int(std::lround(filter.curveXs()[120]));
    const int y = int(std::lround(filter.curveY(3.0)));
    const auto isMeasurement = [](QRgb c) {
        return qAbs(qRed(c) - curvecolours::measurement().red()) < 40 && qGreen(c) > 150 && qBlue(c) > 150;
    };
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy)
        found = found || isMeasurement(drawn.pixel(x, y + dy));
    QVERIFY(found);
    const int left = int(std::lround(filter.curveXs()[5]));
    QCOMPARE(drawn.pixel(left, y), before.pixel(left, y));

    m_view->clearMeasurement();
    QVERIFY(!m_view->hasMeasurement());
    QCOMPARE(picture(), before);
}

QImage TestCCFStatic::picture() const
{
    QImage image(m_view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    m_view->render(&image);
    return image;
}

void TestCCFStatic::dragBandWritesOnlyItsRecords_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("linked"); // -1: none
    QTest::addColumn<bool>("graphic");
    QTest::addColumn<int>("band");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("frequency"); // 0: unchanged
    QTest::addColumn<int>("gain");

    QTest::newRow("parametric") << 0 << -1 << false << 9 << at(2000, 6) << 2000 << 660;
    // 200 Hz is computed at the grid's 198 Hz, which the drag stores.
    QTest::newRow("parametric, linked output") << 2 << 7 << false << 20 << at(200, -4.5) << 198 << 555;
    QTest::newRow("graphic keeps the frequency") << 5 << -1 << true << 12 << at(5000, 3) << 0 << 630;
    QTest::newRow("graphic, linked output") << 11 << 0 << true << 30 << at(20000, -12) << 0 << 480;
    QTest::newRow("above the plot") << 0 << -1 << true << 3 << QPoint(200, 2) << 0 << 720;
}

void TestCCFStatic::dragBandWritesOnlyItsRecords()
{
    QFETCH(int, channel);
    QFETCH(int, linked);
    QFETCH(bool, graphic);
    QFETCH(int, band);
    QFETCH(QPoint, to);
    QFETCH(int, frequency);
    QFETCH(int, gain);

    if (linked >= 0)
        m_image.links().setGroup(linked, m_image.links().group(channel));
    if (linked >= 0)
        m_image.output(linked).setBandGain(band, 610); // the linked output does not start flat
    m_view->setChannel(channel);
    m_view->setFrequencyFixed(graphic, false);
    const int oldFrequency = m_image.output(channel).bandFrequency(band);
    const int oldGain = m_image.output(channel).bandGain(band);
    const int linkedFrequency = linked >= 0 ? m_image.output(linked).bandFrequency(band) : 0;
    const int linkedGain = linked >= 0 ? m_image.output(linked).bandGain(band) : 0;
    const double handleX = m_view->filter().handleRect(band).center().x();
    const QByteArray before = workingCopy(m_image);

    dragRow(band, to);

    const int hz = frequency ? frequency : oldFrequency;
    QCOMPARE(m_image.output(channel).bandFrequency(band), hz);
    QCOMPARE(m_image.output(channel).bandGain(band), gain);
    Records expected{{channel, bandRecord(band)}};
    if (linked >= 0) {
        // The gain moves by the same difference; the page copies the frequency.
        QCOMPARE(m_image.output(linked).bandGain(band), qBound(480, linkedGain + gain - oldGain, 720));
        QCOMPARE(m_image.output(linked).bandFrequency(band), linkedFrequency);
        expected.insert({linked, bandRecord(band)});
    }
    QCOMPARE(changedRecords(before, workingCopy(m_image)), expected);
    if (graphic)
        QCOMPARE(m_view->filter().handleRect(band).center().x(), handleX);
    QCOMPARE(m_view->selectedRow(), CCFStatic::NoRow);
    QCOMPARE(m_view->shownRow(), band);
}

void TestCCFStatic::dragBandMovesFrequencyOnlySideways_data()
{
    QTest::addColumn<QPoint>("moved"); // from the handle's centre
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("gain");

    // Output 0's band captioned 19, at 1250 Hz and 0 dB: its handle's centre is (471, 130).
    QTest::newRow("straight down to -6 dB") << QPoint(0, 60) << 1250 << 540;
    QTest::newRow("straight up to +4.5 dB") << QPoint(0, -45) << 1250 << 645;
    QTest::newRow("down, wobbling 3 pixels sideways") << QPoint(3, 60) << 1250 << 540;
    // 50 pixels right of 1250 Hz is 2019 Hz; the grid's nearest is 2000 Hz.
    QTest::newRow("diagonal, up and right") << QPoint(50, -30) << 2000 << 630;
    // 46 pixels left of 1250 Hz is 804 Hz; the grid's nearest is 794 Hz.
    QTest::newRow("sideways at the same level") << QPoint(-46, 0) << 794 << 600;
    QTest::newRow("sideways, wobbling 3 pixels up") << QPoint(-46, -3) << 794 << 600;
}

void TestCCFStatic::dragBandMovesFrequencyOnlySideways()
{
    QFETCH(QPoint, moved);
    QFETCH(int, frequency);
    QFETCH(int, gain);

    constexpr int Band = 18;
    m_view->setChannel(0);
    m_view->setFrequencyFixed(false, false);
    QCOMPARE(m_image.output(0).bandFrequency(Band), 1250);
    QCOMPARE(handle(Band), QPoint(471, 130));

    dragRow(Band, handle(Band) + moved);

    QCOMPARE(m_image.output(0).bandFrequency(Band), frequency);
    QCOMPARE(m_image.output(0).bandGain(Band), gain);
    QCOMPARE(m_image.output(0).bandWidth(Band), 133);
}

void TestCCFStatic::valueLabelKeepsClearOfOtherHandles_data()
{
    // The bands captioned 18 (1000 Hz, +6 dB) and 19 (1250 Hz) beside it.
    QTest::addColumn<int>("neighbourGain"); // of band 19
    QTest::addColumn<int>("side");          // where the label of band 18 goes: 0 below, 1 above

    QTest::newRow("neighbour far below: the label below") << 480 << 0;
    QTest::newRow("neighbour just below: the label above") << 630 << 1;
}

void TestCCFStatic::valueLabelKeepsClearOfOtherHandles()
{
    QFETCH(int, neighbourGain);
    QFETCH(int, side);

    m_image.output(0).setBandGain(17, 660);
    m_image.output(0).setBandGain(18, neighbourGain);
    m_view->setChannel(0);
    hover(QPoint(1, 1)); // a move to where the pointer already is reaches no widget
    hover(handle(17));
    QCOMPARE(m_view->shownRow(), 17);
    picture();

    const QRectF label = m_view->valueLabelRect();
    QVERIFY(!label.isEmpty());
    const QRectF own = m_view->filter().handleRect(17);
    QCOMPARE(side == 0 ? label.top() > own.bottom() : label.bottom() < own.top(), true);
    for (int row = 0; row <= LowPass; ++row)
        QVERIFY2(!label.intersects(m_view->filter().handleRect(row)), qPrintable(QString::number(row)));
}

void TestCCFStatic::crossoverStopsAtTheOtherFilter_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("pointerHz");
    QTest::addColumn<int>("highPass");
    QTest::addColumn<int>("lowPass");

    // The filters start at 100 Hz and 1000 Hz.
    QTest::newRow("high-pass below the low-pass") << HighPass << 500 << 500 << 1000;
    QTest::newRow("high-pass past the low-pass") << HighPass << 5000 << 1000 << 1000;
    QTest::newRow("low-pass above the high-pass") << LowPass << 400 << 100 << 400;
    QTest::newRow("low-pass past the high-pass") << LowPass << 30 << 100 << 100;
}

void TestCCFStatic::crossoverStopsAtTheOtherFilter()
{
    QFETCH(int, row);
    QFETCH(int, pointerHz);
    QFETCH(int, highPass);
    QFETCH(int, lowPass);

    const OutputBlock block = m_image.output(4);
    block.setHighPassFrequency(100);
    block.setHighPassSlope(1);
    block.setLowPassFrequency(1000);
    block.setLowPassSlope(1);
    m_view->setChannel(4);
    const QByteArray before = workingCopy(m_image);
    QSignalSpy changes(m_view.get(), &CCFStatic::eqChanged);

    dragRow(row, QPoint(at(pointerHz, 0).x(), handle(row).y()));

    // Within a Hz of the pointer: the pixel grid does not land on round frequencies.
    QVERIFY2(qAbs(block.highPassFrequency() - highPass) <= highPass / 100,
             qPrintable(QString::number(block.highPassFrequency())));
    QVERIFY2(qAbs(block.lowPassFrequency() - lowPass) <= lowPass / 100,
             qPrintable(QString::number(block.lowPassFrequency())));
    if (pointerHz > 1000 || pointerHz < 100)
        QCOMPARE(row == HighPass ? block.highPassFrequency() : block.lowPassFrequency(),
                 row == HighPass ? 1000 : 100);
    QCOMPARE(changedRecords(before, workingCopy(m_image)), (Records{{4, out::RecordCrossover}}));
    QVERIFY(!changes.isEmpty());
    for (const QList<QVariant>& change : changes)
        QCOMPARE(change.at(0).toInt(), row);
}

void TestCCFStatic::hoverShowsTheRowUnderThePointer_data()
{
    QTest::addColumn<int>("band"); // whose handles are set up; -1: none
    QTest::addColumn<int>("part"); // 0 handle, 1 left bandwidth handle, 2 right one, 3 high-pass, 4 low-pass
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("cursor");

    QTest::newRow("band handle") << 14 << 0 << 14 << int(Qt::ArrowCursor);
    QTest::newRow("left bandwidth handle") << 6 << 1 << 6 << int(Qt::SizeHorCursor);
    QTest::newRow("right bandwidth handle, not drawn") << 25 << 2 << 25 << int(Qt::SizeHorCursor);
    QTest::newRow("high-pass") << -1 << 3 << HighPass << int(Qt::ArrowCursor);
    QTest::newRow("low-pass") << -1 << 4 << LowPass << int(Qt::ArrowCursor);
    QTest::newRow("empty plot") << -1 << 5 << int(CCFStatic::NoRow) << -1;
}

void TestCCFStatic::hoverShowsTheRowUnderThePointer()
{
    QFETCH(int, band);
    QFETCH(int, part);
    QFETCH(int, shown);
    QFETCH(int, cursor);

    const OutputBlock block = m_image.output(0);
    block.setHighPassFrequency(60);
    block.setLowPassFrequency(15000);
    if (band >= 0) // lift it clear of its neighbours, so only its handles are under the pointer
        block.setBandGain(band, 700);
    m_view->setChannel(0);
    const EQFilter& filter = m_view->filter();
    QPoint p(60, 50);
    if (part == 0)
        p = handle(band);
    else if (part == 1 || part == 2)
        p = filter.bandwidthHandleRect(band, part == 1 ? EQFilter::Side::Left : EQFilter::Side::Right)
                .center()
                .toPoint();
    else if (part == 3 || part == 4)
        p = handle(part == 3 ? HighPass : LowPass);
    QSignalSpy changes(m_view.get(), &CCFStatic::eqChanged);

    hover(p);

    QCOMPARE(m_view->hoveredRow(), shown);
    QCOMPARE(m_view->shownRow(), shown);
    QCOMPARE(m_view->selectedRow(), int(CCFStatic::NoRow));
    QCOMPARE(changes.count(), 0); // pointing selects nothing yet
    if (cursor >= 0 && part < 3)
        QCOMPARE(int(m_view->cursor().shape()), cursor);
    QCOMPARE(m_view->ring().isVisible(), shown != CCFStatic::NoRow);
}

void TestCCFStatic::pressAndChangingStepsReportTheRow_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("band") << 9;
    QTest::newRow("high-pass") << HighPass;
    QTest::newRow("low-pass") << LowPass;
}

void TestCCFStatic::pressAndChangingStepsReportTheRow()
{
    QFETCH(int, row);

    const OutputBlock block = m_image.output(0);
    block.setHighPassFrequency(60);
    block.setLowPassFrequency(15000);
    m_view->setChannel(0);
    m_view->setFrequencyFixed(false, false);
    QSignalSpy changes(m_view.get(), &CCFStatic::eqChanged);
    const QPoint p = handle(row);

    press(QPoint(20, 200)); // outside every handle: nothing
    release(QPoint(20, 200));
    QCOMPARE(changes.count(), 0);

    hover(p);
    press(p);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0), (QList<QVariant>{row, false}));
    QCOMPARE(m_view->selectedRow(), row);

    hover(p); // a step that changes nothing reports nothing
    QCOMPARE(changes.count(), 1);
    hover(p + QPoint(30, 20));
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(1), (QList<QVariant>{row, false}));

    release(p + QPoint(30, 20));
    QCOMPARE(changes.count(), 2);
    QCOMPARE(m_view->selectedRow(), int(CCFStatic::NoRow));
    QCOMPARE(m_view->shownRow(), row);
}

void TestCCFStatic::lockedDataShowsFlatLineAndTakesNoEdits()
{
    const QColor handleColour("#324c63");
    const QColor channelColour = curvecolours::channel(0);
    const auto count = [](const QImage& image, const QColor& colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    };
    m_image.output(0).setBandGain(9, 680); // the curve leaves the middle line
    m_view->setChannel(0);
    const QImage open = picture();
    QVERIFY(count(open, handleColour) > 33 * 20); // 33 handles of about 200 pixels

    m_view->setLocked(true);
    const QImage locked = picture();
    QCOMPARE(count(locked, handleColour), 0);
    for (int x = 50; x < 750; x += 50) // the flat line at half the plot height, 2.5 pixels thick
        QCOMPARE(locked.pixelColor(x, 130), channelColour);

    QSignalSpy changes(m_view.get(), &CCFStatic::eqChanged);
    const QByteArray before = workingCopy(m_image);
    m_view->setFrequencyFixed(false, false);
    dragRow(9, at(5000, -10));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(workingCopy(m_image), before);
    QVERIFY(!m_view->ring().isVisible());
}

void TestCCFStatic::otherLinesFollowTheImage_data()
{
    QTest::addColumn<int>("changed");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("switchedOff");
    QTest::addRow("an unlinked output edited elsewhere") << 3 << false << false;
    QTest::addRow("a linked output edited with the shown one") << 5 << true << false;
    QTest::addRow("a line switched off") << 3 << false << true;
}

// The other outputs' lines are kept between paints; after any change the
// picture must be the one a view drawing everything afresh makes.
void TestCCFStatic::otherLinesFollowTheImage()
{
    QFETCH(int, changed);
    QFETCH(bool, linked);
    QFETCH(bool, switchedOff);
    if (linked)
        m_image.links().setGroup(changed, m_image.links().group(0));
    m_image.output(3).setBandGain(12, 700);
    m_image.output(5).setBandGain(20, 520);
    m_view->setChannel(0);
    m_view->setChannelLineShown(3, true);
    m_view->setChannelLineShown(5, true);
    const QImage before = picture();

    if (switchedOff)
        m_view->setChannelLineShown(changed, false);
    else
        m_image.output(changed).setBandGain(16, 690);
    const QImage after = picture();
    QVERIFY(after != before);

    CCFStatic fresh(m_image);
    fresh.resize(m_view->size());
    fresh.setChannel(0);
    fresh.setChannelLineShown(3, !(switchedOff && changed == 3));
    fresh.setChannelLineShown(5, true);
    QImage expected(fresh.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::black);
    fresh.render(&expected);
    QCOMPARE(after, expected);
}

// The outputs' lines are told apart by colour first: no two of them, and none
// and the measurement's lines, may look alike, and each must read on the
// dark plot.
void TestCCFStatic::lineColoursTellOutputsApart()
{
    QVector<QColor> colours;
    for (int c = 0; c < layout::OutputCount; ++c) {
        colours.append(curvecolours::channel(c));
        QVERIFY2(lab(colours.last())[0] >= 55, qPrintable(colours.last().name()));
    }
    colours << curvecolours::measurement() << curvecolours::predicted();
    // 25 in L*a*b*: several times what an eye tells apart side by side.
    for (int i = 0; i < colours.size(); ++i)
        for (int j = i + 1; j < colours.size(); ++j)
            QVERIFY2(deltaE(colours[i], colours[j]) >= 25,
                     qPrintable(colours[i].name() + QLatin1Char(' ') + colours[j].name()));
}

void TestCCFStatic::everyLineShownIsNamed_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QList<int>>("others");
    QTest::addColumn<bool>("measurement");
    QTest::addColumn<QList<int>>("legend"); // the legend's lines in order
    QTest::addColumn<bool>("labelled");     // the outputs' lines have labels

    const int m = LineLegend::MeasurementLine;
    const int p = LineLegend::PredictedLine;
    QTest::newRow("the shown output alone: no names") << 0 << QList<int>{} << false << QList<int>{} << false;
    QTest::newRow("two outputs") << 6 << QList<int>{2} << false << QList<int>{6, 2} << true;
    QTest::newRow("all twelve, in columns") << 5 << QList<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11} << false
                                            << QList<int>{5, 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11} << true;
    QTest::newRow("a measurement: in the legend, not labelled")
        << 2 << QList<int>{} << true << QList<int>{2, m, p} << false;
    QTest::newRow("a measurement and another output")
        << 2 << QList<int>{3} << true << QList<int>{2, 3, m, p} << true;
}

// Each output line has a label inside the plot, clear of the others, the
// handles and the legend; the legend lists every line, the shown one first.
void TestCCFStatic::everyLineShownIsNamed()
{
    QFETCH(int, channel);
    QFETCH(QList<int>, others);
    QFETCH(bool, measurement);
    QFETCH(QList<int>, legend);
    QFETCH(bool, labelled);

    m_view->setChannel(channel);
    for (int c : others)
        m_view->setChannelLineShown(c, true);
    if (measurement) {
        CCFStatic::GridCurve measured;
        measured.fill(-3.0);
        m_view->setMeasurement(measured, 0.0);
    }
    picture();

    const LineLegend& names = m_view->legend();
    QList<int> listed;
    for (int e = 0; e < names.legendCount(); ++e)
        listed.append(names.legendLine(e));
    QCOMPARE(listed, legend);
    const QRectF plot(40, 10, 720, 240);
    QVERIFY(names.legendRect().isEmpty() == legend.isEmpty());
    if (!legend.isEmpty())
        QVERIFY(plot.contains(names.legendRect()));

    QList<int> drawn = others;
    drawn.append(channel);
    for (int c = 0; c < layout::OutputCount; ++c) {
        const QRectF label = names.labelRect(c);
        QCOMPARE(!label.isEmpty(), labelled && drawn.contains(c));
        if (label.isEmpty())
            continue;
        QVERIFY(plot.contains(label));
        QVERIFY(!label.intersects(names.legendRect()));
        for (int row = 0; row <= LowPass; ++row)
            QVERIFY2(!label.intersects(m_view->filter().handleRect(row)), qPrintable(QString::number(row)));
        for (int other = c + 1; other < layout::OutputCount; ++other)
            QVERIFY2(!label.intersects(names.labelRect(other)),
                     qPrintable(QStringLiteral("%1 %2").arg(c).arg(other)));
    }
    QCOMPARE(m_view->lineName(channel),
             QStringLiteral("CH-%1 ").arg(channel + 1) +
                 QString::fromUtf8(roles::role(m_image.system().role(channel)).chineseName));
}

// Outputs 0 and 1 of the factory tuning are a left and a right tweeter with
// the same filters: their lines end at the same point, their labels must not.
void TestCCFStatic::linesEndingTogetherGetLabelsApart()
{
    m_image.system().setRole(1, roles::Null); // and one without a role is named by its channel
    m_view->setChannel(0);
    m_view->setChannelLineShown(1, true);
    picture();

    const LineLegend& names = m_view->legend();
    const QRectF first = names.labelRect(0);
    const QRectF second = names.labelRect(1);
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    QVERIFY(!first.intersects(second));
    // Both at the right end, one above the other, near the level the lines end at (0 dB).
    const double end = m_view->filter().curveYs().back();
    for (const QRectF& label : {first, second}) {
        QVERIFY(label.right() > 700);
        QVERIFY2(std::abs(label.center().y() - end) < 3 * label.height(),
                 qPrintable(QString::number(label.y())));
    }
    QCOMPARE(m_view->lineName(1), QStringLiteral("CH-2"));
}

void TestCCFStatic::pointingAtALineNamesIt_data()
{
    QTest::addColumn<double>("hz"); // 0: at a handle that the shown output's line passes through
    QTest::addColumn<int>("line");  // whose level at hz the pointer is put on; NoLine: +10 dB
    QTest::addColumn<int>("named");

    // Output 0 is shown (a tweeter from 5 kHz), output 4's line (a woofer, 50..250 Hz) is on.
    QTest::newRow("the other output's line") << 100.0 << 4 << 4;
    QTest::newRow("the shown output's line") << 12000.0 << 0 << 0;
    QTest::newRow("the other output's steep slope") << 400.0 << 4 << 4;
    QTest::newRow("no line near") << 100.0 << int(CCFStatic::NoLine) << int(CCFStatic::NoLine);
    // The handle has its own label.
    QTest::newRow("a handle on the line") << 0.0 << 0 << int(CCFStatic::NoLine);
}

void TestCCFStatic::pointingAtALineNamesIt()
{
    QFETCH(double, hz);
    QFETCH(int, line);
    QFETCH(int, named);

    m_view->setChannel(0);
    m_view->setChannelLineShown(4, true);
    picture();
    EQFilter levels(m_image);
    levels.setPlotArea(40, 10, 759, 249, line == CCFStatic::NoLine ? 0 : line);
    const auto pointAt = [&](double f) {
        const int i = scales::nearestFrequencyIndex(f);
        return QPointF(double(levels.curveXs()[size_t(i)]),
                       line == CCFStatic::NoLine ? levels.curveY(10.0) : double(levels.curveYs()[size_t(i)]))
            .toPoint();
    };
    QPoint p = pointAt(hz);
    if (hz == 0.0) {
        int band = 0;
        while (band < out::BandCount &&
               !m_view->filter().handleRect(band).contains(p = pointAt(m_view->filter().bandFrequency(band))))
            ++band;
        QVERIFY(band < out::BandCount);
        QCOMPARE(m_view->lineAt(p), line); // the line is there, but the handle comes first
    } else {
        QCOMPARE(m_view->lineAt(p), named);
    }

    QHelpEvent help(QEvent::ToolTip, p, m_view->mapToGlobal(p));
    QApplication::sendEvent(m_view.get(), &help);
    // A widget that has no tip for the place ignores the event.
    QCOMPARE(help.isAccepted(), named != CCFStatic::NoLine);
    if (named != CCFStatic::NoLine)
        QCOMPARE(QToolTip::text(), m_view->lineName(named));
}

QTEST_MAIN(TestCCFStatic)
#include "test_ccfstatic.moc"
