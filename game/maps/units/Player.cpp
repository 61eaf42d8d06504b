/*
 * Adds an errand to the walk: a route to an NPC carries a callback, which followRoute fires on the
 * first call that makes no step, while each moving step refreshes the quest arrows.
 */
#include "maps/units/Player.h"

#include "maps/MapWithUnits.h"
#include "maps/npcs/NPC.h"
#include "player/PlayerData.h"

bool Player::FindRouteTo(int aColumn, int aRow) {
    _onArrival = nullptr;
    _npc = nullptr;
    return MapUnit::FindRouteTo(aColumn, aRow);
}

bool Player::FindRouteToNPC(const std::shared_ptr<NPC>& aNPC, Arrival aOnArrival) {
    if (!aNPC) return false;
    const TilePoint spot = aNPC->talkSpot();
    if (!FindRouteTo(spot.x, spot.y)) return false;
    // Stored only after planning, since FindRouteTo clears both fields.
    _onArrival = std::move(aOnArrival);
    _npc = aNPC;
    aNPC->findRouteToMe();
    return true;
}

bool Player::followRoute() {
    auto keep = weak_from_this().lock();
    const bool moved = MapUnit::followRoute();
    if (moved) {
        if (PlayerData::ref) PlayerData::ref->updateQuestArrows(this, MapWithUnits::REF);
        return moved;
    }
    if (_onArrival) {
        // Both fields are emptied before the call, so a callback that starts another NPC walk does
        // not have its new errand wiped.
        Arrival arrival = std::move(_onArrival);
        std::shared_ptr<NPC> npc = std::move(_npc);
        _onArrival = nullptr;
        _npc = nullptr;
        arrival(npc);
    }
    return moved;
}

void Player::cleanUp() {
    _onArrival = nullptr;
    _npc = nullptr;
    MapUnit::cleanUp();
}
