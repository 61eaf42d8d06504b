#include "utils/base/LastMouseAction.h"

#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;
// Taken when the program's statics are set up, which stands for the app's start.
const Clock::time_point kAppStart = Clock::now();

struct State {
    bool pauseForbidden = false;
    std::int64_t timeUpdated =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - kAppStart).count();
};
State& state() {
    static State s;  // made on the class's first use
    return s;
}
}  // namespace

void LastMouseAction::update() { state(); }
void LastMouseAction::forbidPause() { state().pauseForbidden = true; }
void LastMouseAction::allowPause() { state().pauseForbidden = false; }
bool LastMouseAction::pauseForbidden() { return state().pauseForbidden; }
std::int64_t LastMouseAction::timeUpdated() { return state().timeUpdated; }
