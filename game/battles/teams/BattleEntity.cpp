/*
 * Keeps one side's creature list, answers questions about its fitness and records which own
 * creatures met which opponent. The record is fed from two directions: newOpponentCreature notes
 * an opponent's arrival, and the listener set in the constructor notes the party's own arrivals,
 * so either side may come out first. getCreaturesActiveVs reads that record back and prunes it on
 * the way. Sending out creatures is left to the derived parties, which announce it through send;
 * the announcement itself updates _activeCreature.
 */
#include "battles/teams/BattleEntity.h"

#include <algorithm>

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "engine/core/Log.h"
#include "events/BattleEvent.h"

namespace {
const char* const SELF_TAG = "party.self";
}

BattleEntity::BattleEntity() {
    // Registered first, so the party is up to date before its side relays the event.
    addEventListener(BattleEvent::BATTLE_NEW_CREATURE, this, SELF_TAG, [this](const eng::Event& e) { onOwnNewCreature(e); });
}

BattleEntity::~BattleEntity() = default;

void BattleEntity::send(const std::string& aType, eng::ValueMap aParams) {
    BattleEvent e(aType, true, false, std::move(aParams));
    dispatchEvent(e);
}

int BattleEntity::healthyCreatures() const {
    int n = 0;
    for (auto& c : _creatures)
        if (c && c->creatureData() && c->creatureData()->resting() == 0) ++n;
    return n;
}

int BattleEntity::indexOfCreature(const View& aCreature) const {
    auto it = std::find(_creatures.begin(), _creatures.end(), aCreature);
    return it == _creatures.end() ? -1 : static_cast<int>(it - _creatures.begin());
}

bool BattleEntity::isAlive() const {
    for (auto& c : _creatures)
        if (c && c->creatureData() && c->creatureData()->hp() > 0) return true;
    return false;
}

// An empty party counts as defeated. The loop has no early exit, because canMove can change a
// record: each one gets asked, even after an able creature has been found.
bool BattleEntity::isDefeated() {
    bool defeated = true;
    for (auto& c : _creatures)
        if (c && c->creatureData() && c->creatureData()->canMove()) defeated = false;
    return defeated;
}

std::string BattleEntity::name() const {
    if (!_name.empty()) return _name;
    if (!_creatures.empty() && _creatures.front() && _creatures.front()->creatureData())
        return _creatures.front()->creatureData()->name();
    return "";
}

// Only the exact name "Wild" is extended: with a front creature called Vulcaleon the result is
// "Wild Vulcaleon". Other names come back unchanged.
std::string BattleEntity::fullName() const {
    const std::string n = name();
    if (n == "Wild" && !_creatures.empty() && _creatures.front() && _creatures.front()->creatureData())
        return "Wild " + _creatures.front()->creatureData()->name();
    return n;
}

bool BattleEntity::hasCreature(const CreatureData* aRecord) const {
    if (!aRecord) return false;
    for (auto& c : _creatures)
        if (c && c->creatureData().get() == aRecord) return true;
    return false;
}

// If no own creature is out yet, _activeCreature is null and the null is stored as a placeholder,
// which onOwnNewCreature later fills. The search keeps a creature from being listed twice when the
// same opponent returns.
void BattleEntity::newOpponentCreature(int aOpponentParty, int aOpponentCreature) {
    auto& facers = _faced[aOpponentParty][aOpponentCreature];
    _latestOpponent[aOpponentParty] = aOpponentCreature;
    if (std::find(facers.begin(), facers.end(), _activeCreature) == facers.end()) facers.push_back(_activeCreature);
}

void BattleEntity::onOwnNewCreature(const eng::Event& aEvent) {
    auto c = aEvent.param("c").asObject<SideviewCreature>();
    _activeCreature = c;
    if (!c) return;
    // The newcomer now faces the latest creature of each opponent party. It takes the first null
    // placeholder if it meets one before finding itself, and is appended if the list has neither.
    // A list {null} becomes {c}, while {a} becomes {a, c}.
    for (auto& [party, creature] : _latestOpponent) {
        auto& facers = _faced[party][creature];
        bool placed = false;
        for (auto& f : facers) {
            if (f == c) {
                placed = true;
                break;
            }
            if (!f) {
                f = c;
                placed = true;
                break;
            }
        }
        if (!placed) facers.push_back(c);
    }
}

// The erase is permanent: a facer that is resting at the time of this call loses its entry for
// this opponent, and unfilled placeholders go too. Asking about an unknown opponent creates an
// empty list.
std::vector<BattleEntity::View> BattleEntity::getCreaturesActiveVs(int aOpponentParty, int aOpponentCreature) {
    auto& facers = _faced[aOpponentParty][aOpponentCreature];
    facers.erase(std::remove_if(facers.begin(), facers.end(),
                                [](const View& v) { return !v || !v->creatureData() || v->creatureData()->resting() != 0; }),
                 facers.end());
    return facers;
}

BattleEntity::View BattleEntity::nextAbleCreature() const {
    for (auto& c : _creatures)
        if (c && c->creatureData() && c->creatureData()->canMove()) return c;
    return nullptr;
}

void BattleEntity::doBattleStart() { eng::trace("Battle should be loaded in classes that inherit from here"); }

void BattleEntity::readyNextTurn() { eng::trace("Error - Base class should not be called"); }

// Once the listener is removed here, later send-outs no longer update _activeCreature or the faced
// record.
void BattleEntity::cleanUp() {
    _latestOpponent.clear();
    removeEventListener(BattleEvent::BATTLE_NEW_CREATURE, this, SELF_TAG);
    // The list is moved to a local first, so the party already looks empty to anything that asks
    // it while its creatures are being taken down.
    auto creatures = std::move(_creatures);
    _creatures.clear();
    for (auto& c : creatures) {
        if (!c) continue;
        // The record is reached through the view, so it is told before the view is cleaned up.
        if (auto record = c->creatureData()) record->battleComplete();
        c->cleanUp(true);
    }
    _activeCreature = nullptr;
    _faced.clear();
}
