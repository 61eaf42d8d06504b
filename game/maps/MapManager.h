#pragma once
// Finds a map text by map name. A packed map answers at once with the pair [name, text]. A name
// with no packed map answers at once with [name, the text of "Dittisham"], so that a map is shown
// under the requested name, and then asks the server ("loadMap" of "maps", with the player's last
// map); the server's row (element 1 the name, element 7 the map text) goes to the same callback.
//
// Map texts are checked before use: a packed text that does not parse or is out of bounds is
// traced and treated as missing; a server answer that is not a row of at least eight elements, or
// whose map text does not parse or is out of bounds, or whose packed texts (nested ones included)
// unpack past their bounds, is refused with a trace, and the fallback map already shown stays.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/Value.h"

class MapManager {
public:
    static constexpr const char* FALLBACK_MAP = "Dittisham";
    // The most one packed text of a server map may unpack to (a base field of 256 x 256 tiles is
    // about 330 KiB), and all its packed texts together, nested ones included.
    static constexpr std::size_t MAX_TEXT_BYTES = 1u << 20;
    static constexpr std::size_t MAX_TOTAL_BYTES = 4u << 20;

    using Callback = std::function<void(const eng::Value& aAnswer)>;
    static void getMapStringByName(const std::string& aName, Callback aOnComplete);

    // The checked packed map text of a name, or "" (traced when a packed text is refused).
    static std::string packedMapText(const std::string& aName);
    // Whether a server answer can be used: a row of at least eight elements whose element 7 is a
    // map text that passes MapBase::checkMapText. Traces the reason when not.
    static bool acceptServerRow(const eng::Value& aRow);
    // Whether every packed text of a map text, and every packed text inside those, unpacks within
    // the bounds above. aWhy, when given, receives the fault.
    static bool unpacksWithinBounds(const std::string& aMapText, std::string* aWhy = nullptr);

private:
    static constexpr int kNestedDepth = 6;
};
