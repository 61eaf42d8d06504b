#pragma once
// The four save slots and the game's settings, written through: every change of a saved value is
// stored at once in the slot's key-value store ("save0".."save3") and, for the values with a
// column, in the slot's row of the table `saves` of the saves database "zmdb5.db" (a mirror that
// lets a slot be rebuilt when its store holds no game). Also loads a slot into a new player record,
// gives the save-slot buttons their captions, deletes slots and keeps the last slot played.
//
// All of it is static and runs on the main thread. The database runs its statements on the storage
// thread, in the order issued; their answers arrive later through the main-thread queue. The player
// record, the exploring controller and the audio managers are reached through GameStateHooks.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/storage/SqlDatabase.h"

class GameStateUtility {
public:
    // An SQL read's answer: `rows`, each a record of the table's columns by name (a column never
    // written reads as null). Called only when the read worked.
    using SqlCallback = std::function<void(const eng::SqlResult& aResult)>;
    using Caption = std::array<std::string, 2>;  // [player name, map name]

    static constexpr const char* DB_NAME = "zmdb5.db";
    static constexpr int SLOT_COUNT = 4;

    // The current slot; every slot setter and getter acts on it.
    static std::int32_t GAME_STATE_INDEX;

    // ---- the saves database
    static void CreateDB();
    // Closes the connection after everything issued (quit, tests); the row flags go false.
    static void closeDB();
    // The SQL-row flag of a slot.
    static bool hasSQLRow(std::int32_t aSlot);
    // Writes the given columns of the current slot's row (insert when it has none, else update),
    // with lastSaveTime. Columns outside the table's are refused.
    static void saveSQL(const std::vector<std::string>& aParameters, const eng::ValueList& aValues);

    // ---- slot values
    // The saved fields of a slot. One table (GameStateUtility.cpp) gives each its store key, its
    // column of the saves table (none for the store-only ones), its kind, a new game's value and
    // whether writing it stamps the save time; the setters, the table's shape and both restores
    // read it.
    enum class Field {
        PlayerName, LastMap, Gender, Creatures, RuvuroriDone, PlayerStats, Inventory, Quests, NPCDefeats,
        Money, SeenRanch, CrystalAdviceHidden, LiveQuest
    };
    static const char* storeKey(Field aField);
    // The field's column of the saves table, or null when only the store keeps it.
    static const char* column(Field aField);
    // Writes a field of the current slot: its column (when it has one) and its store key.
    static void saveField(Field aField, const eng::Value& aValue);

    static void playerName(const std::string& aName);
    static std::string lastMap();
    static void lastMap(const std::string& aMap);
    static void saveGender();
    static void saveCreatures(const std::string& aCreatures);
    static void inventory(const std::string& aInventory);
    static void saveQuests(const std::string& aQuests);
    static void npcDefeats(const std::string& aDefeats);
    static void saveMoney();
    static std::string stats();
    static void stats(const std::string& aStats);
    static std::int32_t ruvuroriDone();
    static void ruvuroriDone(std::int32_t aDone);
    static std::int32_t seenRanch();
    static void seenRanch(std::int32_t aSeen);
    static bool crystalAdviceGiven();
    static void crystalAdviceGiven(bool aHidden);
    static std::int32_t liveQuest();
    static void liveQuest(std::int32_t aQuestID);

    // ---- settings and pointers
    static bool music();
    static void music(bool aOn);
    static bool sounds();
    static void sounds(bool aOn);
    static bool powerwheel();
    static void powerwheel(bool aOn);
    static std::int32_t lastGame();
    static void lastGame(std::int32_t aSlot);
    // Wall-clock milliseconds cut to a signed 32-bit integer (wraps).
    static std::int32_t timeNow();
    // The span between two stamps, in signed 32-bit arithmetic.
    static std::int32_t stampDifference(std::int32_t aLater, std::int32_t aEarlier);

    // ---- slots
    static void loadGameState(std::int32_t aIndex, SqlCallback aOnLoaded = nullptr);
    static std::optional<Caption> dataShort(std::int32_t aIndex, SqlCallback aOnResult);
    static void deleteGameState(std::int32_t aIndex);

    // The money string of two balances, "soft|hard", and its reader: exactly two parts, else
    // nothing; a part that is not a number reads 0.
    static std::string moneyString(std::int32_t aSoft, std::int32_t aHard);
    static std::optional<std::pair<std::int32_t, std::int32_t>> readMoneyString(const std::string& aText);

private:
    static void writeMoneyText(const std::string& aMoney);
};
