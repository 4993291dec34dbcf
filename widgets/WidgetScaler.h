#pragma once

class QLayout;
class QWidget;

namespace vqd {

// Multiplies the designed geometry of a dialog or page built at scale 1 by
// `s`: the root's size, every child's position and size (children placed by
// a layout keep their layout and get scaled minimum/maximum sizes), layout
// margins and spacings, and fonts given in pixels.
void scaleWidgetTree(QWidget* root, double s);

} // namespace vqd
