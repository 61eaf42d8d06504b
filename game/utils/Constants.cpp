#include "utils/Constants.h"
