#pragma once

#include <QWidget>

namespace vqd {

// The temperature bar: a green-yellow-red gradient up to the value, over a
// dark background, cut into thin segments.
class TempLightPack : public QWidget
{
    Q_OBJECT
public:
    explicit TempLightPack(QWidget* parent = nullptr);

    void setMaximum(int maximum);
    int maximum() const { return m_maximum; }
    // Clamped to 0..maximum.
    void setValue(int value);
    int value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_maximum = 100;
    int m_value = 0;
};

} // namespace vqd
