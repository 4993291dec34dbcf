#pragma once

namespace vqd {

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

} // namespace vqd
