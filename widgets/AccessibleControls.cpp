#include "AccessibleControls.h"

#include "PixmapSlider.h"
#include "SwitchButton.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <array>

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
            return QString::number(slider()->value());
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

QAccessibleInterface* controlsFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("vqd::PixmapSlider"))
        return new AccessibleSlider(static_cast<PixmapSlider*>(object));
    if (className == QLatin1String("vqd::SwitchButton"))
        return new AccessibleSwitch(static_cast<SwitchButton*>(object));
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
