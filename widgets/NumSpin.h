#pragma once

#include "ValueKind.h"

#include <QSpinBox>

namespace vqd {

class NumSpinEnvironment;

// The number box of the pages: its value is a stored code, shown, typed and
// stepped by its value kind. Typed text is applied when the box loses focus;
// the wheel steps it only while it has focus. It carries a route (output
// channel) that it adds to its signals.
class NumSpin : public QSpinBox
{
    Q_OBJECT
public:
    explicit NumSpin(QWidget* parent = nullptr);

    // Sets the kind with its usual range, scale and offset.
    void setKind(int kind);
    void setValueKind(const ValueKind& kind);
    const ValueKind& valueKind() const { return m_kind; }
    void setRange(int minimum, int maximum);
    void setScale(double scale);
    void setOffset(int offset);

    void setRoute(int route) { m_route = route; }
    int route() const { return m_route; }

    // Not owned; without one the gain step is 1 and "Restore" only closes.
    void setEnvironment(NumSpinEnvironment* environment) { m_environment = environment; }

    // Shows `code`; a code outside the range is reported first, then shown
    // clamped. Hides QSpinBox::setValue on purpose so that pages go through it.
    void setValue(int code);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    void spinValue_Changed(int value, int Route);
    void spinValue_Changed(int value);
    void spinClicked(int Route);
    void spinClicked();
    void spinFocusOut();

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    StepEnabled stepEnabled() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    static constexpr int slopeOffCode = 8;
    bool isSlopeOff(int code) const;
    void applyRange();
    void reportOutOfRange(int code);
    int gainStep() const;

    ValueKind m_kind;
    int m_route = 0;
    NumSpinEnvironment* m_environment = nullptr;
};

} // namespace vqd
