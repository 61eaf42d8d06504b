#pragma once
// The root of the player record: the player's name, both currencies (Zenthi Coins `softCurrency`,
// Zenthi Dollars `hardCurrency`), the NPC defeat list and the bag. Every change is stored at once in
// the current save slot. The layers above extend cleanUp, saveAll and defeatNPC, each doing its own
// work and passing the call on.
//
// Only PlayerData (the top of the chain) is made; it is reached through PlayerData::ref. The record
// is what the save slots (GameStatePlayer) and the quest rules (IQuestPlayer) see of the player.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "quests/IQuestPlayer.h"
#include "utils/save/GameStatePlayer.h"

class PlayerInventory;

class PlayerDataBase : public eng::EventDispatcher,
                       public GameStatePlayer,
                       public IQuestPlayer,
                       public std::enable_shared_from_this<PlayerDataBase> {
public:
    // Declared, not enforced: spenders check balances, earners add.
    static constexpr std::int32_t MAX_CURRENCY_AMOUNT = 2000000000;

    struct NPCDefeat {
        std::int32_t id = 0;
        std::string map;
        std::string name;
        std::int32_t wasRepeatable = 0;
        bool operator==(const NPCDefeat&) const = default;
    };

    ~PlayerDataBase() override;
    PlayerDataBase(const PlayerDataBase&) = delete;
    PlayerDataBase& operator=(const PlayerDataBase&) = delete;

    // ---- name and owner id
    std::string name() const override { return _name; }
    // Stores the name in the slot unless it is empty.
    void setName(const std::string& aName) override;
    // The owner id of the player's creatures.
    std::int32_t id() const { return 1; }

    // ---- currencies: each assignment stores the money string and raises its event with `old`
    std::int32_t softCurrency() const override { return _softCurrency; }
    void setSoftCurrency(std::int32_t aValue) override;
    std::int32_t hardCurrency() const override { return _hardCurrency; }
    void setHardCurrency(std::int32_t aValue) override;

    // ---- the bag (null once the record is cleaned up)
    const std::shared_ptr<PlayerInventory>& myInventory() const { return _myInventory; }
    std::int32_t hasItem(std::int32_t aItemID) const override;
    bool consumeItem(std::int32_t aItemID, std::int32_t aAmount) override;
    bool addBulkItems(const std::vector<std::shared_ptr<Item>>& aItems) override;
    // Stores the bag save string now; failures are ignored.
    void saveInventory() override;
    void loadInventoryFromString(const std::string& aString) override;

    // ---- NPC defeats
    bool hasDefeated(std::int32_t aNPCID, const std::string& aMap) const override;
    virtual void defeatNPC(std::int32_t aNPCID, const std::string& aMap, const std::string& aNPCName,
                           std::int32_t aIsRepeatable, bool aDoSave = true);
    // Removes every entry of that NPC and map; with aDoSave stores the list, also when none matched.
    void removeDefeatNPC(std::int32_t aNPCID, const std::string& aMap, bool aDoSave = true);
    // Drops the repeatable entries; stores when one was dropped and one remains.
    void clearRepeatableNPCBattles();
    // Reads an NPC defeats string (only non-repeatable entries of exactly four fields), adding to
    // the list without storing.
    void loadNPCVictories(const std::string& aString) override;
    // Writes the NPC defeats string, stores it and answers it.
    std::string saveNPCDefeats();
    const std::vector<NPCDefeat>& npcDefeats() const { return _npcDefeats; }

    // ---- life cycle
    virtual void cleanUp();
    virtual void saveAll();

protected:
    PlayerDataBase();
    // Expires with the record: what the record hangs on the tickers and on other statics checks it,
    // so that no destructor of the record has to reach them.
    std::weak_ptr<const void> aliveToken() const { return _aliveToken; }
    // The bag store that the concrete record hangs on the bag's "inv_changed".
    void onInventoryChanged(const eng::Event& aEvent);
    // Raises a player event on the record.
    void raise(const std::string& aType, eng::ValueMap aParams = {});

private:
    std::string _name = "Local Player";
    std::int32_t _softCurrency = 0;
    std::int32_t _hardCurrency = 0;
    std::vector<NPCDefeat> _npcDefeats;
    std::shared_ptr<PlayerInventory> _myInventory;

private:
    std::shared_ptr<const int> _aliveToken = std::make_shared<const int>(0);
};
