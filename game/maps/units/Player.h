#pragma once
// The avatar: the walking figure with the walk to an NPC's talk spot added.
//
// FindRouteToNPC plans a route to the tile below the NPC and, when planning succeeds, keeps the
// NPC and an arrival callback; the first step that does not move (the route ended, was dropped by
// clearRoute or never existed) calls the callback with the NPC and forgets both. Every other route
// request forgets them first, so a touch or a forced walk cancels a pending NPC walk.
#include <functional>
#include <memory>

#include "maps/units/MapUnit.h"

class NPC;

class Player : public MapUnit {
public:
    using Arrival = std::function<void(const std::shared_ptr<NPC>&)>;

    Player() = default;

    bool FindRouteTo(int aColumn, int aRow) override;
    bool followRoute() override;
    // The walk to the NPC's talk spot; nothing is kept when no route is found.
    bool FindRouteToNPC(const std::shared_ptr<NPC>& aNPC, Arrival aOnArrival);

    bool hasPendingArrival() const { return static_cast<bool>(_onArrival); }
    std::shared_ptr<NPC> pendingNPC() const { return _npc; }
    void cleanUp() override;

private:
    Arrival _onArrival;
    std::shared_ptr<NPC> _npc;
};
