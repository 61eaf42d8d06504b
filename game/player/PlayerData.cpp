/*
 * Manages the single player record and its links to the rest of the game. create() builds it and
 * publishes it as ref; the constructor listens to the bag and fills the bag's static callbacks,
 * and cleanUp() undoes this before releasing the base layers. installHooks() connects the outside
 * callers, which look up ref on every call and so follow a change of record.
 */
#include "player/PlayerData.h"

#include <stdexcept>

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/CreatureServices.h"
#include "engine/core/Log.h"
#include "events/InventoryEvent.h"
#include "inventory/PlayerInventory.h"
#include "library/CreatureLibrary.h"
#include "utils/save/GameStateHooks.h"
#include "utils/save/GameStateUtility.h"
#include "utils/base/TickTimer.h"

std::shared_ptr<PlayerData> PlayerData::ref;

namespace {
const char* const kInventoryTag = "PlayerData.onInventoryChanged";
}

std::shared_ptr<PlayerData> PlayerData::create() {
    if (ref) throw std::logic_error(ALREADY_CREATED);
    // The constructor is private, which std::make_shared cannot reach. ref is set only after
    // construction, so a constructor that throws leaves it empty.
    std::shared_ptr<PlayerData> record(new PlayerData());
    ref = record;
    return record;
}

PlayerData::PlayerData() {
    myInventory()->addEventListener(InventoryEvent::INVENTORY_CHANGED, tickerOwner(), kInventoryTag,
                                    [this](const eng::Event& e) { onInventoryChanged(e); });
    TickTimer::setReactivationSkips({{tickerOwner(), "onTimerCreatures"}, {tickerOwner(), "onTimer"}});
    std::weak_ptr<const void> alive = aliveToken();
    // This callback is static and can outlive the record, so the token is checked before the
    // captured this is used.
    PlayerInventory::addCreatureToRoster = [this, alive](std::shared_ptr<CreatureData> aCreature) {
        if (!alive.expired()) addCreature(aCreature);
    };
    PlayerInventory::makeCreature = [](std::int32_t aSpecies, std::int32_t aLevel) {
        auto creature = std::make_shared<CreatureData>();
        creature->setCreatureDebugData(1, aSpecies, aLevel);
        return creature;
    };
}

// Whatever the record hung on statics checks its lifetime token; the explicit clean-up (the
// app's shutdown among others) takes it down.
PlayerData::~PlayerData() = default;

const std::array<std::int32_t, 100>& PlayerData::XPFORLEVELS_PLAYER() {
    static const std::array<std::int32_t, 100> table = [] {
        std::array<std::int32_t, 100> t{};
        // Entry 3 is 900 and the last one, entry 99, is 980100.
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::int32_t>(i * i * 100);
        return t;
    }();
    return table;
}

void PlayerData::setLastMap(const std::string& aMap) {
    GameStateUtility::lastMap(aMap);
    if (aMap != _lastMap) {
        if (ref) ref->clearRepeatableNPCBattles();
        _lastMap = aMap;
    }
}

void PlayerData::cleanUp() {
    if (_cleanedUp) return;
    // Set before any work, so a call made again during the clean-up returns at once.
    _cleanedUp = true;
    std::shared_ptr<PlayerDataBase> keep = weak_from_this().lock();  // alive to the end of the clean-up
    // The comparison keeps a record that is not the current one from clearing ref.
    if (ref.get() == this) ref.reset();
    PlayerInventory::addCreatureToRoster = nullptr;
    PlayerInventory::makeCreature = nullptr;
    TickTimer::setReactivationSkips({});
    // The static links are already down here, so a failing base layer cannot leave them pointing
    // at this record.
    try {
        PlayerDataWithAchievements::cleanUp();
    } catch (const std::exception& e) {
        eng::trace(std::string("PlayerData clean-up stopped: ") + e.what());
    } catch (...) {
        eng::trace("PlayerData clean-up stopped");
    }
}

void PlayerData::saveAll() {
    PlayerDataWithAchievements::saveAll();
    // Passing the stored name writes it again but counts as unchanged, so saving does not drop the
    // repeatable NPC defeats.
    setLastMap(_lastMap);
}

void PlayerData::installHooks() {
    GameStateHooks::currentRecord = []() -> GameStatePlayer* { return ref.get(); };
    GameStateHooks::cleanUpRecord = [] {
        if (ref) ref->cleanUp();
    };
    GameStateHooks::createRecord = []() -> GameStatePlayer* {
        // A second record or a failed construction is logged and reaches the caller as null
        // instead of an exception.
        try {
            return create().get();
        } catch (const std::exception& e) {
            eng::trace(e.what());
            return nullptr;
        }
    };
    // Without a record these answers are neutral: boosts of 0, an experience factor of 1 and no
    // creature owned or seen.
    CreatureServices::attackBoost = [] { return ref ? static_cast<double>(ref->getAttackBoost()) : 0.0; };
    CreatureServices::defenceBoost = [] { return ref ? static_cast<double>(ref->getDefenceBoost()) : 0.0; };
    CreatureServices::xpBoost = [] { return ref ? ref->getXPBoost() : 1.0; };
    CreatureServices::ownsCreature = [](int aBreed) { return ref && ref->ownsCreature(aBreed) > 0; };
    CreatureLibrary::hasOwnedCreature = [](int aId) { return ref && ref->hasOwnedCreature(aId); };
    CreatureLibrary::hasSeenCreature = [](int aId) { return ref && ref->hasSeenCreature(aId); };
}
