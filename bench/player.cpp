// A full saveAll of a player record with 100 creatures, a bag, quests, defeats and statistics:
// every save string built and written through both save stores (the durable writes run on the
// storage thread; the main-thread cost is measured here).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchLibraries.h"
#include "creatureinfo/CreatureData.h"
#include "engine/core/MainQueue.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Storage.h"
#include "inventory/PlayerInventory.h"
#include "player/PlayerData.h"
#include "utils/base/Compressor.h"
#include "utils/save/GameStateUtility.h"

namespace {

struct World {
    benchlib::TinyLibraries libraries;  // first: the records below need them
    World() {
        dir = std::filesystem::temp_directory_path() / ("zv_bench_player_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        eng::DataDir::set(dir.string());
        PlayerData::installHooks();
        GameStateUtility::CreateDB();
        eng::Storage::flush();
        eng::MainQueue::instance().drain();
        record = PlayerData::create();
        record->loadCreaturesFromString("", false, false, 0);
        record->setName("Bench");
        for (int i = 0; i < 100; ++i) {
            auto c = std::make_shared<CreatureData>();
            c->setCreatureDebugData(1, 1, 5 + i % 60);
            c->setId(i + 1);
            c->setName("Creature number " + std::to_string(i));
            record->addCreature(c);
        }
        for (int i = 0; i < 30; ++i) record->defeatNPC(i + 1, "Greenway", "Trainer", 0, false);
        for (int i = 0; i < 20; ++i) record->addToWildBattlesWon();
        record->xpBoost(10, 3600, false);
        record->setLastMap("Greenway");
    }
    ~World() {
        record->cleanUp();
        GameStateUtility::closeDB();
        eng::Storage::flush();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::shared_ptr<PlayerData> record;
    std::filesystem::path dir;
};

World& world() {
    static World w;
    return w;
}

void BM_SaveAll100Creatures(benchmark::State& state) {
    auto& w = world();
    for (auto _ : state) {
        w.record->saveAll();
        state.PauseTiming();
        eng::Storage::flush();
        eng::MainQueue::instance().drain();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * w.record->creatureCount());
}
BENCHMARK(BM_SaveAll100Creatures)->Unit(benchmark::kMillisecond);

}  // namespace
