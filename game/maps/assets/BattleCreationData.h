#pragma once
// A battle's setup: the opponent's parties, what the opponent says, the rewards of a won NPC
// battle, two quest gates, three flag bits and a tutorial number. Its text form is the battle
// setup string: eleven comma fields, packed (NPC records carry one).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maps/assets/BattleEntityCreation.h"

class BattleCreationData {
public:
    static constexpr int FLAG_REPEATABLE = 1;
    static constexpr int FLAG_FORCED = 2;
    static constexpr int FLAG_AUTOLEVEL = 4;

    // Unless debugging, starts with one party made by BattleEntityCreation(debug = true).
    explicit BattleCreationData(bool aDebugging = false);

    std::string preText;
    std::string midText;
    std::string postText;
    std::string loseText;
    int wild = 0;
    int honorPoints = 0;
    int itemDropped = 0;
    int questMustBeStarted = 0;
    int questMustBeFinished = 0;
    std::optional<std::vector<int>> itemsCanBeUsed;
    int tutorial = 0;
    int flags = 0;
    std::vector<std::shared_ptr<BattleEntityCreation>> entities;

    bool repeatable() const { return (flags & FLAG_REPEATABLE) != 0; }
    void setRepeatable(bool aOn) { setFlag(FLAG_REPEATABLE, aOn); }
    bool forced() const { return (flags & FLAG_FORCED) != 0; }
    void setForced(bool aOn) { setFlag(FLAG_FORCED, aOn); }
    bool autolevel() const { return (flags & FLAG_AUTOLEVEL) != 0; }
    void setAutolevel(bool aOn) { setFlag(FLAG_AUTOLEVEL, aOn); }

    // The battle setup string (only the first party is written).
    std::string toString() const;
    // Reads a battle setup string into this record. A string that does not unpack to more than
    // three fields changes nothing; read entries follow those the first party already holds.
    void fromString(const std::string& aText);

    // The packed form of an empty setup: an NPC holding it has no battle.
    static const std::string& EMPTY_SETUP();

private:
    void setFlag(int aBit, bool aOn) { flags = aOn ? (flags | aBit) : (flags & ~aBit); }
};
