#pragma once

namespace vqd {

// Lets screen readers and test tools see the custom-drawn controls for what
// they are: a picture slider as a slider with its value and range, a
// two-segment switch as a group of two radio buttons. Safe to call often;
// the controls call it when they are built.
void installAccessibleControls();

} // namespace vqd
