#pragma once
// A person on the map, the last class of the NPC chain NPCBase > NPCWithQuests > NPC: the record
// and sight (NPCBase), quests and markers (NPCWithQuests), and hiding by the current text here.
#include "maps/npcs/NPCWithQuests.h"

class NPC : public NPCWithQuests {
public:
    NPC() = default;
    ~NPC() override = default;

    // Whether a current text hides the NPC ("d" in either case).
    static bool hidesByText(const std::string& aText);
    // Hides the NPC when its current text is "d" (it is cleaned up but stays on its map's list);
    // otherwise makes its look node again when it has none. True when the NPC is shown.
    bool showNPCByPlayerData();
    bool hidden() const { return _hidden; }

private:
    bool _hidden = false;
};
