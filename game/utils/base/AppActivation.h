#pragma once
// The app leaving for the background and coming back, on every screen. While the app is away no
// frame runs (as on a phone, the engine's automatic update is off); on its return the tickers get
// the time spent away once, through TickTimer::handleReactivation, and the frames go on. The
// screens hang their own handlers (music, the rating prompt) on the engine's notices as well.
#include <cstdint>
#include <functional>

namespace eng {
class Engine;
}

class AppActivation {
public:
    // Hangs the handlers on the engine's deactivation and activation notices.
    static void install(eng::Engine& aEngine);
    // Takes them off the live engine and forgets the state (tests).
    static void uninstall();

    static void onDeactivate();
    static void onActivate();
    // How many catch-ups have run (tests).
    static int catchUps();
    // Milliseconds since the epoch; unless replaced (tests), the live engine's wall clock.
    static std::function<std::int64_t()> clock;
};
