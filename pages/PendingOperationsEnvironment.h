#pragma once

#include "NumSpinEnvironment.h"

#include <functional>

namespace vqd {

struct PendingOperations;

// The usual environment: raises the factory-reset flag of the pending
// operations; link state and gain step come from the given functions.
class PendingOperationsEnvironment : public NumSpinEnvironment
{
public:
    PendingOperationsEnvironment(PendingOperations& pending, std::function<bool()> connected,
                                 std::function<int()> eqGainStep = {});

    int eqGainStep() const override;
    bool isConnected() const override;
    void requestFactoryReset() override;

private:
    PendingOperations& m_pending;
    std::function<bool()> m_connected;
    std::function<int()> m_eqGainStep;
};

} // namespace vqd
