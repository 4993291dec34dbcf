/*
 * Covers the parent with a dark translucent fill and centres a round progress bar in it. A caller
 * either calls start with a step count, which fades the overlay in, or just feeds setPersent,
 * which shows it at full opacity if it is hidden. Reaching the maximum emits finished and fades
 * out, and once the fade ends the overlay and bar are hidden. An idle timer hides the overlay if
 * no step arrives within IdleLimitMs, and the parent's resize events, seen through an event
 * filter, keep it covering the parent.
 */
#include "ProgressOverlay.h"

#include "RoundProgressBar.h"
#include "ScaleFactor.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

namespace vqd {

ProgressOverlay::ProgressOverlay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QProgressOverlay"));
    m_bar = new RoundProgressBar(this);
    m_bar->resize(ScaleFactor::px(200), ScaleFactor::px(200));

    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);
    m_animation = new QPropertyAnimation(m_opacity, "opacity", this);
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        // Only a fade-out hides; the fade-in begun by start also ends here and must leave the
        // overlay up.
        if (m_fadingOut) {
            m_fadingOut = false;
            hide();
            m_bar->hide();
        }
    });

    m_idle.setSingleShot(true);
    m_idle.setInterval(IdleLimitMs);
    connect(&m_idle, &ClockTimer::timeout, this, &QWidget::hide);

    // The parent must not be null; its resize events keep the overlay the same size as the parent.
    parent->installEventFilter(this);
    followParent();
    hide();
}

int ProgressOverlay::maximum() const
{
    return m_bar->maximum();
}

int ProgressOverlay::value() const
{
    return m_bar->value();
}

void ProgressOverlay::start(int maximum)
{
    m_bar->setValue(0);
    m_bar->setMaximum(maximum);
    m_bar->show();
    followParent();
    show();
    raise();
    fade(0.0, 1.0, FadeInMs);
}

void ProgressOverlay::setPersent(int n)
{
    if (!isVisible()) {
        followParent();
        show();
        raise();
        m_bar->show();
        // A finished fade-out leaves the effect at 0, which would make a reshown overlay
        // invisible; a fade still running is left to finish.
        if (!m_fadingOut && m_animation->state() != QAbstractAnimation::Running)
            m_opacity->setOpacity(1.0);
    }
    m_bar->setValue(n);
    m_idle.start();
    // Reaching or passing the maximum ends the batch: with a maximum of 40, n = 40 stops the idle
    // timer, emits finished and fades out.
    if (n >= m_bar->maximum()) {
        m_idle.stop();
        emit finished();
        fade(1.0, 0.0, FadeOutMs);
        // Set after fade, because fade clears the flag.
        m_fadingOut = true;
        // The timer's context is the bar, so the reset is dropped if the bar is destroyed first.
        QTimer::singleShot(BarResetMs, m_bar, [bar = m_bar] { bar->setValue(0); });
    }
}

void ProgressOverlay::fade(double from, double to, int ms)
{
    m_fadingOut = false;
    m_animation->stop();
    m_animation->setDuration(ms);
    m_animation->setStartValue(from);
    m_animation->setEndValue(to);
    m_animation->start();
}

void ProgressOverlay::followParent()
{
    setGeometry(parentWidget()->rect());
    m_bar->move((width() - m_bar->width()) / 2, (height() - m_bar->height()) / 2);
}

bool ProgressOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        followParent();
    return QWidget::eventFilter(watched, event);
}

void ProgressOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Alpha 153 of 255 darkens whatever lies underneath by 60 %.
    painter.fillRect(rect(), QColor(0, 0, 0, 153));
}

} // namespace vqd
