#pragma once

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <functional>

namespace vqd {

// A slider drawn from a groove picture and a thumb picture. Its size is the
// groove's; it is vertical when the groove is at least as tall as it is wide,
// with the maximum at the top. The arrow keys step it, Page Up and Page Down
// page it, Home and End take it to its ends.
class PixmapSlider : public QWidget
{
    Q_OBJECT
public:
    explicit PixmapSlider(QWidget* parent = nullptr);

    // Theme picture names, loaded at the display scale factor.
    void setPictures(const QString& grooveNormal, const QString& grooveFocus, const QString& thumb);
    void setPixmaps(const QPixmap& grooveNormal, const QPixmap& grooveFocus, const QPixmap& thumb);

    void setRange(int minimum, int maximum);
    void setMinimum(int minimum) { setRange(minimum, std::max(minimum, m_maximum)); }
    void setMaximum(int maximum) { setRange(std::min(m_minimum, maximum), maximum); }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    void setSingleStep(int step) { m_step = std::max(1, step); }
    int singleStep() const { return m_step; }
    void setPageStep(int step) { m_pageStep = std::max(1, step); }
    int pageStep() const { return m_pageStep; }

    int value() const { return m_value; }
    // What a screen reader reads as the value. A slider's position is often
    // a code of its own (a gain in tenths from the bottom, an attenuation
    // turned round); one that moves a box beside it reads what the box shows.
    void setValueText(std::function<QString()> text) { m_valueText = std::move(text); }
    QString valueText() const { return m_valueText ? m_valueText() : QString::number(m_value); }
    bool isVertical() const { return m_vertical; }
    bool isDragging() const { return m_dragging; }
    bool hasFocusLook() const { return m_focusLook; }

    // Where the thumb's centre sits for a value, along the slider's axis
    // (x when horizontal, y when vertical), in widget coordinates.
    int thumbCentre(int value) const;
    QRect thumbRect() const;
    // The value for a thumb centre at `pos` along the axis.
    int valueAt(int pos) const;

    QSize sizeHint() const override;

    // The part of the track from the minimum to the thumb, lit so that the
    // level reads at a glance; `at` is the slider's place in the painter's
    // coordinates (a cell that draws an idle slider itself uses it too).
    void paintFill(QPainter& painter, const QPoint& at) const;

public slots:
    void setValue(int value);
    void stepUp();
    void stepDown();

signals:
    void sliderClicked();
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int axisLength() const;
    int margin() const;
    int axisPos(const QPoint& p) const { return m_vertical ? p.y() : p.x(); }

    QPixmap m_groove;
    QPixmap m_grooveFocus;
    QPixmap m_thumb;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_step = 1;
    int m_pageStep = 10;
    int m_value = 0;
    bool m_vertical = false;
    bool m_dragging = false;
    bool m_focusLook = false;
    std::function<QString()> m_valueText;
};

} // namespace vqd
