/*
 * Registers a Qt accessibility factory, at most once per process, that presents widgets of class
 * vqd::TMK360 with the Window role.
 */
#include "AccessibleMainWindow.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace vqd {

namespace {
QAccessibleInterface* mainWindowFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("vqd::TMK360") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}
} // namespace

void installAccessibleMainWindow()
{
    // A second installFactory call is skipped.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(mainWindowFactory);
}

} // namespace vqd
