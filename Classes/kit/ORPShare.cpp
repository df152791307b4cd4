// The sharing classes are empty: nothing to define.
#include "kit/ORPShare.h"
