/*
 * Holds one shared set of hooks and wraps some of them with defaults, while the settings go
 * straight to the stored game state.
 */
#include "inter/kit/KitServices.h"

#include "utils/save/GameStateUtility.h"

KitServices::Hooks& KitServices::hooks() {
    // Built on the first call, so wiring can fill it at any point of start-up.
    static Hooks h;
    return h;
}

bool KitServices::setting(const std::string& aName) {
    if (aName == "music") return GameStateUtility::music();
    if (aName == "sounds") return GameStateUtility::sounds();
    return GameStateUtility::powerwheel();
}

void KitServices::setSetting(const std::string& aName, bool aOn) {
    if (aName == "music")
        GameStateUtility::music(aOn);
    else if (aName == "sounds")
        GameStateUtility::sounds(aOn);
    else
        GameStateUtility::powerwheel(aOn);
}

// Each hook is tested before the call because calling an empty std::function throws.
bool KitServices::playerExists() { return hooks().playerExists && hooks().playerExists(); }
std::string KitServices::playerName() { return hooks().playerName ? hooks().playerName() : std::string(); }
int KitServices::hardCurrency() { return hooks().hardCurrency ? hooks().hardCurrency() : 0; }
int KitServices::softCurrency() { return hooks().softCurrency ? hooks().softCurrency() : 0; }

void KitServices::resetForTests() { hooks() = Hooks{}; }
