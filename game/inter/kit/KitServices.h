#pragma once
// What the interface kit needs of classes that live elsewhere in the game: the save slots, the
// player record, the world's map gates and the screen smoke. The stored settings sit below the
// kit (GameStateUtility), so setting and setSetting call them directly. Each entry is filled by the start-up wiring (utils/StartupWiring) with the real call; an
// entry left empty falls back to the quiet default written next to it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "engine/scene/Node.h"

class KitServices {
public:
    struct Hooks {
        // GameStateUtility::crystalAdviceGiven = 1 in the current slot.
        std::function<void()> setCrystalAdviceGiven;
        // GameStateUtility::loadGameState(slot, result callback).
        std::function<void(int aSlot, std::function<void(const eng::Value&)> aResult)> loadGameState;

        // The player record (PlayerData::ref). Empty playerExists: no record.
        std::function<bool()> playerExists;
        std::function<std::string()> playerName;
        std::function<int()> hardCurrency, softCurrency;
        // Takes Zenthi Dollars from the player (the record stores and announces the change).
        std::function<void(int aAmount)> spendHardCurrency;
        // Hangs fn on the record's "pe_premiumcurrencychange" (premium) or
        // "pe_softcurrencychange" event, with the previous balance of the event's params; the
        // listener is known by owner.
        std::function<void(const void* aOwner, bool aPremium, std::function<void(double aOld)> aFn)> listenCurrency;
        std::function<void(const void* aOwner)> unlistenCurrency;
        // PlayerDataWithQuests::cleanActiveQuestSprite of the record.
        std::function<void()> cleanActiveQuestSprite;

        // MapWithUnits::FREEZE_MOUSE.
        std::function<void(bool)> setFreezeMouse;
        // ScreenSmoke over a parent in a camera group; the answer stops it (onCleanUp).
        std::function<std::function<void()>(const eng::NodePtr& aParent, int aDirection, int aCamera)> startSmoke;
    };
    static Hooks& hooks();

    // A stored setting by name ("music", "sounds", anything else the power wheel), read or
    // stored and applied at once (GameStateUtility).
    static bool setting(const std::string& aName);
    static void setSetting(const std::string& aName, bool aOn);
    // The calls with their defaults.
    static bool playerExists();
    static std::string playerName();
    static int hardCurrency();
    static int softCurrency();

    // Back to empty hooks (tests).
    static void resetForTests();
};
