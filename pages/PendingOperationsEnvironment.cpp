/*
 * Adapts a PendingOperations record and two callbacks to the NumSpinEnvironment interface used by
 * number boxes.
 */
#include "PendingOperationsEnvironment.h"

#include "PendingOperations.h"

namespace vqd {

PendingOperationsEnvironment::PendingOperationsEnvironment(PendingOperations& pending,
                                                           std::function<bool()> connected,
                                                           std::function<int()> eqGainStep)
    : m_pending(pending), m_connected(std::move(connected)), m_eqGainStep(std::move(eqGainStep))
{
}

int PendingOperationsEnvironment::eqGainStep() const
{
    // An empty step function gives a step of 1.
    return m_eqGainStep ? m_eqGainStep() : 1;
}

bool PendingOperationsEnvironment::isConnected() const
{
    // An empty connection function counts as not connected.
    return m_connected && m_connected();
}

void PendingOperationsEnvironment::requestFactoryReset()
{
    // Only raises the flag; nothing here starts a transfer.
    m_pending.factoryReset = true;
}

} // namespace vqd
