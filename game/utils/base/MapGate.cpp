/*
 * Tracks the covering windows as a set of addresses, so uncover turns input on once the set is
 * empty, even if it already was.
 */
#include "utils/base/MapGate.h"

bool MapGate::ALLOW_INPUT = true;
bool MapGate::MAP_ACTIVE = false;

std::set<const void*>& MapGate::covers() {
    static std::set<const void*> s;
    return s;
}

void MapGate::cover(const void* aWindow) {
    covers().insert(aWindow);
    ALLOW_INPUT = false;
}

void MapGate::uncover(const void* aWindow) {
    covers().erase(aWindow);
    if (covers().empty()) ALLOW_INPUT = true;
}

void MapGate::reset() {
    covers().clear();
    ALLOW_INPUT = true;
}
