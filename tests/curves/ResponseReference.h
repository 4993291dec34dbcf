#pragma once

#include <QString>
#include <QStringList>

#include <cmath>
#include <complex>
#include <vector>

// Filter responses worked out independently of the library: every section is
// taken as the analogue prototype that the bilinear transform maps onto it, and
// evaluated at the warped frequency S = j tan(w / 2) / tan(w0 / 2) with complex
// arithmetic. The section lists are written in the notation of the processor's
// documentation ("1st 1; 0.70422535211", "(0.369, 0.087858766), (...)").
namespace reference {

using Complex = std::complex<double>;

inline double gridOmega(double hz)
{
    return 6.2831852 * hz / 96000.0;
}
inline double sectionOmega(double hz)
{
    return 6.544985e-5 * hz;
}

inline Complex warped(double hz, double cornerHz)
{
    return Complex(0.0, std::tan(gridOmega(hz) / 2) / std::tan(sectionOmega(cornerHz) / 2));
}

inline double db(Complex h)
{
    return 20.0 * std::log10(std::abs(h));
}

// 1 / (2Q) = t for the second-order sections, g for the first-order ones.
inline double secondOrderDb(bool highPass, double hz, double corner, double t)
{
    const Complex s = warped(hz, corner);
    const Complex d = s * s + 2.0 * t * s + 1.0;
    return db((highPass ? s * s : Complex(1.0)) / d);
}

inline double firstOrderDb(bool highPass, double hz, double corner, double g)
{
    const Complex s = warped(hz, corner);
    return highPass ? db(s / (s + g)) : db(1.0 / (g * s + 1.0));
}

inline double prototypeDb(double hz, double corner, double g, double h)
{
    const Complex s = warped(hz, corner);
    return db(1.0 / (h * s * s + g * s + 1.0));
}

// Peaking band: (S^2 + S A / Q + 1) / (S^2 + S / (A Q) + 1), 1 / Q = 2 sinh(ln 2 / 2 N w0 / sin w0).
inline double peakingDb(double hz, double centre, double gainDb, double octaves)
{
    const double w0 = sectionOmega(centre);
    const double invQ = 2.0 * std::sinh(0.34657359 * octaves * w0 / std::sin(w0));
    const double a = std::pow(10.0, gainDb / 40.0);
    const Complex s = warped(hz, centre);
    return db((s * s + s * a * invQ + 1.0) / (s * s + s * invQ / a + 1.0));
}

// "1st 1; 0.62; 0.62" for a high-pass or a Linkwitz-Riley/Butterworth low-pass,
// or "(g, h), (g, h)" for a Bessel low-pass.
inline double crossoverDb(bool highPass, double hz, double frequency, const QString& sections, double divisor)
{
    const double corner = frequency / divisor;
    double total = 0.0;
    if (sections.startsWith('(')) {
        for (QString pair : sections.split(QStringLiteral("),"))) {
            pair.remove('(').remove(')');
            const QStringList gh = pair.split(',');
            total += prototypeDb(hz, corner, gh[0].toDouble(), gh[1].toDouble());
        }
        return total;
    }
    for (QString entry : sections.split(';')) {
        entry = entry.trimmed();
        if (entry.startsWith(QLatin1String("1st ")))
            total += firstOrderDb(highPass, hz, corner, entry.mid(4).toDouble());
        else
            total += secondOrderDb(highPass, hz, corner, entry.toDouble());
    }
    return total;
}

} // namespace reference
