// Rows of the window-to-wire table: the Home page.
#include "WireActions.h"
#include "WireRows.h"

namespace tunertest {

void addHomePageRows() {}

} // namespace tunertest
