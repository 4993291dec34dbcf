#pragma once

#include <QVector>
#include <QWidget>

#include <functional>

namespace vqd {

// The row of band strips under the EQ curve, with the row titles to the left
// of the first strip. Each strip stands under its band's place on the curve
// when the curve leaves every strip its width; on a curve too narrow for
// that the strips stand side by side, centred under the curve's middle band,
// so the misalignment is spread evenly to both ends.
class BandStripRow : public QWidget
{
    Q_OBJECT
public:
    // x of band `band`'s place, in this row's coordinates; asked at every placement.
    using CentreOf = std::function<double(int band)>;

    explicit BandStripRow(QWidget* parent = nullptr);

    void setTitles(QWidget* titles);
    void addStrip(QWidget* strip);
    void setCentreOf(CentreOf centreOf);
    // Places the titles and strips again: the curve moved or changed size.
    void place();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The left edges of strips `width` wide wanted at `centres` (ascending),
    // within [from, to): under their centres where neighbours are at least
    // `width` apart and all fit, otherwise side by side around the middle
    // of the centres, moved in to fit.
    static QVector<int> lefts(const QVector<double>& centres, int width, int from, int to);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    int stripWidth() const;
    int titlesWidth() const;
    int rowHeight() const;

    QWidget* m_titles = nullptr;
    QVector<QWidget*> m_strips;
    CentreOf m_centreOf;
};

} // namespace vqd
