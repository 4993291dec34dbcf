#pragma once

#include <functional>

namespace vqd {

struct PendingOperations;

// What a number box needs from outside the widget kit: the EQ gain step for
// the gain kind, and the link state and factory-reset request for the
// "Restore" answer of its out-of-range report.
class NumSpinEnvironment
{
public:
    virtual ~NumSpinEnvironment() = default;
    virtual int eqGainStep() const { return 1; }
    virtual bool isConnected() const { return false; }
    virtual void requestFactoryReset() {}
};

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
