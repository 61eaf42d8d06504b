// Fuzzes the readers of the save strings (creature, roster, quests, bag, the player record's
// statistics, NPC defeats and money) on the real species, moves, items and quests: any text
// must load or be refused, never crash, and what loaded must save again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>

#include "creatureinfo/CreatureData.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/KeyValueStore.h"
#include "inventory/ItemsManager.h"
#include "inventory/PlayerInventory.h"
#include "library/CreatureLibrary.h"
#include "library/MovesLibrary.h"
#include "player/PlayerData.h"
#include "quests/QuestDB.h"
#include "quests/QuestServices.h"
#include "utils/base/Compressor.h"
#include "utils/save/GameStateUtility.h"

namespace {
void setUp() {
    eng::setTraceSink([](const std::string&) {});
    // The stores stay in memory (nothing is flushed); the folder only keeps them off the
    // player's own.
    static char dir[] = "/tmp/zvfuzz-XXXXXX";
    if (mkdtemp(dir)) {
        eng::DataDir::set(dir);
        std::atexit([] { std::filesystem::remove_all(dir); });
    }
    new CreatureLibrary(true, false, nullptr);
    new MovesLibrary(true, nullptr);
    new ItemsManager();
    QuestServices::doCall = nullptr;
    QuestServices::readStore = nullptr;
    QuestServices::writeStore = nullptr;
    new QuestDB();
    PlayerData::installHooks();
}
// Seeds made by the game's own writers (a creature, a roster of three, a bag), written into an
// empty corpus folder so the fuzzer starts from real save strings.
void writeSeeds(const std::string& corpus) {
    std::error_code ec;
    if (!std::filesystem::is_directory(corpus, ec) || !std::filesystem::is_empty(corpus, ec)) return;
    auto put = [&](const std::string& name, char which, const std::string& text) {
        std::ofstream(corpus + "/" + name, std::ios::binary) << which << text;
    };
    auto record = PlayerData::create();
    for (int i = 0; i < 3; ++i) {
        auto creature = std::make_shared<CreatureData>();
        creature->setCreatureDebugData(1, 1 + i, 5 + 10 * i);
        if (i == 0) put("creature", 0, Compressor::UnCompress(creature->toString()));
        record->addCreature(creature);
    }
    record->saveCreatures();
    if (auto* store = eng::KeyValueStore::open("save0"))
        put("roster", 1, Compressor::UnCompress(store->getString("creatures")));
    PlayerInventory bag;
    bag.addItem(1, 3, true);
    bag.addItem(34, 1, true);
    put("bag", 3, Compressor::UnCompress(bag.compressToString()));
    put("money", 5, "250|10");
    record->cleanUp();
    PlayerData::ref.reset();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setUp();
    if (*argc > 1) writeSeeds((*argv)[*argc - 1]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int which = data[0] % 7;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string packed = Compressor::Compress(text);
    switch (which) {
        case 0: {
            auto creature = std::make_shared<CreatureData>();
            creature->fromString(text);
            Compressor::UnCompress(creature->toString());
            break;
        }
        case 1: {
            auto record = PlayerData::create();
            record->loadCreaturesFromString(packed, false, false, 0);
            record->loadCreaturesFromString(text, false, true, 1000);
            record->saveCreatures();
            record->cleanUp();
            PlayerData::ref.reset();
            break;
        }
        case 2: {
            auto record = PlayerData::create();
            record->loadQuestsFromString(packed);
            record->loadQuestsFromString(text);
            record->cleanUp();
            PlayerData::ref.reset();
            break;
        }
        case 3: {
            PlayerInventory bag;
            bag.loadFromString(packed);
            bag.loadFromString(text);
            Compressor::UnCompress(bag.compressToString());
            break;
        }
        case 4: {
            auto record = PlayerData::create();
            record->unpackStatsFromString(text);
            record->loadNPCVictories(packed);
            record->loadNPCVictories(text);
            record->cleanUp();
            PlayerData::ref.reset();
            break;
        }
        case 5:
            GameStateUtility::readMoneyString(text);
            break;
        default:
            break;
    }
    eng::MainQueue::instance().drainAll();  // the delayed saves and notices the readers posted
    return 0;
}
