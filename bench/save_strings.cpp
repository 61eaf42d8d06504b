// Reading long save strings into a fresh player record: a quests save string with many completed
// quest ids and an NPC defeats string with many entries. Both readers take time linear in the
// length of the string.
//
//   build/bin/bench_save_strings --benchmark_filter=...
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchLibraries.h"
#include "engine/core/MainQueue.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/KeyValueStore.h"
#include "player/PlayerData.h"
#include "quests/QuestDB.h"
#include "quests/QuestServices.h"
#include "utils/base/Compressor.h"

namespace {

struct World {
    benchlib::TinyLibraries libraries;
    std::filesystem::path dir;
    std::unique_ptr<QuestDB> quests;
    World() {
        dir = std::filesystem::temp_directory_path() / ("zv_bench_save_strings_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        eng::DataDir::set(dir.string());
        PlayerData::installHooks();
        // A stored table of 100 quests with ids 1 to 100.
        QuestServices::readStore = [](const std::string&, const std::string&) {
            eng::ValueList table;
            for (int id = 1; id <= 100; ++id)
                table.emplace_back(std::to_string(id) + ",Quest,Greenway,1,Greenway,2,,,,,,,1,,0");
            return eng::Value(table);
        };
        QuestServices::doCall = nullptr;
        quests = std::make_unique<QuestDB>();
    }
    ~World() {
        quests.reset();
        eng::KeyValueStore::closeAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

World& world() {
    static World w;
    return w;
}

std::shared_ptr<PlayerData> freshRecord() {
    if (PlayerData::ref) {
        PlayerData::ref->cleanUp();
        PlayerData::ref.reset();
    }
    return PlayerData::create();
}

// n completed quest ids, one in a thousand of a quest the table holds.
std::string completedQuests(long n) {
    std::string ids;
    for (long i = 0; i < n; ++i) ids += (i ? "," : "") + std::to_string(i % 1000 == 0 ? 1 + i / 1000 % 100 : 1000 + i);
    return Compressor::Compress("|" + ids + "|");
}

std::string npcDefeats(long n) {
    std::string text;
    for (long i = 0; i < n; ++i) text += std::to_string(i + 1) + ",Greenway,Trainer,0|";
    return Compressor::Compress(text);
}

void BM_LoadCompletedQuestIDs(benchmark::State& state) {
    world();
    const std::string packed = completedQuests(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto record = freshRecord();
        state.ResumeTiming();
        record->loadQuestsFromString(packed);
        benchmark::DoNotOptimize(record->definatelyCompleted().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadCompletedQuestIDs)->Arg(37500)->Arg(75000)->Arg(150000)->Arg(300000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LoadNPCDefeats(benchmark::State& state) {
    world();
    const std::string packed = npcDefeats(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto record = freshRecord();
        state.ResumeTiming();
        record->loadNPCVictories(packed);
        benchmark::DoNotOptimize(record->npcDefeats().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadNPCDefeats)->Arg(18750)->Arg(37500)->Arg(75000)->Arg(150000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
