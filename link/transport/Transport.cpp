#include "Transport.h"

// The signals of the transport seam are generated from its header.
