#pragma once

#include <QLabel>

namespace vqd {

// A label that can be clicked or double-clicked.
class NumLabel : public QLabel
{
    Q_OBJECT
public:
    explicit NumLabel(QWidget* parent = nullptr);
    explicit NumLabel(const QString& text, QWidget* parent = nullptr);

    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }
    // With a double-click role every left release counts as a double-click.
    void setDoubleClickRole(bool role) { m_doubleClickRole = role; }
    bool hasDoubleClickRole() const { return m_doubleClickRole; }

    void setTextColor(const QString& color);
    void setBold(bool bold);

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_clickable = false;
    bool m_doubleClickRole = false;
};

} // namespace vqd
