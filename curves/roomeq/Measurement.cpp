#include "Measurement.h"
