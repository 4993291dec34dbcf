#pragma once

namespace vqd {

// The main window is a dialog underneath (frameless, with its own title
// area), and Qt's accessibility would announce it as one: a screen reader
// then treats the whole tuner as a passing question. This makes it what it
// is to its user, the application's window. Safe to call often.
void installAccessibleMainWindow();

} // namespace vqd
