#pragma once

#include <QWidget>

namespace vqd {

// The round bar of the progress overlay: a ring that fills clockwise from the
// top, with the percentage and the count of steps in the middle.
class RoundProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit RoundProgressBar(QWidget* parent = nullptr);

    void setMaximum(int maximum);
    int maximum() const { return m_maximum; }
    void setValue(int value);
    int value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_maximum = 100;
    int m_value = 0;
};

} // namespace vqd
