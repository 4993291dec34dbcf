/*
 * Holds the program's single display scale factor and computes it for a screen: a DPI-based guess
 * is capped to what fits the 1280 by 730 design into the available area. The same rounding turns
 * designed pixels, including a style sheet's px values, into screen pixels.
 */
#include "ScaleFactor.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <cmath>

namespace vqd {

double ScaleFactor::s_value = 1.0;

void ScaleFactor::set(double s)
{
    // Zero or negative factors are ignored, so the previous value stays.
    if (s > 0)
        s_value = s;
}

int ScaleFactor::scaled(double designed, double s)
{
    return static_cast<int>(std::round(designed * s)); // std::round rounds half away from zero
}

double ScaleFactor::compute(double logicalDpi, const QSize& available)
{
    double s = logicalDpi / 96.0;
    // The DPI gives a ratio to 96; up to 1.25 it counts as 1, larger ratios lose 0.25: 144 dpi
    // gives 1.5, then 1.25, while 120 dpi gives 1.
    s = s > 1.25 ? s - 0.25 : 1.0;

    const double w = available.width();
    const double h = available.height();
    // A screen that reports no usable area must not shrink the window to nothing.
    const auto usable = [](double candidate) { return candidate > 0; };
    // Example: at 1.25 on a 1366 by 728 area, 1600 exceeds 1366 (a about 1.067) and 912.5 exceeds
    // 728 (b about 0.997), so the smaller, 0.997, is taken.
    if (s * designWidth > w) {
        const double a = w / designWidth;
        if (s * designHeight > h) {
            const double b = h / designHeight;
            const double smaller = std::min(a, b);
            if (usable(smaller))
                s = smaller;
        } else if (usable(a)) {
            s = a;
        }
    } else if (s * designHeight > h) {
        const double b = h / designHeight;
        if (usable(b))
            s = b;
    }
    return s;
}

double ScaleFactor::forPrimaryScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    return compute(screen->logicalDotsPerInch(), screen->availableGeometry().size());
}

QString ScaleFactor::scaleStyleSheet(const QString& qss, double s)
{
    if (s == 1.0)
        return qss;
    static const QRegularExpression pattern(QStringLiteral("(\\d+)px"));
    QString out;
    out.reserve(qss.size());
    int last = 0;
    auto it = pattern.globalMatch(qss);
    while (it.hasNext()) {
        const auto m = it.next();
        out += qss.midRef(last, m.capturedStart() - last);
        // Each digit run before px is rescaled with scaled(): 13px at 1.5 is 19.5, written as
        // 20px.
        out += QString::number(scaled(m.capturedRef(1).toDouble(), s)) + QStringLiteral("px");
        last = m.capturedEnd();
    }
    out += qss.midRef(last);
    return out;
}

} // namespace vqd
