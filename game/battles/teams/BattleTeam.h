#pragma once
// One side of a battle: its parties (one in every battle the game builds), the setup's texts and
// rewards, the wild drop rolled when it is built, and the experience split when a creature of the
// other side is defeated. Relays its parties' send-outs and defeats.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"

class BattleCreationData;
class BattleEntity;
class CreatureData;
class Item;
class NPCBattleEntity;
class PlayerBattleEntity;
class PlayerData;
class SideviewCreature;

class BattleTeam : public eng::EventDispatcher {
public:
    // Element code -> the three items an element drop picks from.
    static const std::vector<std::vector<int>>& ELEMENT_DROPS();
    // The 26 entries of the rare drop.
    static const std::vector<int>& RARE_DROPS();

    explicit BattleTeam(std::shared_ptr<PlayerData> aPlayer = nullptr);
    ~BattleTeam() override;
    BattleTeam(const BattleTeam&) = delete;
    BattleTeam& operator=(const BattleTeam&) = delete;

    std::string preText, midText, winText, loseText;
    int honorPoints = 0;
    int dropsItem = 0;
    std::vector<std::shared_ptr<BattleEntity>> entities;

    // Without a setup: the player's party. With one: an NPC party from its first party (from the
    // second in the watched tutorial battle when aTutorial is set).
    void unpackFromObject(const std::shared_ptr<BattleCreationData>& aSetup, bool aTutorial = false);
    void doBattleStart();
    void readyNextTurn();
    void setNPCMoves();
    void newOpponentCreature(int aPartyID, int aCreatureID);
    bool isDefeated();
    bool isWild() const { return teamIsWild(); }
    bool teamIsWild() const;
    std::shared_ptr<PlayerBattleEntity> containsPlayer() const;
    std::shared_ptr<NPCBattleEntity> npcEntity() const;
    int players() const { return static_cast<int>(entities.size()); }
    std::vector<std::shared_ptr<BattleEntity>> aliveEntities() const;
    int playersAlive() const { return static_cast<int>(aliveEntities().size()); }
    std::string teamName() const;
    std::string teamNameFull() const;
    std::shared_ptr<BattleEntity> entityForCreature(const std::shared_ptr<SideviewCreature>& aCreature) const;
    int getEntityIDForCreature(const CreatureData* aRecord) const;
    // Every creature of every party, each party's in reverse order.
    std::vector<std::shared_ptr<SideviewCreature>> getCreatures() const;
    std::shared_ptr<Item> getDroppedItems() const;
    // Shares the experience of a defeated creature of the other side among the facers.
    void addXPForWinVs(const std::shared_ptr<CreatureData>& aDefeated, BattleTeam& aOther);

    bool addEventlistener(const std::string& aType, const void* aOwner, const std::string& aTag, Listener aFn) {
        return addEventListener(aType, aOwner, aTag, std::move(aFn));
    }
    void cleanUp();

private:
    void adopt(const std::shared_ptr<BattleEntity>& aParty);
    void rollWildDrop(const std::shared_ptr<BattleEntity>& aParty);

    std::shared_ptr<PlayerData> _playerData;
    int _npcCounter = 0;
};
