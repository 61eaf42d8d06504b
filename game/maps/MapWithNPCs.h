#pragma once
// The NPC layer of the map chain: reads the NPCs field (the second of the map text), keeps the
// map's NPCs in record order (hidden ones included) until the map's clean-up, answers which NPC
// sees the avatar and which has an id, files the map's quests with its NPCs and reports taps on
// an NPC (its look or its quest marker) to `onNPCClicked`.
//
// Taps: the click of a look node is reported from the reading of the field, its press and its
// release once quests have been assigned, so one tap then reports the same NPC three times.
#include <functional>
#include <memory>
#include <vector>

#include "maps/MapWithDoorways.h"
#include "maps/npcs/NPC.h"

class MapWithNPCs : public MapWithDoorways {
public:
    // While true, NPC looks report taps.
    static bool LISTEN_TO_CLICKS;

    MapWithNPCs() = default;
    ~MapWithNPCs() override;

    // Reads the NPCs field (packed) of the map text.
    virtual void npcs(const std::string& aPacked);
    // The first shown NPC that sees the avatar standing on the tile, or none.
    virtual std::shared_ptr<NPC> getNPCInView(int aColumn, int aRow);
    // The NPC of that id on this map, or none.
    virtual std::shared_ptr<NPC> npcById(std::int32_t aID) const;
    std::shared_ptr<NPC> getNPCByID(std::int32_t aID) const { return npcById(aID); }
    // Files the quests of this map with its NPCs, then refreshes hiding and markers.
    virtual void loadQuests();
    // Hides NPCs whose current text is "d" and makes the others tappable.
    void hideNPCsByDefaultText();
    // The shown NPC standing on that tile, or none.
    std::shared_ptr<NPC> npcOnTile(int aColumn, int aRow) const;
    const std::vector<std::shared_ptr<NPC>>& npcList() const { return _npcs; }

    // Called with the NPC a tap landed on; the map loop sets it.
    std::function<void(const std::shared_ptr<NPC>&)> onNPCClicked;

    void cleanUp() override;

protected:
    // The tap handler of every look node.
    void onNPCTouched(const eng::TouchEvent& aEvent);

    std::vector<std::shared_ptr<NPC>> _npcs;
};
