// The options of a small headless engine for the loop's tests: 48 by 32 pixels, stepped by a fixed
// number of milliseconds a frame (0 runs on the wall clock).
#pragma once

#include "engine/app/AppOptions.h"

inline eng::AppOptions headlessOptions(double stepMs = 16) {
    eng::AppOptions o;
    o.headless = true;
    o.width = 48;
    o.height = 32;
    o.fixedStepMs = stepMs;
    return o;
}
