#pragma once
// What the quests use of the rest of the game beyond the player record: the item catalogue, the
// species library, the server link and the key-value stores. Each is one function, set to the
// game's own service by default, so that the content compiler and the tests can answer instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Value.h"

class Item;

struct QuestServices {
    using ResultFn = std::function<void(const eng::Value&)>;

    // The catalogue's item of that id, or null when the catalogue does not know it.
    static std::function<std::shared_ptr<Item>(std::int32_t)> getItem;
    // The name of the species of that id ("" when there is none).
    static std::function<std::string(std::int32_t)> speciesName;
    // One server call "service.method" with its arguments; the answer goes to onResult, a fault to
    // onFault (either may be empty). Both are called later, on the main thread.
    static std::function<void(const std::string& aService, const std::string& aMethod, ResultFn aOnResult,
                              ResultFn aOnFault, eng::ValueList aArgs)>
        doCall;
    // A key of a key-value store; null when the key is absent.
    static std::function<eng::Value(const std::string& aStore, const std::string& aKey)> readStore;
    // Writes a key of a key-value store and writes the store out.
    static std::function<void(const std::string& aStore, const std::string& aKey, const eng::Value& aValue)>
        writeStore;

    // Puts every function back to the game's own service.
    static void useGameServices();

    static std::shared_ptr<Item> item(std::int32_t aID) { return getItem ? getItem(aID) : nullptr; }
    static std::string species(std::int32_t aID) { return speciesName ? speciesName(aID) : std::string(); }
};
