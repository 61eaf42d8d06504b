#pragma once
// A person on the map, the last class of the NPC chain. The fields and calls below are what the
// map loop and the controller use; the record parsing, quests, markers and hiding fill in the rest.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "maps/TilePoint.h"

class BattleCreationData;

class NPC {
public:
    NPC() = default;
    virtual ~NPC() = default;

    std::int32_t npcID = 0;
    std::string myName;
    // The text shown when nothing else applies; "d" (either case) means the NPC never talks.
    std::string defaultText;

    // The tile the avatar walks to for a talk (the tile below the NPC).
    virtual TilePoint talkSpot() const { return {}; }
    // Where the avatar is walked after a dialog; both coordinates above 0 when set.
    virtual TilePoint dumpOut() const { return {}; }
    // The NPC's battle, or none.
    virtual std::shared_ptr<BattleCreationData> battleData() const { return nullptr; }
    // Gives the NPC a battle (the map's tutorial battle); battleData() answers it afterwards.
    virtual void setBattleData(std::shared_ptr<BattleCreationData> aSetup) { (void)aSetup; }
    // Shows the battle icon over the NPC for aSeconds, then calls aOnEnd.
    virtual void showNPCBattlePopup(double aSeconds, std::function<void()> aOnEnd) {
        (void)aSeconds;
        if (aOnEnd) aOnEnd();
    }
    virtual void cleanUp() {}
};
