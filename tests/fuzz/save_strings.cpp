// Fuzzes the readers of the save strings (creature, roster, quests, bag, the player record's
// statistics, NPC defeats and money) on the real species, moves, items and quests: any text
// must load or be refused, never crash, and what loaded must save again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "creatureinfo/CreatureData.h"
#include "engine/core/Log.h"
#include "engine/storage/DataDir.h"
#include "inventory/ItemsManager.h"
#include "inventory/PlayerInventory.h"
#include "library/CreatureLibrary.h"
#include "library/MovesLibrary.h"
#include "player/PlayerData.h"
#include "quests/QuestDB.h"
#include "quests/QuestServices.h"
#include "utils/Compressor.h"
#include "utils/GameStateUtility.h"

namespace {
void setUp() {
    eng::setTraceSink([](const std::string&) {});
    char dir[] = "/tmp/zvfuzz-XXXXXX";
    if (mkdtemp(dir)) eng::DataDir::set(dir);
    new CreatureLibrary(true, false, nullptr);
    new MovesLibrary(true, nullptr);
    new ItemsManager();
    QuestServices::doCall = nullptr;
    QuestServices::readStore = nullptr;
    QuestServices::writeStore = nullptr;
    new QuestDB();
    PlayerData::installHooks();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = (setUp(), true);
    (void)ready;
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
    return 0;
}
