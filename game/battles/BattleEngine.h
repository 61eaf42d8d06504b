#pragma once
// A battle as the world sees it: built with a setup and the player record, faded in, started, and
// over with one "bt_complete" — after the end-of-battle screen ({success}), after a catch
// ({success: true}) or when the player leaves ({escape}: 1 fled, 2 left a tutorial battle). A won
// NPC battle records the NPC's defeat; the end screen gets the quest drops and the side's drop.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battles/BattleEngineWithEntities.h"

class EndBattleScreen;
class Item;
class Quest;

class BattleEngine : public BattleEngineWithEntities {
public:
    // True from the construction of a battle until its clean-up.
    static bool INBATTLE;

    // The trainer the battle is against, as the world names it: the NPC's id (0: none, a wild or
    // story battle), its name and the map it stands on. A won battle records its defeat there.
    struct Opponent {
        std::int32_t npcID = 0;
        std::string name;
        std::string mapName;
    };

    BattleEngine(std::shared_ptr<BattleCreationData> aSetup, std::shared_ptr<PlayerData> aPlayer,
                 Opponent aOpponent);
    BattleEngine(std::shared_ptr<BattleCreationData> aSetup, std::shared_ptr<PlayerData> aPlayer)
        : BattleEngine(std::move(aSetup), std::move(aPlayer), Opponent{}) {}
    ~BattleEngine() override;

    void doBattleStart() override;
    // The quests' drops for the opponent's creatures (each quest's list last to first), then the
    // opponent side's own drop.
    std::vector<std::shared_ptr<Item>> droppedItems(const std::vector<std::shared_ptr<Quest>>& aQuests);
    void cleanUp() override;

    // The story battle against a level-100 "Ruvurori"; the world reads it after "bt_complete".
    bool wasEndOfDemo = false;

    bool battleWon() const { return _battleWon; }
    // The battle has ended (internal end or escape): no further turn, end screen or reward.
    bool ended() const { return _ended; }
    const std::shared_ptr<EndBattleScreen>& endScreen() const { return _endScreen; }

private:
    void onCompleteInternal(const eng::Event& aEvent);
    void onBattleEscape(const eng::Event& aEvent);
    void complete(eng::ValueMap aParams);

    bool _battleWon = false;
    int _repeatable = 0;
    Opponent _opponent;
    bool _ended = false;
    bool _completed = false;
    std::shared_ptr<EndBattleScreen> _endScreen;
    std::shared_ptr<BattleInterface> _escapeSource;
};
