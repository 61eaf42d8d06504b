#pragma once
// Small catalogues for the item and bag tests.
#include <memory>
#include <string>
#include <vector>

#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "utils/base/Compressor.h"

namespace itemtest {

inline std::shared_ptr<Item> makeItem(std::int32_t id, std::vector<ItemUse> uses, std::int32_t soft = 0,
                                      std::int32_t premium = 0, std::int32_t display = 0) {
    auto item = std::make_shared<Item>();
    item->setData(id, "Item " + std::to_string(id), "About " + std::to_string(id), display, eng::Value(),
                  eng::Value(), std::move(uses), soft, premium, 0, 0, 0, 0, 0);
    return item;
}

// An items file of the given items, each through the record writer.
inline std::string itemsFile(const std::vector<std::shared_ptr<Item>>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? "|" : "") + items[i]->toString();
    return Compressor::Compress(text);
}

// A catalogue of its own for one test: it becomes `ref` for its lifetime and restores the one
// there was before.
class ScopedCatalogue {
public:
    explicit ScopedCatalogue(const std::vector<std::shared_ptr<Item>>& items) : _previous(ItemsManager::ref) {
        ItemsManager::ref = nullptr;
        _catalogue = std::make_unique<ItemsManager>();
        _catalogue->itemsData(itemsFile(items));
    }
    ~ScopedCatalogue() {
        _catalogue.reset();
        ItemsManager::ref = _previous;
    }
    ItemsManager& operator*() { return *_catalogue; }
    ItemsManager* operator->() { return _catalogue.get(); }

private:
    ItemsManager* _previous;
    std::unique_ptr<ItemsManager> _catalogue;
};

// The bundles' contents, a few plain items, a monster item (species 7) and hold effects.
inline std::vector<std::shared_ptr<Item>> bagCatalogue() {
    std::vector<std::shared_ptr<Item>> v;
    for (std::int32_t id : {-1, -2, -3}) v.push_back(makeItem(id, {}, 0, 5));
    for (std::int32_t id : {5, 22, 40, 50, 60, 203, 205, 207, 209, 211, 213, 215, 300, 302, 303})
        v.push_back(makeItem(id, {{ItemsManager::USAGE_RESTOREHEALTH, 10, 0}}, 10));
    v.push_back(makeItem(1, {{ItemsManager::USAGE_RESTOREHEALTH, 30, 0}}, 50));
    v.push_back(makeItem(34, {{ItemsManager::USAGE_CRYSTAL, 0, -1}}, 100));
    v.push_back(makeItem(58, {{ItemsManager::USAGE_BAIT, 15, 3}, {ItemsManager::USAGE_FOOD, 3, 0}}, 30));
    v.push_back(makeItem(80, {}));
    v.push_back(makeItem(400, {{ItemsManager::USAGE_MONSTER, 7, 0}}, 500));
    v.push_back(makeItem(600, {{ItemsManager::USAGE_HOLDRAISESTAT, 2, 5}, {ItemsManager::USAGE_HOLDRAISESTAT, 10, 3}}));
    v.push_back(makeItem(601, {{ItemsManager::USAGE_HOLDRAISESTAT, 2, 4}, {ItemsManager::USAGE_HOLDRAISESTAT, 1, 0}}));
    return v;
}

}  // namespace itemtest
