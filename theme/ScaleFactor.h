#pragma once

#include <QSize>
#include <QString>

namespace vqd {

// The display scale factor: every designed size, position and pixel font size
// of the program is multiplied by it. It is 1 until start-up sets it.
class ScaleFactor
{
public:
    static double value() { return s_value; }
    static void set(double s);

    // Designed length -> on-screen length, rounded half away from zero.
    static int px(double designed) { return scaled(designed, s_value); }
    static int scaled(double designed, double s);

    // The factor for a screen: the logical DPI gives a first guess, which is
    // then shrunk so that the 1280 x 730 design still fits the available area.
    static double compute(double logicalDpi, const QSize& available);

    // compute() for the primary screen (1 without one).
    static double forPrimaryScreen();

    // Scales every "<n>px" of a style sheet by s (unchanged when s is 1).
    static QString scaleStyleSheet(const QString& qss, double s);

    static constexpr int designWidth = 1280;
    static constexpr int designHeight = 730;

private:
    static double s_value;
};

} // namespace vqd
