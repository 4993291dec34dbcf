/*
 * Read-only forwarder that pages query for connection, version and path, all taken from the shared
 * link state.
 */
#include "LinkView.h"

#include "LinkState.h"

namespace vqd {

LinkView::LinkView(const LinkState& state, QObject* parent) : QObject(parent), m_state(state) {}

bool LinkView::isConnected() const
{
    return m_state.isConnected();
}

QString LinkView::versionText() const
{
    return m_state.versionText();
}

QString LinkView::devicePath() const
{
    // A path is reported only while connected.
    return m_state.isConnected() ? m_state.currentPath() : QString();
}

} // namespace vqd
