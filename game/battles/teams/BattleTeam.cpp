/*
 * Builds one side of a battle from a setup, or from the player's data when there is none, and
 * treats its parties as a unit. Each party goes through adopt, which hooks up its events, so
 * send-outs are passed on with the party's index and a defeat is passed on only when the whole
 * side is beaten. Turn and opponent calls are handed to each party in turn. After a win,
 * addXPForWinVs combines the other side's ids with the facers recorded by this side's parties.
 * cleanUp unhooks the parties before dismantling them.
 */
#include "battles/teams/BattleTeam.h"

#include <algorithm>

#include "battles/teams/NPCBattleEntity.h"
#include "battles/teams/PlayerBattleEntity.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "events/BattleEvent.h"
#include "inventory/ItemsManager.h"
#include "maps/assets/BattleCreationData.h"
#include "utils/base/BattleState.h"

namespace {
const char* const TAG = "team";

// The first entry of the setup's first party, if any.
std::shared_ptr<BattleCreatureInfo> firstEntry(const BattleCreationData& aSetup) {
    // Guards each level in turn: no parties, a null first party, or a first party without
    // creatures all give null.
    if (aSetup.entities.empty() || !aSetup.entities.front() || aSetup.entities.front()->battleCreatures.empty())
        return nullptr;
    return aSetup.entities.front()->battleCreatures.front();
}
}  // namespace

// Rows are indexed by creatureType 0 to 6 and are not in item order, so the item must be looked
// up: type 2 with pick 1 gives 62.
const std::vector<std::vector<int>>& BattleTeam::ELEMENT_DROPS() {
    static const std::vector<std::vector<int>> table = {{46, 47, 48}, {49, 50, 51}, {61, 62, 63}, {58, 59, 60},
                                                        {52, 53, 54}, {64, 65, 66}, {55, 56, 57}};
    return table;
}

// Repetition is the weighting: item 1 fills 16 of the 26 slots and item 34 fills five.
// rollWildDrop has the length written in as 26 and 25, so a change of length must be made there
// too.
const std::vector<int>& BattleTeam::RARE_DROPS() {
    static const std::vector<int> list = {1, 2, 3, 11, 34, 35, 1, 1, 1, 1, 1, 1, 1, 1, 1, 34, 34, 34, 1, 2, 1, 1, 1, 1, 1, 34};
    return list;
}

BattleTeam::BattleTeam(std::shared_ptr<PlayerData> aPlayer) : _playerData(std::move(aPlayer)) {}

// The listeners capture this, and a party can outlive the team through another shared pointer, so
// they have to go before the team does.
BattleTeam::~BattleTeam() {
    for (auto& e : entities)
        if (e) e->removeListenersOf(this);
}

// The listener captures the raw pointer because a shared one, stored inside the party's own
// listener, would keep the party alive forever. It is used only for comparison.
void BattleTeam::adopt(const std::shared_ptr<BattleEntity>& aParty) {
    BattleEntity* party = aParty.get();
    aParty->addEventListener(BattleEvent::BATTLE_NEW_CREATURE, this, TAG, [this, party](const eng::Event& e) {
        // The index is looked up when the event arrives, so it matches the party's current place
        // in entities.
        int index = 0;
        for (std::size_t i = 0; i < entities.size(); ++i)
            if (entities[i].get() == party) index = static_cast<int>(i);
        BattleEvent out(BattleEvent::BATTLE_NEW_CREATURE, true, false,
                        {{"index", index}, {"c", e.param("c")}, {"f", e.param("f")}});
        dispatchEvent(out);
    });
    aParty->addEventListener(BattleEvent::ENTITY_DEFEATED, this, TAG, [this](const eng::Event&) {
        // One beaten party is not enough: the team event goes out only when no party has a
        // creature able to move.
        if (isDefeated()) {
            BattleEvent out(BattleEvent::TEAM_DEFEATED);
            dispatchEvent(out);
        }
    });
    entities.push_back(aParty);
}

// The player's party keeps the default id 0, while NPC parties are numbered from 1. A setup
// without a usable first creature is only logged; the party is still adopted, possibly empty.
void BattleTeam::unpackFromObject(const std::shared_ptr<BattleCreationData>& aSetup, bool aTutorial) {
    if (!aSetup) {
        auto party = std::make_shared<PlayerBattleEntity>();
        party->setPlayerData(_playerData);
        adopt(party);
        return;
    }
    preText = aSetup->preText;
    midText = aSetup->midText;
    winText = aSetup->postText;
    loseText = aSetup->loseText;
    auto first = firstEntry(*aSetup);
    if (!first) eng::trace("Battle setup has no creature in its first party");
    const bool story = first && first->level == 100 && first->creatureName() == "Ruvurori";
    // A battle is wild when it has no opening text, except for the level 100 Ruvurori, which stays
    // a non-wild battle even without one. This choice decides the name, the talents and where the
    // drop comes from.
    const bool wild = preText.empty() && !story;
    std::shared_ptr<BattleEntityCreation> source = aSetup->entities.empty() ? nullptr : aSetup->entities.front();
    if (aTutorial && first && first->level == 5 && first->creatureName() == "Vulcaleon" && aSetup->entities.size() > 1)
        source = aSetup->entities[1];
    auto party = std::make_shared<NPCBattleEntity>();
    party->id = ++_npcCounter;
    party->setNPCBattleData(source, wild, aSetup->autolevel());
    adopt(party);
    // The roll reads the front creature's type, so it has to come after setNPCBattleData has
    // filled the party. Wild battles ignore the setup's itemDropped.
    if (wild)
        rollWildDrop(party);
    else
        dropsItem = aSetup->itemDropped;
    honorPoints = aSetup->honorPoints;
}

// A roll of 0.3 leads to an element drop and 0.05 to a rare one. Exactly 0.1, or 0.45 and above,
// leaves dropsItem untouched, as does a creature whose type has no row in the table.
void BattleTeam::rollWildDrop(const std::shared_ptr<BattleEntity>& aParty) {
    const double r = BattleState::getRandom("wilddrop");
    if (r > 0.1 && r < 0.45) {
        if (aParty->creatures().empty() || !aParty->creatures().front()->creatureData()) return;
        auto species = aParty->creatures().front()->creatureData()->creatureLibraryData();
        const int element = species ? species->creatureType : -1;
        if (element < 0 || element > 6) return;
        // A roll of 1.0 would give 3, one past the last item of the row; the clamp brings it back
        // to 2.
        const int pick = std::clamp(eng::num::toInt32(BattleState::getRandom("wilddropitem") * 3), 0, 2);
        dropsItem = ELEMENT_DROPS()[element][pick];
    } else if (r < 0.1) {
        const int pick = std::clamp(eng::num::toInt32(BattleState::getRandom("raredrop") * 26), 0, 25);
        dropsItem = RARE_DROPS()[pick];
    }
}

// Works on a copy of the list, so a handler that changes entities during a send-out cannot upset
// the loop. readyNextTurn does the same.
void BattleTeam::doBattleStart() {
    auto parties = entities;
    for (auto& e : parties) e->doBattleStart();
}

void BattleTeam::readyNextTurn() {
    auto parties = entities;
    for (auto& e : parties) e->readyNextTurn();
}

void BattleTeam::setNPCMoves() {
    for (auto& e : entities)
        if (auto npc = std::dynamic_pointer_cast<NPCBattleEntity>(e)) npc->setMoveForActiveCreature();
}

void BattleTeam::newOpponentCreature(int aPartyID, int aCreatureID) {
    for (auto& e : entities) e->newOpponentCreature(aPartyID, aCreatureID);
}

// Asks each party without stopping early, since the question can put creatures into forced rest.
bool BattleTeam::isDefeated() {
    bool defeated = true;
    for (auto& e : entities)
        if (!e->isDefeated()) defeated = false;
    return defeated;
}

bool BattleTeam::teamIsWild() const {
    for (auto& e : entities)
        if (e->isWild()) return true;
    return false;
}

std::shared_ptr<PlayerBattleEntity> BattleTeam::containsPlayer() const {
    for (auto& e : entities)
        if (auto p = std::dynamic_pointer_cast<PlayerBattleEntity>(e)) return p;
    return nullptr;
}

// Looks at the first party only, and gives null when that is the player's.
std::shared_ptr<NPCBattleEntity> BattleTeam::npcEntity() const {
    return entities.empty() ? nullptr : std::dynamic_pointer_cast<NPCBattleEntity>(entities.front());
}

std::vector<std::shared_ptr<BattleEntity>> BattleTeam::aliveEntities() const {
    std::vector<std::shared_ptr<BattleEntity>> out;
    for (auto& e : entities)
        if (e->isAlive()) out.push_back(e);
    return out;
}

std::string BattleTeam::teamName() const { return entities.empty() ? "Unknown" : entities.front()->name(); }

std::string BattleTeam::teamNameFull() const { return entities.empty() ? "Unknown" : entities.front()->fullName(); }

std::shared_ptr<BattleEntity> BattleTeam::entityForCreature(const std::shared_ptr<SideviewCreature>& aCreature) const {
    if (!aCreature) return nullptr;
    for (auto& e : entities)
        if (e->hasCreature(aCreature->creatureData().get())) return e;
    return nullptr;
}

int BattleTeam::getEntityIDForCreature(const CreatureData* aRecord) const {
    for (auto& e : entities)
        if (e->hasCreature(aRecord)) return e->id;
    return 0;
}

std::vector<std::shared_ptr<SideviewCreature>> BattleTeam::getCreatures() const {
    std::vector<std::shared_ptr<SideviewCreature>> out;
    for (auto& e : entities) out.insert(out.end(), e->creatures().rbegin(), e->creatures().rend());
    return out;
}

std::shared_ptr<Item> BattleTeam::getDroppedItems() const {
    if (dropsItem <= 0 || !ItemsManager::ref) return nullptr;
    return ItemsManager::ref->getItem(dropsItem);
}

// The value is divided by the number of parties, then by the facers within each party. With 100
// points, one party and three facers, each gets 33. A party without facers receives nothing, and
// its part is not passed to the others.
void BattleTeam::addXPForWinVs(const std::shared_ptr<CreatureData>& aDefeated, BattleTeam& aOther) {
    if (!aDefeated) return;
    // The other side must still hold the defeated creature here, because its party id is the key
    // to the facer lists.
    const int party = aOther.getEntityIDForCreature(aDefeated.get());
    const bool wild = aOther.teamIsWild();
    int xp = aDefeated->getXPForDefeating(wild);
    std::vector<std::vector<std::shared_ptr<SideviewCreature>>> facers;
    for (auto& e : entities) facers.push_back(e->getCreaturesActiveVs(party, aDefeated->id()));
    if (!entities.empty()) xp = eng::num::toInt32(static_cast<double>(xp) / static_cast<double>(entities.size()));
    for (auto& list : facers) {
        if (list.empty()) continue;
        const int share = eng::num::toInt32(static_cast<double>(xp) / static_cast<double>(list.size()));
        for (auto& view : list) {
            auto record = view->creatureData();
            if (!record) continue;
            // Effort values go only to a creature that is alone in its party's list; shared wins
            // give experience alone.
            if (list.size() == 1) record->addEffortValuesVs(*aDefeated);
            record->addXPLight(share);
        }
    }
    // Sent even when nobody earned anything, but not when aDefeated is null.
    BattleEvent done(BattleEvent::BATTLE_XP_AWARD_COMPLETE);
    dispatchEvent(done);
}

void BattleTeam::cleanUp() {
    while (!entities.empty()) {
        // The party is taken off the list and unhooked first, so events raised during its cleanup
        // no longer reach the team. The local pointer keeps it alive until that is done.
        auto party = entities.back();
        entities.pop_back();
        party->removeListenersOf(this);
        party->cleanUp();
    }
    _playerData = nullptr;
}
