#pragma once
// The achievement layer of the player record: a fixed table of 46 achievements, one for the whole
// class, awarded from the record's own "pe_stat_" events and reported to the phone's game service
// (Google Play Games by the row's identifier, else Game Center by the row's name). Every catch
// also reports the creatures-caught score.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/PlayerDataWithStats.h"

class AchievementItem;

class PlayerDataWithAchievements : public PlayerDataWithStats {
public:
    static constexpr std::int32_t ACHIEVEMENT_TYPE_BATTLE_WINS = 1;
    static constexpr std::int32_t ACHIEVEMENT_TYPE_BATTLE_NPCWINS = 2;
    static constexpr std::int32_t ACHIEVEMENT_TYPE_BATTLE_WILDWINS = 3;
    static constexpr std::int32_t ACHIEVEMENT_TYPE_BATTLE_PVPWINS = 4;
    static constexpr std::int32_t ACHIEVEMENT_TYPE_BATTLE_CONSECWINS = 5;
    static constexpr std::int32_t ACHIEVEMENT_TYPE_BATTLE_CONSECNPCWINS = 6;
    static constexpr std::int32_t ACHIEVEMENT_TYPE_BATTLE_CONSECWILDWINS = 7;
    static constexpr std::int32_t ACHIEVEMENT_TYPE_BATTLE_CONSECPVPWINS = 8;
    static constexpr std::int32_t ACHIEVEMENT_TYPE_CATCH_CREATURES = 10;
    static constexpr std::int32_t ACHIEVEMENT_TYPE_CATCH_CREATURES_WATER = 11;
    static constexpr std::int32_t ACHIEVEMENT_TYPE_CATCH_CREATURES_FIRE = 12;
    static constexpr std::int32_t ACHIEVEMENT_TYPE_CATCH_CREATURES_AIR = 13;
    static constexpr std::int32_t ACHIEVEMENT_TYPE_CATCH_CREATURES_ICE = 14;
    static constexpr std::int32_t ACHIEVEMENT_TYPE_CATCH_CREATURES_EARTH = 15;
    static constexpr std::int32_t ACHIEVEMENT_TYPE_CATCH_CREATURES_ARCANE = 16;
    static constexpr std::int32_t ACHIEVEMENT_TYPE_CATCH_CREATURES_ELECTRIC = 17;

    // Deployment settings: the Google Play Games identifier of each row (46, in table order) and
    // the picture addresses of the row groups (wins and streaks, wild wins, NPC wins, then one per
    // element code 0 to 6). Read when the table is filled.
    static std::array<std::string, 46> GOOGLE_IDS;
    static std::string IMG_WINS, IMG_WILD_WINS, IMG_NPC_WINS;
    static std::array<std::string, 7> IMG_CATCH;

    // The table (empty until the first record is made, emptied by its clean-up).
    static const std::vector<std::shared_ptr<AchievementItem>>& achievementsList() { return _achievementsList; }

    ~PlayerDataWithAchievements() override;

    // Whether the record meets the row now.
    bool hasAchieved(const AchievementItem& aRow) const;
    // Every row whose type equals an entry of the list, or any row for an entry 0; rows in table
    // order, each once per entry that matches it.
    std::vector<std::shared_ptr<AchievementItem>> getAchievementsOfType(const std::vector<std::int32_t>& aTypes) const;
    // Distinct species owned, of one element or of any (-1).
    std::int32_t distinctSpeciesOwned(std::int32_t aElement) const;

    void cleanUp() override;

protected:
    PlayerDataWithAchievements();

private:
    static void initPlayerDataAchievements();
    static void report(const AchievementItem& aRow);
    // The first row of a type meeting a test; reported. Answers it, or null.
    std::shared_ptr<AchievementItem> awardFirst(std::int32_t aType, std::int32_t aCount, bool aPositiveOnly);

    void onWinStatsChange(const eng::Event&);
    void onPvPWinStatsChange(const eng::Event&);
    void onConsecWinsChange(const eng::Event&);
    void onConsecWinsPVPChange(const eng::Event&);
    void onConsecWinsNPCChange(const eng::Event&);
    void onConsecWinsWildChange(const eng::Event&);
    void onCreaturesChanged(const eng::Event&);
    void checkCreatureCaughtAchievement(std::int32_t aElement);
    std::int32_t& awardMask(std::int32_t aElement);

    static std::vector<std::shared_ptr<AchievementItem>> _achievementsList;
    // The record that filled the table: one dropped without its clean-up leaves a table that the
    // next record fills again.
    static std::weak_ptr<const void> _tableFiller;
    bool _filledTable = false;
};
