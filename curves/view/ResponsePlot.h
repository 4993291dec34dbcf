#pragma once

#include <QColor>
#include <QString>
#include <QVector>
#include <QWidget>

namespace vqd {

// A small response plot for the room-EQ previews: a few curves over
// 20 Hz - 20 kHz on a log axis, a level axis in dB, an optional shaded
// frequency range and a legend. Points with an unknown level (NaN) break the line.
class ResponsePlot : public QWidget
{
    Q_OBJECT
public:
    struct Curve
    {
        QVector<double> hz;
        QVector<double> db;
        QColor colour;
        bool dashed = false;
        QString legend;
    };

    explicit ResponsePlot(QWidget* parent = nullptr);

    void setCurves(const QVector<Curve>& curves);
    const QVector<Curve>& curves() const { return m_curves; }
    // The level axis; by default ±12 dB.
    void setLevelRange(double lowDb, double highDb);
    // The level axis in 6 dB steps around the curves' known points between
    // lowHz and highHz: at least ±12 dB, at most -48..+24 dB.
    void fitLevels(double lowHz = 0.0, double highHz = 1e9);
    // The range a fit works on, shaded; an empty range (low >= high) shades nothing.
    void setShadedRange(double lowHz, double highHz);

    QSize sizeHint() const override { return {480, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<Curve> m_curves;
    double m_lowDb = -12.0;
    double m_highDb = 12.0;
    double m_shadeLowHz = 0.0;
    double m_shadeHighHz = 0.0;
};

} // namespace vqd
