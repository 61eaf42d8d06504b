#include "utils/base/Constants.h"
