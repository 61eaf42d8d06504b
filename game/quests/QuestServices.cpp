/*
 * Connects the quest code to the game's item, species, remote call and storage systems through
 * replaceable function objects. Each one starts out bound to a small adapter below, and quest code
 * calls the function object, so a replacement takes effect without changes to its callers.
 */
#include "quests/QuestServices.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "inventory/Item.h"
#include "inventory/ItemsManager.h"
#include "library/CreatureLibrary.h"
#include "library/CreatureLibraryData.h"
#include "utils/services/Remoting.h"

namespace {

std::shared_ptr<Item> gameItem(std::int32_t aID) { return ItemsManager::ref ? ItemsManager::ref->getItem(aID) : nullptr; }

// A missing library and an unknown species both give an empty name.
std::string gameSpeciesName(std::int32_t aID) {
    if (!CreatureLibrary::ref) return std::string();
    auto record = CreatureLibrary::ref->getCreature(aID);
    return record ? record->name : std::string();
}

void gameDoCall(const std::string& aService, const std::string& aMethod, QuestServices::ResultFn aOnResult,
                QuestServices::ResultFn aOnFault, eng::ValueList aArgs) {
    Remoting::doCallWithArguments(aService, aMethod, std::move(aOnResult), std::move(aOnFault), std::move(aArgs));
}

eng::Value gameReadStore(const std::string& aStore, const std::string& aKey) {
    eng::KeyValueStore* store = eng::KeyValueStore::open(aStore);
    // A store that cannot be opened reads as null, which `QuestDB` takes as nothing stored.
    return store ? store->get(aKey) : eng::Value();
}

void gameWriteStore(const std::string& aStore, const std::string& aKey, const eng::Value& aValue) {
    eng::KeyValueStore* store = eng::KeyValueStore::open(aStore);
    // The value is dropped with a trace and the caller is not told, so a table that was not saved
    // still serves the current run.
    if (!store) {
        eng::trace("Store " + aStore + " key " + aKey + " not written: no such store");
        return;
    }
    store->set(aKey, aValue);
}

}  // namespace

std::function<std::shared_ptr<Item>(std::int32_t)> QuestServices::getItem = gameItem;
std::function<std::string(std::int32_t)> QuestServices::speciesName = gameSpeciesName;
std::function<void(const std::string&, const std::string&, QuestServices::ResultFn, QuestServices::ResultFn,
                   eng::ValueList)>
    QuestServices::doCall = gameDoCall;
std::function<eng::Value(const std::string&, const std::string&)> QuestServices::readStore = gameReadStore;
std::function<void(const std::string&, const std::string&, const eng::Value&)> QuestServices::writeStore =
    gameWriteStore;

// Rebinds all five functions together, undoing any replacement made earlier; a function added
// above needs its line here too.
void QuestServices::useGameServices() {
    getItem = gameItem;
    speciesName = gameSpeciesName;
    doCall = gameDoCall;
    readStore = gameReadStore;
    writeStore = gameWriteStore;
}
