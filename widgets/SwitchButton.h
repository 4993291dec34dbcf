#pragma once

#include <QWidget>

namespace vqd {

// A two-segment switch: the left segment is value 0, the right one value 1.
// A click on a segment selects it and emits changeType(); setting the value
// from the program does not emit. Left and Right choose a segment from the
// keyboard, Space the other one.
class SwitchButton : public QWidget
{
    Q_OBJECT
public:
    // InputMode: "被动输入" / "主动输入" on a dark track (mixer input mode).
    // RecallStore: "调用" / "保存" (the preset panel's call/save choice).
    enum Style
    {
        InputMode,
        RecallStore
    };

    explicit SwitchButton(QWidget* parent = nullptr);

    void setStyle(Style style);
    Style switchStyle() const { return m_style; }
    void setValue(int value);
    int value() const { return m_value; }
    QString segmentText(int segment) const;

    QSize sizeHint() const override;

signals:
    void changeType(int value);

public slots:
    void Slot_PGCall_func();
    void Slot_PGSave_func();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void select(int value);
    void announce();

    Style m_style = InputMode;
    int m_value = 0;
    int m_hover = -1;
};

} // namespace vqd
