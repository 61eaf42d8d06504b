#pragma once
// One species: base values and growth of every statistic, elements, evolution, the moves it
// learns by level, catch rate, experience worth, texts and the pivots of its side-view picture.
// Records of the species library are made unread and read from their archive entry on first use.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"

namespace eng {
class Texture;
using TexturePtr = std::shared_ptr<Texture>;
}  // namespace eng

// A pivot of the side-view picture, in whole pixels.
struct SpeciesPoint {
    int x = 0;
    int y = 0;
};

// One learn-list entry: the move is learned at that level.
struct LearningMove {
    int moveID = 0;
    int level = 0;
};

class CreatureLibraryData : public eng::EventDispatcher {
public:
    using ReadCallback = std::function<void(CreatureLibraryData&)>;

    // With a text and no entry name the record is read at once and `init` is set; otherwise it
    // keeps the entry name and the id and stays unread.
    explicit CreatureLibraryData(const std::string& aText = "", ReadCallback aCallback = {},
                                 const std::string& aFastLoadName = "", int aId = 0);

    // ---- the record's 46 fields, in record order, with their values before reading ----
    int id = 0;                              // 1
    std::string name = "No Creature";        // 2
    std::string description;                 // 3 (packed)
    int displayID = 0;                       // 4
    int hp = 20;                             // 5
    int meleeAttack = 0;                     // 6
    int meleeDefense = 0;                    // 7
    int rangeAttack = 0;                     // 8
    int rangeDefense = 0;                    // 9
    int speed = 0;                           // 10
    int resistance = 0;                      // 11
    int spAttack = 0;                        // 12
    int accuracy = 0;                        // 13
    int agility = 0;                         // 14
    double hpPerLevel = 3;                   // 15
    double meleeAttackPerLevel = 0;          // 16
    double meleeDefensePerLevel = 0;         // 17
    double rangeAttackPerLevel = 0;          // 18
    double rangeDefensePerLevel = 0;         // 19
    double speedPerLevel = 0;                // 20
    double resistancePerLevel = 0;           // 21
    double spAttackPerLevel = 0;             // 22
    double accuracyPerLevel = 0;             // 23
    double agilityPerLevel = 0;              // 24
    int speciesXPMultiplier = 20;            // 25 (below 39 read as 60)
    int creatureType = 0;                    // 26 primary element code
    int creatureSecondaryType = -1;          // 27 secondary element code, -1 none
    int evolvesTo = 0;                       // 28 species id, 0 none
    int evolvesAtLevel = 0;                  // 29
    std::vector<LearningMove> learningMoves; // 30 sorted by ascending level, each move once
    int boneStructureSetup = 0;              // 31
    double developmentMultiplier = 0.001;    // 32
    int evolveZenthiPoints = 0;              // 33
    int xpSpeedModel = 1;                    // 34
    int mountStyle = 0;                      // 35
    std::string habitat;                     // 36 (packed)
    std::string favouriteFoods;              // 37 (packed)
    std::string height;                      // 38 (packed)
    std::string weight;                      // 39 (packed)
    int catchRate = 128;                     // 40 (below 1 read as 128)
    double energy = 0;                       // 41
    double energyPerLevel = 0;               // 42
    SpeciesPoint ranchTextureOffset;         // 43, 44
    SpeciesPoint battleTextureOffset;        // 45, 46

    // The archive entry to read from; "" for the library's built-in empty record and once read.
    std::string fastLoadName;
    // True only for a record built directly from record text.
    bool init = false;

    // ---- reading and writing ----
    // Reads the record from the record text of an archive entry, then calls the read callback.
    void loadXMLFile(const std::string& aText);
    // Reads a record text: "<Data>"-wrapped legacy packed text, or packed text.
    void loadDataFromString(const std::string& aText);
    // The record in the same form (packed text). No game operation calls it.
    std::string convertToString() const;

    // ---- statistics at a level ----
    int getStatForLevel(double aBase, double aPerLevel, int aLevel) const;
    int getHPForLevel(int aLevel) const;
    int getMeleeeAttackForLevel(int aLevel) const;
    int getMeleeeDefenseForLevel(int aLevel) const;
    int getRangeAttackForLevel(int aLevel) const;
    int getRangeDefenseForLevel(int aLevel) const;
    int getSpeedForLevel(int aLevel) const;
    int getResistanceForLevel(int aLevel) const;
    int getAccuracyForLevel(int aLevel) const;
    int getAgilityForLevel(int aLevel) const;
    int getSpecialForLevel(int aLevel) const;
    int getEnergyForLevel(int aLevel) const;
    int getSpecialDefenseForLevel(int aLevel) const;
    // resistance + level x resistancePerLevel, truncated; a resistance of 0 becomes 10 first.
    int resistanceForLevel(int aLevel);

    // ---- learn list ----
    std::vector<int> getMovesLearnedAtLevel(int aLevel, bool aIncludeEarlierForms = false) const;
    std::vector<int> getDefaultMovesForLevel(int aLevel) const;
    void addLearningMove(int aMoveID, int aLevel);
    void removeLearningMove(int aPosition);
    static void removeDuplicate(std::vector<int>& aList);

    // The species that evolves into this one (first of the library's list), or none.
    CreatureLibraryData* evolvesFrom() const;

    // ---- side-view picture ----
    // "creature_" + the name in lower case with its first blank removed.
    std::string sideViewName() const;
    static std::string pictureNameFor(const std::string& aSpeciesName);
    // The side-view picture as a texture, or none (see sideViewSource).
    eng::TexturePtr sideViewClass() const;
    // Finds or makes the texture of a picture name: the registered texture of that name, else a
    // new texture drawn from the packed picture of that name, else none. Filled by the texture
    // cache at start-up; until then every species has no picture.
    static std::function<eng::TexturePtr(const std::string& aPictureName)> sideViewSource;

private:
    std::vector<int> movesLearnedAtLevel(int aLevel, int aEarlierForms) const;
    std::string _text;
    ReadCallback _callback;
};
