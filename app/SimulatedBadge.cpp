/*
 * Shows a label only while the link reports a connection and its device path starts with sim: or
 * loopback:. refresh recomputes the text, the tooltip and both accessible strings. It runs at
 * construction, on each connection change and on each language change.
 */
#include "SimulatedBadge.h"

#include "Language.h"
#include "LinkView.h"

namespace vqd {

SimulatedBadge::SimulatedBadge(const LinkView& link, QWidget* parent) : QLabel(parent), m_link(link)
{
    setObjectName(QStringLiteral("label_simulated"));
    connect(&link, &LinkView::connectedChanged, this, &SimulatedBadge::refresh);
    connect(&Language::instance(), &Language::LanguageChaned, this, &SimulatedBadge::refresh);
    refresh();
}

bool SimulatedBadge::isSimulatedPath(const QString& path)
{
    return path.startsWith(QLatin1String("sim:")) || path.startsWith(QLatin1String("loopback:"));
}

void SimulatedBadge::refresh()
{
    const QString path = m_link.devicePath();
    const bool simulated = m_link.isConnected() && isSimulatedPath(path);
    setText(tr("模拟处理器"));
    setToolTip(simulated ? tr("已连接的是模拟处理器（%1），不是真实设备。").arg(path) : QString());
    setAccessibleName(text());
    setAccessibleDescription(toolTip());
    setVisible(simulated);
}

} // namespace vqd
