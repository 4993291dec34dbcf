#pragma once

#include "ClockTimer.h"

#include <QWidget>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace vqd {

class RoundProgressBar;

// Covers the main window while a transfer runs: dark veil, round bar with the
// count of acknowledged requests. Fades in when a batch starts, fades out at
// its last step, and hides itself after 3 s without progress.
class ProgressOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressOverlay(QWidget* parent);

    // Resets the bar, sets its maximum and fades the overlay in.
    void start(int maximum);
    int maximum() const;
    int value() const;
    RoundProgressBar* bar() const { return m_bar; }

    static constexpr int IdleLimitMs = 3000;
    static constexpr int FadeInMs = 300;
    static constexpr int FadeOutMs = 200;
    static constexpr int BarResetMs = 300;

    // Tests move the idle limit by hand.
    void setClock(Clock& clock) { m_idle.setClock(clock); }

public slots:
    void setPersent(int n);

signals:
    // The last step of a transfer was shown.
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fade(double from, double to, int ms);
    void followParent();

    RoundProgressBar* m_bar;
    QGraphicsOpacityEffect* m_opacity;
    QPropertyAnimation* m_animation;
    ClockTimer m_idle;
    bool m_fadingOut = false;
};

} // namespace vqd
