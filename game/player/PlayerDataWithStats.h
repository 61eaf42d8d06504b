#pragma once
// The battle-counter layer of the player record: battles entered and won against NPCs, wild
// creatures and other players, win streaks and their best values, maps entered, potions used and
// the award markers of the achievements. Every change is written through as the stats save string
// (24 base-36 counters, each followed by ","; plain text). Changes that may earn an achievement
// are announced as player events on the record. Also names the 56 PvP ranks.
#include <array>
#include <cstdint>
#include <string>

#include "player/PlayerDataWithQuests.h"

class PlayerDataWithStats : public PlayerDataWithQuests {
public:
    static constexpr std::int32_t STAT_COUNT = 24;
    // The base-36 value of the text "null".
    static constexpr std::int64_t NULL_GUARD = 1112745;
    static const std::array<std::string, 56>& RANK_NAMES();
    // The PvP win count at which each rank begins.
    static const std::array<std::int32_t, 56>& XPFORLEVELS_PLAYER();

    // ---- counting (each writes the stats save string)
    void addToNPCBattlesEntered();
    void addToNPCBattlesWon();
    void addToNPCBattlesWonInARow();
    void addToWildBattlesEntered();
    void addToWildBattlesWon();
    void addToWildBattlesWonInARow();
    void addToPVPBattlesEntered();
    void addToPVPBattlesWon();
    void addToPVPBattlesWonInARow();
    void clearNPCBattlesWonInARow();
    void clearWildBattlesWonInARow();
    void clearPVPBattlesWonInARow();
    void addToMapsEntered();
    void addToPotionsUsed();
    // Raises the best streak of any kind to the current one when greater (hook and event then).
    void testBattlesWonInARow();

    // ---- the stats save string
    void statsChanged();
    std::string statsToString();
    void unpackStatsFromString(const std::string& aString) override;
    // The 24 counters in the order of the stats save string.
    std::array<std::int32_t, STAT_COUNT> statValues() const;

    // ---- queries
    std::int32_t totalBattlesWonInARow() const { return _totalBattlesWonInARow; }
    std::int32_t pvpBattlesEntered() const { return _pvpBattlesEntered; }
    std::int32_t pvpBattlesWon() const { return _pvpBattlesWon; }
    std::int32_t pvpBattlesWonInARow() const { return _pvpBattlesWonInARow; }
    std::int32_t npcBattlesEntered() const { return _npcBattlesEntered; }
    std::int32_t npcBattlesWon() const { return _npcBattlesWon; }
    std::int32_t wildBattlesEntered() const { return _wildBattlesEntered; }
    std::int32_t wildBattlesWon() const { return _wildBattlesWon; }
    std::int32_t totalWins() const;
    std::int32_t rankid() const;
    std::string rankname() const;
    std::string nextrank() const;
    static std::string getRankText(std::int32_t aRank);
    // Ranks have no pictures.
    static std::string getRankImage(std::int32_t) { return ""; }

    void rationalizeStats();

protected:
    PlayerDataWithStats() = default;
    // The stat hook: above 1,000,000 it clears runaway counters.
    void submitStat(const std::string& aLabel, std::int64_t aValue);
    std::int32_t _battlesWon() const { return totalWins(); }

    std::int32_t _npcBattlesEntered = 0;
    std::int32_t _npcBattlesWon = 0;
    std::int32_t _wildBattlesEntered = 0;
    std::int32_t _wildBattlesWon = 0;
    std::int32_t _pvpBattlesEntered = 0;
    std::int32_t _pvpBattlesWon = 0;
    std::int32_t _pvpBattlesWonInARow = 0;
    std::int32_t _npcBattlesWonInARow = 0;
    std::int32_t _wildBattlesWonInARow = 0;
    std::int32_t _totalBattlesWonInARow = 0;
    std::int32_t _mapsEntered = 0;
    std::int32_t _potionsUsed = 0;
    std::int32_t _completed_creatures = 0;
    std::int32_t _completed_creatures_water = 0;
    std::int32_t _completed_creatures_fire = 0;
    std::int32_t _completed_creatures_air = 0;
    std::int32_t _completed_creatures_ice = 0;
    std::int32_t _completed_creatures_earth = 0;
    std::int32_t _completed_creatures_arcane = 0;
    std::int32_t _completed_creatures_electric = 0;
    std::int32_t _totalBattlesWonInARowMax = 0;
    std::int32_t _wildBattlesWonInARowMax = 0;
    std::int32_t _npcBattlesWonInARowMax = 0;
    std::int32_t _pvpBattlesWonInARowMax = 0;

private:
    std::array<std::int32_t*, STAT_COUNT> fields();
};
