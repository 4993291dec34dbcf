#pragma once

class QWidget;

namespace vqd {

// A sentence on what a control does, shown on hover, for the controls whose
// caption is a word or a number ("L/R Sync", "Lock", "Reset", a band's
// boxes). Kept in the interface language: the tips follow each change.
namespace ControlTips {

// Gives the EQ page's controls their tips, now and after each language change.
void installOnEqPage(QWidget* page);

} // namespace ControlTips

} // namespace vqd
