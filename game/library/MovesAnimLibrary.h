#pragma once
// The move-animation library: animation scripts by name, each unpacked on its first request and
// then held as its animation string ("unc" followed by the unpacked text).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EventDispatcher.h"

class ZipArchiveReader;

class MovesAnimLibrary : public eng::EventDispatcher {
public:
    static constexpr int MOVETYPE_STANDARD = 0;
    static constexpr int MOVETYPE_FIRE = 1;
    static constexpr int MOVETYPE_WATER = 2;

    // The library built at start-up (cleared when it is destroyed).
    static MovesAnimLibrary* ref;

    // Builds the table from the packed move-animation archive; `aArchive` replaces it (tests, tools).
    explicit MovesAnimLibrary(std::shared_ptr<ZipArchiveReader> aArchive = nullptr);
    ~MovesAnimLibrary() override;
    MovesAnimLibrary(const MovesAnimLibrary&) = delete;
    MovesAnimLibrary& operator=(const MovesAnimLibrary&) = delete;

    int percentLoaded = 0;  // stays 0

    // The animation string of category + name (case does not matter), or "".
    std::string getMoveAnim(const std::string& aCategory, const std::string& aName);
    void deleteMoveAnim(const std::string& aKey);
    // (animation name, animation string) for every key that begins with the category.
    std::vector<std::pair<std::string, std::string>> getMoveAnimsForCategory(const std::string& aCategory);

    struct Slot {
        std::optional<std::string> entry;  // archive entry still to unpack
        std::string anim;                  // the animation string once unpacked
    };
    const std::map<std::string, Slot>& allAnims() const { return _anims; }
    const std::map<std::string, Slot>& moveAnims() const { return _anims; }

    // Key of an archive entry name: lower case, without its last three characters.
    static std::string keyForEntry(const std::string& aEntryName);

private:
    std::map<std::string, Slot> _anims;
    std::shared_ptr<ZipArchiveReader> _archive;
    bool _active = false;
    static bool _built;
};
