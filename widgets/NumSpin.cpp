#include "NumSpin.h"

#include "NumSpinEnvironment.h"
#include "QMsgBox.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>

namespace vqd {

NumSpin::NumSpin(QWidget* parent) : QSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignCenter);
    // Typed text is applied on focus loss (or Enter), not on every keystroke.
    setKeyboardTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    setKind(m_kind.kind());
    // Presses on the text land on the line edit, not on the box.
    lineEdit()->installEventFilter(this);
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int v) {
        emit spinValue_Changed(v, m_route);
        emit spinValue_Changed(v);
    });
}

void NumSpin::setKind(int kind)
{
    setValueKind(ValueKind(kind));
}

void NumSpin::setValueKind(const ValueKind& kind)
{
    m_kind = kind;
    applyRange();
    lineEdit()->setText(textFromValue(value()));
}

void NumSpin::setRange(int minimum, int maximum)
{
    m_kind.setRange(minimum, maximum);
    applyRange();
}

bool NumSpin::isSlopeOff(int code) const
{
    return m_kind.kind() == ValueKind::Slope && code == slopeOffCode;
}

void NumSpin::applyRange()
{
    // A slope box edits 0..7 but must also show a switched-off filter (8).
    const int top =
        m_kind.kind() == ValueKind::Slope ? std::max(m_kind.maximum(), int(slopeOffCode)) : m_kind.maximum();
    QSpinBox::setRange(m_kind.minimum(), top);
}

void NumSpin::setScale(double scale)
{
    m_kind.setScale(scale);
    lineEdit()->setText(textFromValue(value()));
}

void NumSpin::setOffset(int offset)
{
    m_kind.setOffset(offset);
    lineEdit()->setText(textFromValue(value()));
}

int NumSpin::gainStep() const
{
    return m_environment ? m_environment->eqGainStep() : 1;
}

void NumSpin::setValue(int code)
{
    if (m_kind.outOfRange(code) && !isSlopeOff(code)) {
        reportOutOfRange(code);
        code = m_kind.clamp(code);
    }
    QSpinBox::setValue(code);
}

void NumSpin::reportOutOfRange(int code)
{
    const int answer = QMsgBox::ask(msgbox::Warning, msgbox::IgnoreRestore, ValueKind::outOfRangeTitle(), 0,
                                    window(), m_kind.outOfRangeText(code));
    if (answer == QMsgBox::Next && m_environment && m_environment->isConnected())
        m_environment->requestFactoryReset();
}

void NumSpin::stepBy(int steps)
{
    // An arrow pressed after typing steps from what was typed, as the user
    // sees it; untouched text is left alone ("关闭" would read as the minimum).
    if (lineEdit()->isModified())
        interpretText();
    int code = value();
    const int step = gainStep();
    for (; steps > 0; --steps)
        code = m_kind.stepUp(code, step);
    for (; steps < 0; ++steps)
        code = m_kind.stepDown(code, step);
    QSpinBox::setValue(code);
    selectAll();
}

QAbstractSpinBox::StepEnabled NumSpin::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled enabled = StepNone;
    const int step = gainStep();
    if (m_kind.stepUp(value(), step) != value())
        enabled |= StepUpEnabled;
    if (m_kind.stepDown(value(), step) != value())
        enabled |= StepDownEnabled;
    return enabled;
}

QString NumSpin::textFromValue(int value) const
{
    return m_kind.text(value);
}

int NumSpin::valueFromText(const QString& text) const
{
    QString body = text;
    if (!suffix().isEmpty() && body.endsWith(suffix()))
        body.chop(suffix().size());
    if (!prefix().isEmpty() && body.startsWith(prefix()))
        body.remove(0, prefix().size());
    return m_kind.clamp(m_kind.codeFromText(body.trimmed()));
}

QValidator::State NumSpin::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos)
    static const QRegularExpression typed(QStringLiteral("^-?[0-9]{0,9}\\.?[0-9]{0,9}$"));
    QString body = input;
    if (!suffix().isEmpty() && body.endsWith(suffix()))
        body.chop(suffix().size());
    if (!prefix().isEmpty() && body.startsWith(prefix()))
        body.remove(0, prefix().size());
    if (typed.match(body).hasMatch())
        return QValidator::Acceptable;
    // The shown text itself ("-3.5dB", "关闭") and what is left of it while
    // the user deletes its unit.
    const QString shown = textFromValue(value());
    if (body == shown || (m_kind.acceptsOffText() && body == ValueKind::offText()) ||
        (!specialValueText().isEmpty() && input == specialValueText()))
        return QValidator::Acceptable;
    if (!body.isEmpty() && shown.startsWith(body))
        return QValidator::Intermediate;
    return QValidator::Invalid;
}

bool NumSpin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit spinClicked(m_route);
        emit spinClicked();
    }
    return QSpinBox::eventFilter(watched, event);
}

void NumSpin::focusInEvent(QFocusEvent* event)
{
    QSpinBox::focusInEvent(event);
    // Qt selects the value on Tab only. Given the focus by the window (Enter
    // moves on to the next box) or a shortcut, the box would keep its caret
    // where the last shown value left it, before the first digit; the value
    // is selected instead, so what is typed replaces it. A click places the
    // caret where it lands, and a window coming back keeps it where it was.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
        reason != Qt::PopupFocusReason)
        selectAll();
}

void NumSpin::focusOutEvent(QFocusEvent* event)
{
    QSpinBox::focusOutEvent(event); // applies typed text
    emit spinFocusOut();
}

void NumSpin::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QSpinBox::wheelEvent(event);
}

} // namespace vqd
