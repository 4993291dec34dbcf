#pragma once

namespace vqd {

// Lets screen readers and test tools see the custom-drawn controls for what
// they are: a picture slider as a slider with its value and range, a
// two-segment switch as a group of two radio buttons; and makes a push or
// radio button's accessible toggle a click, as its press already is. Safe
// to call often; the controls call it when they are built, the tuner before
// its first window.
void installAccessibleControls();

} // namespace vqd
