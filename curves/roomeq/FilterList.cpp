#include "FilterList.h"
