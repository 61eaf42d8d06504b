/*
 * Holds a party as plain entries and turns them into text or into creatures for a battle. Entries
 * are packed singly, so the commas inside an entry do not mix with those between entries. Levels
 * are copied when myCreatures runs, so autoLevel has to come before it to have an effect.
 */
#include "maps/assets/BattleEntityCreation.h"

#include <algorithm>

#include "creatureinfo/CreatureData.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "engine/core/Num.h"
#include "player/PlayerData.h"
#include "utils/base/Compressor.h"
#include "utils/base/BattleState.h"

namespace {
int toInt(const std::string& aText) { return eng::num::toInt32(eng::num::numberFromText(aText)); }

// No player record counts as owning nothing.
bool playerOwnsACreature() { return PlayerData::ref && !PlayerData::ref->creatures().empty(); }
}  // namespace

BattleEntityCreation::BattleEntityCreation(bool aDebug, bool aMothball) {
    if (!aDebug) return;
    if (!playerOwnsACreature())
        addCreature(aMothball ? 156 : 162, 5);
    else if (aMothball)
        addCreature(27, 5);
}

std::shared_ptr<BattleCreatureInfo> BattleEntityCreation::addCreature(int aSpeciesID, int aLevel) {
    auto entry = std::make_shared<BattleCreatureInfo>(aSpeciesID, aLevel);
    battleCreatures.push_back(entry);
    return entry;
}

// The result is never empty, and empty pieces are kept: "a,,b" gives three pieces and "a," gives
// two.
std::vector<std::string> BattleEntityCreation::split(const std::string& aText) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        auto comma = aText.find(',', start);
        if (comma == std::string::npos) {
            out.push_back(aText.substr(start));
            return out;
        }
        out.push_back(aText.substr(start, comma - start));
        start = comma + 1;
    }
}

std::string BattleEntityCreation::toString() const {
    std::string out;
    for (auto& entry : battleCreatures) out += Compressor::Compress(entry->toString()) + ",";
    return out;
}

void BattleEntityCreation::fromString(const std::string& aText) {
    for (auto& piece : split(aText)) {
        auto fields = split(Compressor::UnCompress(piece));
        // The level is read from index 2, so shorter pieces must be passed over; the comma after
        // the last entry always leaves one empty piece at the end.
        if (fields.size() <= 2) continue;
        auto entry = addCreature(toInt(fields[0]), toInt(fields[2]));
        entry->setCreatureName(fields[1]);
    }
}

void BattleEntityCreation::autoLevel(int aPlayerLevel) {
    for (auto& entry : battleCreatures) {
        const double r = BattleState::getRandom("autolevel");
        // A draw of 0.75 gives an offset of 1: a player at level 20 meets level 21, and one at
        // level 100 still meets 100 because of the clamp.
        const int offset = eng::num::toInt32(r * 4 - 2);
        entry->level = std::clamp(aPlayerLevel + offset, 1, 100);
    }
}

std::vector<std::shared_ptr<SideviewCreature>> BattleEntityCreation::myCreatures() const {
    std::vector<std::shared_ptr<SideviewCreature>> out;
    for (auto& entry : battleCreatures) {
        auto view = std::make_shared<SideviewCreature>();
        auto record = std::make_shared<CreatureData>();
        // Species and level go in before the record is attached and prepared for battle. Each call
        // builds new objects, so the entries can be used again.
        record->setCreatureDebugData(2, entry->creatureID, entry->level);
        view->setCreatureData(record);
        record->initOpponentCreatureForBattle();
        out.push_back(view);
    }
    return out;
}
