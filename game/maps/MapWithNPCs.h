#pragma once
// The NPC layer of the map chain: the map's people, what they see and what a tap on them does.
#include <functional>
#include <memory>
#include <vector>

#include "maps/MapWithDoorways.h"
#include "maps/npcs/NPC.h"

class MapWithNPCs : public MapWithDoorways {
public:
    MapWithNPCs() = default;

    // Reads the NPCs field (packed) of the map text.
    virtual void npcs(const std::string& aPacked) { (void)aPacked; }
    // The first NPC that sees the avatar standing on the tile, or none.
    virtual std::shared_ptr<NPC> getNPCInView(int aColumn, int aRow) { (void)aColumn; (void)aRow; return nullptr; }
    // The NPC of that id on this map, or none.
    virtual std::shared_ptr<NPC> npcById(std::int32_t aID) const { (void)aID; return nullptr; }
    // Refreshes the NPCs' quest data and markers.
    virtual void loadQuests() {}
    const std::vector<std::shared_ptr<NPC>>& npcList() const { return _npcs; }

    // Called with the NPC a tap landed on; the map loop sets it.
    std::function<void(const std::shared_ptr<NPC>&)> onNPCClicked;

protected:
    std::vector<std::shared_ptr<NPC>> _npcs;
};
