#pragma once
// The player record: the top of the chain PlayerDataBase > PlayerDataWithAppearance >
// PlayerDataWithCreatures > PlayerDataWithQuests > PlayerDataWithStats > PlayerDataWithAchievements
// > PlayerData, and the only one of them that is made. There is one at a time, `ref`, made by
// create(); it adds the current map, the gender and the story flag, and stores the bag on every
// change of the bag.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "player/PlayerDataWithAchievements.h"

class PlayerData : public PlayerDataWithAchievements {
public:
    static constexpr const char* ALREADY_CREATED = "PlayerData already created";

    // The current record, or none.
    static std::shared_ptr<PlayerData> ref;

    // Makes the record and makes it `ref`. While a record exists this throws std::logic_error
    // "PlayerData already created" and neither the current record nor `ref` is touched.
    static std::shared_ptr<PlayerData> create();

    // Fills what the save slots, the creature records, the bag and the species library ask of the
    // player record (GameStateHooks, CreatureServices, CreatureLibrary). Start-up calls it once.
    static void installHooks();

    ~PlayerData() override;

    // ---- the current map: storing it again also when unchanged; another name drops the
    // repeatable NPC defeats first
    std::string lastMap() const override { return _lastMap; }
    void setLastMap(const std::string& aMap) override;
    void updateMyLastMap(const std::string& aNewMap) { setLastMap(aNewMap); }

    // "m" or "f" once chosen; "" before. The gender screen stores it (GameStateUtility::saveGender).
    std::string gender() const override { return _gender; }
    void setGender(const std::string& aGender) override { _gender = aGender; }

    // The story flag, 0 or 1.
    std::int32_t ruvuroriDone = 0;
    void setRuvuroriDone(std::int32_t aDone) override { ruvuroriDone = aDone; }
    std::int32_t ruvuroriFlag() const override { return ruvuroriDone; }

    // Carried, not used.
    std::int32_t userXP = 0;
    std::int32_t guildID = 0;
    static const std::array<std::int32_t, 100>& XPFORLEVELS_PLAYER();

    // A quest reward of kind 5 calls it; there is no end sequence.
    void toggleEndSequence() override {}

    // Clears `ref`, then releases the layers; failures are swallowed and stop the clean-up there.
    void cleanUp() override;
    // Every layer stores its save string, then the map name is stored again.
    void saveAll() override;

private:
    PlayerData();
    std::string _lastMap;
    std::string _gender;
    bool _cleanedUp = false;
};
