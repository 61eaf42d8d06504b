/*
 * Runs the player's party: it wraps the player's creatures in views, swaps them on the field and
 * watches the bag. A swap starts in tryNewCreature, which stores the choice in _nextCreature; the
 * outgoing creature fades, and its callback enters fadeInNewCreature, which completes the change
 * and announces it. With an empty field the fade-out is skipped. readyNextTurn uses the same path
 * to replace a creature that cannot go on.
 */
#include "battles/teams/PlayerBattleEntity.h"

#include <algorithm>

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "events/BattleEvent.h"
#include "events/InventoryEvent.h"
#include "inventory/PlayerInventory.h"
#include "player/PlayerData.h"
#include "inter/kit/StoreScreenServices.h"

namespace {
const char* const BAG_TAG = "party.bag";
}

PlayerBattleEntity::~PlayerBattleEntity() {
    if (_bag) _bag->removeListenersOf(this);
}

// Meant to be called once per party, since a second call would append the creatures again.
void PlayerBattleEntity::setPlayerData(const std::shared_ptr<PlayerData>& aPlayer) {
    _playerData = aPlayer;
    if (!aPlayer) return;
    for (auto& record : aPlayer->getCreaturesForBattle(true)) {
        if (!record) continue;
        auto view = std::make_shared<SideviewCreature>();
        view->setCreatureData(record);
        record->initForBattle();
        _creatures.push_back(view);
    }
    if (auto bag = aPlayer->myInventory()) {
        bag->addEventListener(InventoryEvent::INVENTORY_CHANGED, this, BAG_TAG,
                              [this](const eng::Event&) { onInventoryChanged(); });
        _bag = bag;
    }
}

std::string PlayerBattleEntity::name() const { return _playerData ? _playerData->name() : ""; }

void PlayerBattleEntity::setMovesInProgress(bool aOn) {
    _movesInProgress = aOn;
    send(BattleEvent::ENTITY_MOVES_IN_PROGRESS_CHANGE, {{"inProgress", aOn}});
}

// Puts the next able creature out at once, with no fade and no change of places in the list.
void PlayerBattleEntity::nextCreature() {
    auto next = nextAbleCreature();
    if (!next) {
        send(BattleEvent::ENTITY_DEFEATED);
        return;
    }
    _activeCreature = next;
    send(BattleEvent::BATTLE_NEW_CREATURE, {{"c", eng::Value::object(next)}});
}

// True means the swap has begun, not that the new creature is out. It is refused while moves are
// in progress, for the creature already out, and while the active one has a futureMove other than
// -1. A null choice is accepted and ends in ENTITY_DEFEATED.
bool PlayerBattleEntity::tryNewCreature(const View& aCreature) {
    if (_movesInProgress) return false;
    if (aCreature && aCreature == _activeCreature) return false;
    if (_activeCreature && _activeCreature->creatureData() && _activeCreature->creatureData()->futureMove() != -1)
        return false;
    _nextCreature = aCreature;
    if (_activeCreature) {
        send(BattleEvent::BATTLE_NEW_CREATURE_GOING_OUT);
        fadeOutActiveCreature();
    } else {
        fadeInNewCreature(true);
    }
    return true;
}

void PlayerBattleEntity::fadeOutActiveCreature() {
    auto outgoing = _activeCreature;
    if (!outgoing) return;
    if (auto record = outgoing->creatureData()) record->setMove(-1);
    // The fade can end after the party is gone, so the callback holds only a weak pointer. The
    // party must be owned by a shared_ptr, or the lock fails and the new creature never enters.
    std::weak_ptr<BattleEntity> self = weak_from_this();
    outgoing->fadeOut([self] {
        if (auto me = std::static_pointer_cast<PlayerBattleEntity>(self.lock())) me->fadeInNewCreature(false);
    });
}

void PlayerBattleEntity::fadeInNewCreature(bool aLastHadFainted) {
    auto outgoing = _activeCreature;
    // The fade-out path passes false, so an outgoing creature with no hp is recognised here.
    if (outgoing && outgoing->creatureData() && outgoing->creatureData()->hp() == 0) aLastHadFainted = true;
    if (!_nextCreature) {
        send(BattleEvent::ENTITY_DEFEATED);
        return;
    }
    auto incoming = std::move(_nextCreature);
    const int from = indexOfCreature(outgoing), to = indexOfCreature(incoming);
    // The two creatures trade places, so the one on the field takes over the slot of the one it
    // replaces: {A, B, C} with A out and C coming in becomes {C, B, A}. After a forced choice
    // there is no outgoing creature and the order stays.
    if (outgoing && from >= 0 && to >= 0 && from != to) std::swap(_creatures[from], _creatures[to]);
    _activeCreature = incoming;
    incoming->fadeIn();
    send(BattleEvent::BATTLE_NEW_CREATURE, {{"c", eng::Value::object(incoming)}, {"f", aLastHadFainted}});
    if (auto record = incoming->creatureData()) record->setMove(aLastHadFainted ? -1 : -2);
}

// Does nothing while the active creature can move. Otherwise two healthy creatures empty the field
// for the player's choice, and a single one is sent without asking. Other counts change nothing.
void PlayerBattleEntity::readyNextTurn() {
    if (_activeCreature) {
        auto record = _activeCreature->creatureData();
        if (!record || record->canMove()) return;
        // canMove has put a creature without usable moves into forced rest: count after it.
        const int healthy = healthyCreatures();
        if (healthy == 2)
            _activeCreature = nullptr;  // the player picks in the forced chooser
        else if (healthy == 1)
            tryNewCreature(nextAbleCreature());
        return;
    }
    // The field was already empty: a lone healthy creature leaves nothing to choose, so it goes
    // straight in.
    if (healthyCreatures() == 1) tryNewCreature(nextAbleCreature());
}

// With shared experience, facing the opponent is not required: if one of three healthy creatures
// fought, all three are returned. The faced record is neither read nor pruned in that case.
std::vector<BattleEntity::View> PlayerBattleEntity::getCreaturesActiveVs(int aOpponentParty, int aOpponentCreature) {
    if (_playerData && _playerData->sharingXP()) {
        std::vector<View> out;
        for (auto& c : _creatures)
            if (c && c->creatureData() && c->creatureData()->resting() == 0) out.push_back(c);
        return out;
    }
    return BattleEntity::getCreaturesActiveVs(aOpponentParty, aOpponentCreature);
}

// Outside the store, a bag change gives the active creature move -2, the same value an incoming
// creature gets after a swap in which nobody had fainted.
void PlayerBattleEntity::onInventoryChanged() {
    if (StoreScreenServices::STORE_OPEN) return;
    if (_activeCreature && _activeCreature->creatureData()) _activeCreature->creatureData()->setMove(-2);
}

// The bag belongs to the player and can outlive the battle, so its listener is dropped first.
// Clearing _bag leaves the destructor nothing more to remove.
void PlayerBattleEntity::cleanUp() {
    if (_bag) _bag->removeListenersOf(this);
    _bag = nullptr;
    _playerData = nullptr;
    _nextCreature = nullptr;
    BattleEntity::cleanUp();
}
