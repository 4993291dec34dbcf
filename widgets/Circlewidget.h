#pragma once

#include <QTimer>
#include <QWidget>

namespace vqd {

// The pulsing ring laid over the selected handle of the EQ curve. Its cursor
// tells which way the handle moves.
class Circlewidget : public QWidget
{
    Q_OBJECT
public:
    explicit Circlewidget(QWidget* parent = nullptr);

    static constexpr int frameMs = 60;

    // Caption "1".."31" for a band, anything else for a crossover handle.
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    // Graphic EQ: band frequencies are fixed, bands only move up and down.
    void setFrequencyFixed(bool fixed);
    bool isFrequencyFixed() const { return m_frequencyFixed; }

    int ringRadius() const { return m_ring; }
    bool isAnimating() const { return m_timer.isActive(); }
    void startAnimation();

signals:
    void clicked();

public slots:
    void nextAnimationFrame();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateCursor();
    int startRadius() const;

    QString m_caption;
    bool m_frequencyFixed = false;
    int m_ring = 5;
    QTimer m_timer;
};

} // namespace vqd
