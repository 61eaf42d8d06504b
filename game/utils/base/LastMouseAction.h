#pragma once
// The idle class. Tap handlers call update; the power and crystal wheels forbid the pause while
// they are open. None of it has a visible effect.
#include <cstdint>

class LastMouseAction {
public:
    static void update();
    static void forbidPause();
    static void allowPause();

    // The flag forbidPause sets and allowPause clears.
    static bool pauseForbidden();
    // Milliseconds since the app started, taken when the class is first used and never changed.
    static std::int64_t timeUpdated();
};
