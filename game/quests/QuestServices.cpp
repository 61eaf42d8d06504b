#include "quests/QuestServices.h"

#include "engine/core/Log.h"
#include "inventory/Item.h"

namespace {
// The game's services. The item catalogue, the species library, the key-value stores and the
// server link are hooked in here as they are built into the game.
std::shared_ptr<Item> gameItem(std::int32_t) { return nullptr; }
std::string gameSpeciesName(std::int32_t) { return std::string(); }
void gameDoCall(const std::string& aService, const std::string& aMethod, QuestServices::ResultFn,
                QuestServices::ResultFn aOnFault, eng::ValueList) {
    eng::trace("Server call " + aService + "." + aMethod + " not sent: no server link");
    if (aOnFault) aOnFault(eng::Value("no server link"));
}
eng::Value gameReadStore(const std::string&, const std::string&) { return eng::Value(); }
void gameWriteStore(const std::string& aStore, const std::string& aKey, const eng::Value&) {
    eng::trace("Store " + aStore + " key " + aKey + " not written: no store");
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

void QuestServices::useGameServices() {
    getItem = gameItem;
    speciesName = gameSpeciesName;
    doCall = gameDoCall;
    readStore = gameReadStore;
    writeStore = gameWriteStore;
}
