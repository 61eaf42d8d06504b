#pragma once
// One move: element, kind, power, accuracy, uses, status chances, battle-factor changes, hits per
// turn and the name of its animation. Records of the move library are made unread and read from
// their archive entry on first use.
#include <optional>
#include <string>

class MoveLibraryData {
public:
    static constexpr int TYPE_MELEE = 0;
    static constexpr int TYPE_RANGE = 1;
    static constexpr int TYPE_SPECIAL = 2;
    static constexpr int MOVETYPE_STANDARD = 0;
    static constexpr int MOVETYPE_FIRE = 1;
    static constexpr int MOVETYPE_WATER = 2;

    // With an entry's XML text the record is read at once and `init` is set; without one it keeps
    // the entry name and the id and stays unread.
    explicit MoveLibraryData(const std::optional<std::string>& aXML = std::nullopt, const std::string& aEntryName = "",
                             int aId = 0);

    // ---- the record's 32 fields, in record order, with their values before reading ----
    int id = 0;                           // 1
    std::string name;                     // 2 (packed); empty until read
    std::string description;              // 3 (packed)
    int type = 0;                         // 4 element code
    int pp = 0;                           // 5 uses; energy cost (30 - pp) x 3.2
    int power = 0;                        // 6
    double accuracy = 1;                  // 7 (0 read as 1)
    int attackType = 0;                   // 8 0 melee, 1 range, 2 special
    std::string animationType;            // 9 animation name
    int leechTurns = 0;                   // 10
    int leechValue = 0;                   // 11
    int moveTurns = 0;                    // 12
    int damageDistribution = 0;           // 13
    double paralyzePercent = 0;           // 14
    double sleepPercent = 0;              // 15
    double poisonPercent = 0;             // 16
    double freezePercent = 0;             // 17
    double flinchPercent = 0;             // 18
    double speedMultiplier = 1;           // 19
    double rangeAttackMultiplier = 1;     // 20
    double meleeAttackMultiplier = 1;     // 21
    double rangeDefenseMultiplier = 1;    // 22
    double meleeDefenseMultiplier = 1;    // 23
    double specialAttackMultiplier = 1;   // 24
    double accuracyMultiplier = 1;        // 25
    double criticalHitChance = 0;         // 26
    int minHitsPerTurn = 1;               // 27 (0 read as 1)
    int maxHitsPerTurn = 1;               // 28 (0 read as 1)
    double speedChangeMultiplier = 1;     // 29
    double confusionPercent = 0;          // 30
    double specialDefenseMultiplier = 1;  // 31
    double burnPercent = 0;               // 32

    std::string entryName;
    bool init = false;

    // Reads the record from an archive entry's XML text (plain text or one element).
    void loadMove(const std::string& aXML);
    // Reads a record text: packed text, else legacy packed text.
    void loadFromString(const std::string& aText);
    // The record in the same form (packed text). No game operation calls it.
    std::string saveToString() const;
    // The description, two line breaks and the kind line.
    std::string descriptionLong() const;
};
