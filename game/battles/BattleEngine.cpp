/*
 * Brings a battle from its start to a single BATTLE_COMPLETE event. A finished fight arrives as
 * BATTLE_COMPLETE_INTERNAL, whose handler records the result, gathers the drops and opens the end
 * screen; closing that screen calls complete. An escape, or a setup without an opponent, skips the
 * screen and reports an escape. _ended marks the outcome as settled and _completed marks it as
 * reported, and cleanUp detaches the listeners and clears the teams.
 */
#include "battles/BattleEngine.h"

#include <exception>

#include "battles/inter/BattleBottom.h"
#include "battles/inter/BattleInterface.h"
#include "battles/inter/EndBattleScreen.h"
#include "battles/teams/BattleEntity.h"
#include "battles/teams/BattleTeam.h"
#include "battles/teams/PlayerBattleEntity.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/CreatureTweens.h"
#include "maps/assets/BattleEntityCreation.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "engine/core/Log.h"
#include "events/BattleEvent.h"
#include "inventory/ItemsManager.h"
#include "maps/assets/BattleCreationData.h"
#include "player/PlayerData.h"
#include "quests/Quest.h"
#include "utils/base/Constants.h"
#include "utils/media/MusicManager.h"

// One flag for the whole program, up from the constructor until cleanUp.
bool BattleEngine::INBATTLE = false;

namespace {
const char* const TAG = "engine";
}

BattleEngine::BattleEngine(std::shared_ptr<BattleCreationData> aSetup, std::shared_ptr<PlayerData> aPlayer,
                           Opponent aOpponent)
    : BattleEngineWithEntities(std::move(aSetup), std::move(aPlayer)), _opponent(std::move(aOpponent)) {
    _repeatable = _setup->repeatable() ? 1 : 0;
    if (_playerData) _playerData->cleanAllBoosts();
    INBATTLE = true;
    addEventListener(BattleEvent::ENTITY_LOG_EVENT, this, TAG, [this](const eng::Event& e) { onBattleLogEvent(e); });
    if (_interface) {
        // Kept apart from _interface, which is cleared when the battle ends, so that the listener
        // can still be removed afterwards.
        _escapeSource = _interface;
        _interface->addEventListener(BattleEvent::BATTLE_ESCAPE, this, TAG, [this](const eng::Event& e) { onBattleEscape(e); });
    }
    addEventListener(BattleEvent::BATTLE_COMPLETE_INTERNAL, this, TAG, [this](const eng::Event& e) { onCompleteInternal(e); });
}

BattleEngine::~BattleEngine() {
    // The escape listener captures a bare this, so it must not outlive the engine when cleanUp has
    // not run.
    if (_escapeSource) _escapeSource->removeListenersOf(this);
}

void BattleEngine::doBattleStart() {
    MusicManager::showMusicStatus();
    if (!_setup || _setup->entities.empty() || !_setup->entities.front() ||
        _setup->entities.front()->battleCreatures.empty()) {
        // A setup without an opponent is no battle: nothing is sent out, played or paid. The end
        // is reported on the next frame, after the world has started listening.
        eng::trace("Battle setup without an opponent: no battle");
        _ended = true;
        _battleComplete = true;
        // Weak, so the pending call does not keep the engine alive. The call is made under this,
        // the key cleanUp passes to killTweensOf.
        std::weak_ptr<BattleEngineBase> self = weak_from_this();
        CreatureTweens::delayedCall(this, 0, [self] {
            if (auto me = std::static_pointer_cast<BattleEngine>(self.lock())) me->complete({{"escape", 1}});
        });
        return;
    }
    BattleEngineWithEntities::doBattleStart();
    // The battle has already begun here, so a standard exception from this test is logged and goes
    // no further. One from the base start above still propagates.
    try {
        auto opponent = getOpponent();
        if (opponent && !opponent->entities.empty()) {
            auto c = opponent->entities.front()->activeCreature();
            if (c && c->creatureData() && c->creatureData()->name() == "Ruvurori" && c->creatureData()->level() == 100)
                wasEndOfDemo = true;
        }
    } catch (const std::exception& e) {
        eng::trace(std::string("Story battle test failed: ") + e.what());
    }
}

std::vector<std::shared_ptr<Item>> BattleEngine::droppedItems(const std::vector<std::shared_ptr<Quest>>& aQuests) {
    std::vector<std::shared_ptr<Item>> out;
    auto opponent = getOpponent();
    std::vector<std::int32_t> species;
    // One entry per creature, so two of the same breed are listed twice.
    if (opponent)
        for (auto& v : opponent->getCreatures())
            if (v && v->creatureData()) species.push_back(v->creatureData()->breed());
    auto player = _playerData;
    // Without a player the bag counts as empty.
    auto bagHolds = [player](std::int32_t aItem) { return player ? player->hasItem(aItem) : 0; };
    for (auto& quest : aQuests) {
        if (!quest) continue;
        auto ids = quest->getQuestDropItems(species, bagHolds);
        // A quest's ids are taken last to first, so 4, 9 yields item 9 before item 4; ids without
        // an item are skipped.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            if (ItemsManager::ref)
                if (auto item = ItemsManager::ref->getItem(*it)) out.push_back(item);
    }
    if (_team2)
        if (auto drop = _team2->getDroppedItems()) out.push_back(drop);
    return out;
}

void BattleEngine::complete(eng::ValueMap aParams) {
    if (_completed) return;
    // Set before the dispatch, so a listener that calls back in cannot send a second event.
    _completed = true;
    BattleEvent done(BattleEvent::BATTLE_COMPLETE, true, false, std::move(aParams));
    dispatchEvent(done);
}

void BattleEngine::onCompleteInternal(const eng::Event& aEvent) {
    // A battle ends once: a second end (or one after a flight) opens nothing and pays nothing.
    if (_ended || _completed) return;
    _ended = true;
    _battleComplete = true;
    _battleWon = aEvent.param("success").asBool();
    // Only a win is recorded, and an npcID of 0 stands for no NPC to record it against.
    if (_opponent.npcID != 0 && _battleWon && _playerData)
        _playerData->defeatNPC(_opponent.npcID, _opponent.mapName, _opponent.name, _repeatable != 0);
    if (_interface) {
        _interface->cleanUp();
        _interface = nullptr;
    }
    std::vector<View> creatures;
    if (_team1)
        if (auto party = _team1->containsPlayer()) creatures = party->creatures();
    for (auto& c : creatures) c->removeEventListener(BattleEvent::ENTITY_LOG_EVENT, this, "field");
    std::vector<std::shared_ptr<Quest>> quests;
    if (_playerData) quests = _playerData->activeQuests();
    auto drops = droppedItems(quests);
    // The engine owns the screen, so a strong pointer in the screen's callback could keep both
    // alive. Locking it in the callback also holds the engine until complete returns.
    std::weak_ptr<BattleEngineBase> self = weak_from_this();
    _endScreen = std::make_shared<EndBattleScreen>(
        creatures, Constants::CAMERA_INTERFACE, _activeSprite, _team2, drops,
        [self](EndBattleScreen& aScreen) {
            auto me = std::static_pointer_cast<BattleEngine>(self.lock());
            aScreen.cleanUp();
            if (me) me->complete({{"success", me->_battleWon}});
        },
        _battleWon);
}

void BattleEngine::onBattleEscape(const eng::Event&) {
    if (_ended || _completed) return;
    _ended = true;
    _battleComplete = true;
    int tutorial = 0;
    // Read before reporting, because it decides the value sent: 2 for an escape with a nonzero
    // _tutorial, otherwise 1.
    if (_interface && _interface->bottom()) tutorial = _interface->bottom()->_tutorial;
    complete({{"escape", tutorial != 0 ? 2 : 1}});
}

void BattleEngine::cleanUp() {
    INBATTLE = false;
    CreatureTweens::killTweensOf(this);
    if (_escapeSource) {
        _escapeSource->removeListenersOf(this);
        _escapeSource = nullptr;
    }
    removeEventListener(BattleEvent::BATTLE_COMPLETE_INTERNAL, this, TAG);
    removeEventListener(BattleEvent::ENTITY_LOG_EVENT, this, TAG);
    if (_endScreen) {
        // The closing callback runs the screen's cleanUp too, so that method has to bear a second
        // call.
        _endScreen->cleanUp();
        _endScreen = nullptr;
    }
    if (_team1) _team1->cleanUp();
    if (_team2) _team2->cleanUp();
    BattleEngineWithEntities::cleanUp();
}
