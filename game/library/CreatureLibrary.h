#pragma once
// The species library: one species record per entry of the species archive, indexed at start-up
// through the fixed entry table and read lazily, each on its first look-up.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "library/CreatureLibraryData.h"

class ZipArchiveReader;

class CreatureLibrary : public eng::EventDispatcher {
public:
    static constexpr int CREATURETYPE_EARTH = 0;
    static constexpr int CREATURETYPE_WATER = 1;
    static constexpr int CREATURETYPE_ICE = 2;
    static constexpr int CREATURETYPE_AIR = 3;
    static constexpr int CREATURETYPE_FIRE = 4;
    static constexpr int CREATURETYPE_ARCANE = 5;
    static constexpr int CREATURETYPE_ELECTRIC = 6;
    static constexpr int CREATURESTAT_ATTACK = 1;
    static constexpr int CREATURESTAT_DEFENSE = 2;
    static constexpr int CREATURESTAT_SPATTACK = 3;
    static constexpr int CREATURESTAT_SPDEFENSE = 4;
    static constexpr int CREATURESTAT_SPEED = 5;
    static constexpr int STATUSEFFECT_BURNED = 1;
    static constexpr int STATUSEFFECT_FROZEN = 2;
    static constexpr int STATUSEFFECT_POISONED = 4;
    static constexpr int STATUSEFFECT_ASLEEP = 8;
    static constexpr int STATUSEFFECT_PARALYZED = 16;

    using Record = std::shared_ptr<CreatureLibraryData>;

    // The library built at start-up (cleared when it is destroyed).
    static CreatureLibrary* ref;
    // Archive entry name -> species id: 181 keys for 179 ids.
    static const std::map<std::string, int>& LOOKUP();
    // The species names in id order, 0 "No Creature" to 178 (one name per id; the first of two).
    static const std::vector<std::string>& NAMES();

    // Builds the index from the packed species archive; `aArchive` replaces it (tests, tools).
    explicit CreatureLibrary(bool aUseCache = true, bool aDoFast = true, std::shared_ptr<ZipArchiveReader> aArchive = nullptr);
    ~CreatureLibrary() override;
    CreatureLibrary(const CreatureLibrary&) = delete;
    CreatureLibrary& operator=(const CreatureLibrary&) = delete;

    int percentLoaded = 0;

    // The record of a species id, read on its first request; the id-0 "No Creature" record for an
    // id no record has (or one not above 0).
    Record getCreature(int aId);
    // The list at this moment, read and unread records alike, in id order.
    const std::vector<Record>& creatures() const { return _creatures; }
    std::vector<Record> allCreatures() const { return _creatures; }
    // Records whose id the player record reports as owned / seen; they read nothing.
    std::vector<Record> caughtCreatures() const;
    std::vector<Record> seenCreatures() const;
    // Every species of that element (primary or secondary); reads all unread records first.
    std::vector<Record> getCreaturesByType(int aType);

    // Queries no game operation calls.
    std::vector<Record> getCreatureByPartname(const std::string& aPattern);
    std::vector<Record> firstStageCreatures() const;
    void updateCreature(int aId, const Record& aRecord);
    double getPercentageForCreatureHP(const CreatureLibraryData& aCreature);
    double getPercentageForCreatureAttack(const CreatureLibraryData& aCreature);
    double getPercentageForCreatureRangeAttack(const CreatureLibraryData& aCreature);
    double getPercentageForCreatureDefence(const CreatureLibraryData& aCreature);
    double getPercentageForCreatureSpeed(const CreatureLibraryData& aCreature);
    double getPercentageForCreatureAgility(const CreatureLibraryData& aCreature);
    static bool creatureEligibleForStats(const CreatureLibraryData& aCreature);

    // How many records are still unread.
    int unreadCount() const { return _unread; }

    // Whether the player owns / has seen a species; filled by the player record (its roster),
    // until then nothing is owned or seen.
    static std::function<bool(int)> hasOwnedCreature;
    static std::function<bool(int)> hasSeenCreature;

private:
    void readRecord(CreatureLibraryData& aRecord);
    void onRecordRead();
    void sortById();
    double ranking(const CreatureLibraryData& aCreature, int aStat);

    std::vector<Record> _creatures;
    std::shared_ptr<ZipArchiveReader> _archive;
    int _unread = 0;
    bool _active = false;
    struct Range {
        std::optional<int> high, low;
    };
    std::map<int, Range> _ranges;
    static bool _built;
};
