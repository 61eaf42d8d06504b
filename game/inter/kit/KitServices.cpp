#include "inter/kit/KitServices.h"

#include <map>

namespace {
std::map<std::string, bool>& runSettings() {
    static std::map<std::string, bool> s;
    return s;
}
}  // namespace

KitServices::Hooks& KitServices::hooks() {
    static Hooks h;
    return h;
}

bool KitServices::setting(const std::string& aName) {
    Hooks& h = hooks();
    const std::function<bool()>* get = aName == "music"   ? &h.music
                                       : aName == "sounds" ? &h.sounds
                                                           : &h.powerwheel;
    if (*get) return (*get)();
    auto it = runSettings().find(aName);
    return it == runSettings().end() ? true : it->second;
}

void KitServices::setSetting(const std::string& aName, bool aOn) {
    Hooks& h = hooks();
    const std::function<void(bool)>* set = aName == "music"   ? &h.setMusic
                                           : aName == "sounds" ? &h.setSounds
                                                               : &h.setPowerwheel;
    if (*set) {
        (*set)(aOn);
        return;
    }
    runSettings()[aName] = aOn;
}

int KitServices::lastGame() { return hooks().lastGame ? hooks().lastGame() : -1; }
bool KitServices::playerExists() { return hooks().playerExists && hooks().playerExists(); }
std::string KitServices::playerName() { return hooks().playerName ? hooks().playerName() : std::string(); }
int KitServices::hardCurrency() { return hooks().hardCurrency ? hooks().hardCurrency() : 0; }
int KitServices::softCurrency() { return hooks().softCurrency ? hooks().softCurrency() : 0; }

void KitServices::resetForTests() {
    hooks() = Hooks{};
    runSettings().clear();
}
