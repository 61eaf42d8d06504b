#pragma once
// The move library: one move record per entry of the move archive, indexed at start-up through
// the fixed entry table and read lazily, each on its first look-up.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "library/MoveLibraryData.h"

class ZipArchiveReader;

class MovesLibrary : public eng::EventDispatcher {
public:
    static constexpr int MOVETYPE_STANDARD = 0;
    static constexpr int MOVETYPE_FIRE = 1;
    static constexpr int MOVETYPE_WATER = 2;

    using Record = std::shared_ptr<MoveLibraryData>;

    // The library built at start-up (cleared when it is destroyed).
    static MovesLibrary* ref;
    // Archive entry name -> move id: 330 keys (each name with and without "../../moves/").
    static const std::map<std::string, int>& LOOKUP();
    // The 165 move names with their ids, in table order.
    static const std::vector<std::pair<int, std::string>>& NAMES();

    // Builds the index from the packed move archive; `aArchive` replaces it (tests, tools).
    explicit MovesLibrary(bool aUseCache = true, std::shared_ptr<ZipArchiveReader> aArchive = nullptr);
    ~MovesLibrary() override;
    MovesLibrary(const MovesLibrary&) = delete;
    MovesLibrary& operator=(const MovesLibrary&) = delete;

    int percentLoaded = 0;

    // The record of a move id, read on its first request; for an id no record has, the record with
    // the lowest id, in whatever state it is.
    Record getMove(int aId);
    const std::vector<Record>& moves() const { return _moves; }
    Record getMoveByName(const std::string& aName) const;

private:
    std::vector<Record> _moves;
    std::shared_ptr<ZipArchiveReader> _archive;
    bool _active = false;
    static bool _built;
};
