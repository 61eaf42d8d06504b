#pragma once
// The player's party: the living team creatures, the send-out at the start, the swaps (fade out,
// fade in, the pass move a voluntary swap costs) and the pass an item used from the bag costs.
#include <memory>

#include "battles/teams/BattleEntity.h"

class PlayerData;
class PlayerInventory;

class PlayerBattleEntity : public BattleEntity {
public:
    ~PlayerBattleEntity() override;

    // Builds the party from the living team creatures and listens to the bag.
    void setPlayerData(const std::shared_ptr<PlayerData>& aPlayer);
    const std::shared_ptr<PlayerData>& playerData() const { return _playerData; }

    std::string name() const override;
    std::string fullName() const override { return ""; }

    bool movesInProgress() const { return _movesInProgress; }
    // Every write raises "bt_entity_moves_progress_change" {inProgress}.
    void setMovesInProgress(bool aOn);

    // The send-out at the start of the battle.
    void nextCreature();
    // A swap request; true when accepted.
    bool tryNewCreature(const View& aCreature);
    void fadeInNewCreature(bool aLastHadFainted = false);
    void fadeOutActiveCreature();

    std::vector<View> getCreaturesActiveVs(int aOpponentParty, int aOpponentCreature) override;
    void doBattleStart() override { nextCreature(); }
    void readyNextTurn() override;
    void cleanUp() override;

private:
    void onInventoryChanged();

    std::shared_ptr<PlayerData> _playerData;
    std::shared_ptr<PlayerInventory> _bag;  // the bag this party listens to
    View _nextCreature;
};
