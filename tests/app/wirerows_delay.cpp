// Rows of the window-to-wire table: the Delay page.
#include "WireActions.h"
#include "WireRows.h"

namespace tunertest {

void addDelayPageRows() {}

} // namespace tunertest
