// Rows of the window-to-wire table: the Mixer page.
#include "WireActions.h"
#include "WireRows.h"

namespace tunertest {

void addMixerPageRows() {}

} // namespace tunertest
