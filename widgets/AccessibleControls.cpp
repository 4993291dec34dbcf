#include "AccessibleControls.h"

#include "ComBoxBtn.h"
#include "NumSpin.h"
#include "PixmapSlider.h"
#include "SwitchButton.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <array>
#include <cmath>

namespace vqd {

namespace {

class AccessibleSlider : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit AccessibleSlider(PixmapSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return slider()->valueText();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant& value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    PixmapSlider* slider() const { return static_cast<PixmapSlider*>(object()); }
};

// A number box as its user sees it. The box holds a stored code (an
// attenuation of 58 % is code 42, a delay is counted in samples), which is
// what Qt's own spin box interface would read out and take. This one reads
// and takes the number the box shows, in the unit it shows. A read-only box
// (the temperature) is a reading, not a control: it has no value to set,
// and its dash before the first reading is read as the dash.
class AccessibleNumSpin : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit AccessibleNumSpin(NumSpin* spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}

    QAccessible::Role role() const override
    {
        return spin()->isReadOnly() ? QAccessible::StaticText : QAccessible::SpinBox;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface && !spin()->isReadOnly())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return spin()->text();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return shownNumber(spin()->value()); }
    void setCurrentValue(const QVariant& value) override
    {
        if (spin()->isReadOnly() || !spin()->isEnabled())
            return;
        const ValueKind& kind = spin()->valueKind();
        spin()->setValue(kind.clamp(kind.codeFromText(QString::number(value.toDouble(), 'g', 10))));
    }
    // A kind may run backwards (an attenuation's percentage falls as its code rises).
    QVariant maximumValue() const override { return std::max(endNumber(true), endNumber(false)); }
    QVariant minimumValue() const override { return std::min(endNumber(true), endNumber(false)); }
    QVariant minimumStepSize() const override
    {
        const ValueKind& kind = spin()->valueKind();
        const int from = kind.minimum();
        const int to = kind.stepUp(from);
        return std::abs(shownNumber(to).toDouble() - shownNumber(from).toDouble());
    }

private:
    NumSpin* spin() const { return static_cast<NumSpin*>(object()); }

    // The number in the text the box shows for `code` ("58%" -> 58, "-3.5dB" -> -3.5).
    QVariant shownNumber(int code) const
    {
        static const QRegularExpression number(QStringLiteral("[-+]?\\d+(\\.\\d+)?"));
        const QRegularExpressionMatch m = number.match(spin()->valueKind().text(code));
        return m.hasMatch() ? QVariant(m.captured().toDouble()) : QVariant();
    }
    double endNumber(bool top) const
    {
        const ValueKind& kind = spin()->valueKind();
        return shownNumber(top ? kind.maximum() : kind.minimum()).toDouble();
    }
};

// One segment of a switch. It has no widget of its own: the switch's
// interface owns it and asks the switch for everything.
class AccessibleSegment : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    AccessibleSegment(QAccessibleInterface* parent, SwitchButton* button, int segment)
        : m_parent(parent), m_button(button), m_segment(segment)
    {
    }

    bool isValid() const override { return !m_button.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_parent->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_parent; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::RadioButton; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_button ? m_button->segmentText(m_segment) : QString();
    }

    QRect rect() const override
    {
        if (!m_button)
            return {};
        const int half = m_button->width() / 2;
        const QRect local(m_segment == 0 ? 0 : half, 0, m_segment == 0 ? half : m_button->width() - half,
                          m_button->height());
        return QRect(m_button->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_button)
            return s;
        s.checkable = true;
        s.checked = m_button->value() == m_segment;
        s.disabled = !m_button->isEnabled();
        s.invisible = !m_button->isVisible();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override
    {
        if (name != pressAction() || !m_button || !m_button->isEnabled())
            return;
        if (m_segment == 0)
            m_button->Slot_PGCall_func();
        else
            m_button->Slot_PGSave_func();
    }

private:
    QAccessibleInterface* m_parent;
    QPointer<SwitchButton> m_button;
    int m_segment;
};

class AccessibleSwitch : public QAccessibleWidget
{
public:
    explicit AccessibleSwitch(SwitchButton* button) : QAccessibleWidget(button, QAccessible::Grouping)
    {
        for (int s = 0; s < 2; ++s) {
            m_segments[size_t(s)] = new AccessibleSegment(this, button, s);
            QAccessible::registerAccessibleInterface(m_segments[size_t(s)]);
        }
    }
    ~AccessibleSwitch() override
    {
        for (AccessibleSegment* segment : m_segments)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(segment));
    }

    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 || index == 1 ? m_segments[size_t(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int s = 0; s < 2; ++s)
            if (m_segments[size_t(s)] == child)
                return s;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (AccessibleSegment* segment : m_segments)
            if (segment->rect().contains(x, y))
                return segment;
        return nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            const auto* button = static_cast<const SwitchButton*>(object());
            return button->segmentText(button->value());
        }
        return QAccessibleWidget::text(t);
    }

private:
    std::array<AccessibleSegment*, 2> m_segments{};
};

// Qt's own button interface toggles a checkable button without clicking it:
// the check mark flips, but nothing that listens to clicked() hears of it,
// and every page switch, source tile and mute here reacts to the click. So
// the buttons get this one, which is Qt's in all but that: its toggle is a
// click, as the keyboard's space would be. Whether a button is checkable is
// asked each time, since a button may become checkable after its interface
// was made.
//
// The click comes from the event loop, as Qt's press does it: a click that
// opens a dialog would otherwise hold the screen reader's call until the
// dialog closed.
class AccessibleButton : public QAccessibleWidget
{
public:
    explicit AccessibleButton(QAbstractButton* button) : QAccessibleWidget(button)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QAccessible::Role role() const override
    {
        if (menu())
            return QAccessible::ButtonMenu;
        if (button()->isCheckable())
            return button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
        return QAccessible::Button;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = button()->isCheckable();
        s.checked = button()->isChecked();
        s.pressed = button()->isDown();
        if (auto* push = qobject_cast<QPushButton*>(button())) {
            s.defaultButton = push->isDefault();
            s.hasPopup = push->menu() != nullptr;
        }
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        QString text;
        if (t == QAccessible::Name) {
            text = widget()->accessibleName();
            if (text.isEmpty())
                text = withoutMnemonic(button()->text());
        } else if (t == QAccessible::Accelerator) {
            auto* push = qobject_cast<QPushButton*>(button());
            text = push && push->isDefault()
                       ? QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText)
                       : QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
        }
        return text.isEmpty() ? QAccessibleWidget::text(t) : text;
    }

    // A radio button's area is its mark and caption, not the whole widget.
    QRect rect() const override
    {
        auto* radio = qobject_cast<QRadioButton*>(button());
        if (!radio || !radio->isVisible())
            return QAccessibleWidget::rect();
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        option.icon = radio->icon();
        option.iconSize = radio->iconSize();
        return radio->style()
            ->subElementRect(QStyle::SE_RadioButtonClickRect, &option, radio)
            .translated(radio->mapToGlobal(QPoint(0, 0)));
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) {
            if (menu())
                names << showMenuAction();
            else if (button()->isCheckable())
                names << toggleAction();
            else
                names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (!widget()->isEnabled())
            return;
        if (name == pressAction() || name == toggleAction() || name == showMenuAction()) {
            if (menu())
                static_cast<QPushButton*>(button())->showMenu();
            else
                button()->animateClick();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name == pressAction() || name == toggleAction())
            return {button()->shortcut().toString()};
        return {};
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(object()); }
    QMenu* menu() const
    {
        auto* push = qobject_cast<QPushButton*>(button());
        return push ? push->menu() : nullptr;
    }
    static QString withoutMnemonic(QString text)
    {
        // "&&" is a literal ampersand, a single one marks the mnemonic.
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('&'))
                text.remove(i, 1);
        }
        return text;
    }
};

// Qt on Linux gives a combo box its current text as its name, so a screen
// reader says "Two-way system" where it should say what the box chooses. The
// name set on the box comes first; the text is the value.
class AccessibleComboBox : public QAccessibleWidget
{
public:
    explicit AccessibleComboBox(ComBoxBtn* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        if (t == QAccessible::Name && !widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        if (t == QAccessible::Name)
            return box()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled() && box()->count() >= 2)
            names << showMenuAction() << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name == showMenuAction() || name == pressAction()) {
            if (widget()->isEnabled())
                box()->popupTop();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ComBoxBtn* box() const { return static_cast<ComBoxBtn*>(object()); }
};

QAccessibleInterface* controlsFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("vqd::PixmapSlider"))
        return new AccessibleSlider(static_cast<PixmapSlider*>(object));
    if (className == QLatin1String("vqd::SwitchButton"))
        return new AccessibleSwitch(static_cast<SwitchButton*>(object));
    if (className == QLatin1String("vqd::NumSpin"))
        return new AccessibleNumSpin(static_cast<NumSpin*>(object));
    if (className == QLatin1String("vqd::ComBoxBtn"))
        return new AccessibleComboBox(static_cast<ComBoxBtn*>(object));
    // Asked before Qt's own factory for each class on the way up, so every
    // push or radio button, ours or in Qt's dialogs, gets the same.
    if (className == QLatin1String("QPushButton") || className == QLatin1String("QRadioButton"))
        return new AccessibleButton(static_cast<QAbstractButton*>(object));
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(controlsFactory);
}

} // namespace vqd
