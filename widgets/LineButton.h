#pragma once

#include <QColor>
#include <QPushButton>

namespace vqd {

// A text-only button with a round marker at its left, as used in lists of
// choices; the marker and text take one of four colours by state.
class LineButton : public QPushButton
{
    Q_OBJECT
public:
    explicit LineButton(QWidget* parent = nullptr);
    explicit LineButton(const QString& text, QWidget* parent = nullptr);

    void setTextSize(int designedPixels);
    int textSize() const { return m_textSize; }
    void setColors(const QColor& normal, const QColor& hover, const QColor& checked,
                   const QColor& checkedHover);
    QColor currentColor() const;

    QSize sizeHint() const override;

signals:
    void mouseEntered();
    void mouseLeaved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont textFont() const;

    int m_textSize = 12;
    bool m_hover = false;
    QColor m_colors[4] = {QColor("#c3c3c3"), QColor("#ffffff"), QColor("#2c9afe"), QColor("#399efc")};
};

} // namespace vqd
