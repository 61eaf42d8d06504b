// Main-thread cost of one write-through save (budget 0.2 ms): the setter (the SQL statement handed
// to the storage thread, the slot's key-value store updated and stamped) plus the frame end that
// turns the changed store into its durable write. The writes themselves run on the storage thread,
// outside the timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Storage.h"
#include "utils/base/Compressor.h"
#include "utils/save/GameStateUtility.h"

namespace {

struct SaveFixture {
    std::string dir;
    SaveFixture() {
        eng::setTraceQuiet(true);
        std::string tmpl = (std::filesystem::temp_directory_path() / "zvbench-XXXXXX").string();
        dir = mkdtemp(tmpl.data()) ? tmpl : "/tmp";
        eng::Storage::useDataDir(dir);
        GameStateUtility::CreateDB();
        GameStateUtility::GAME_STATE_INDEX = 0;
        // A slot as a game in progress fills it.
        GameStateUtility::playerName("Ana");
        GameStateUtility::lastMap("Greenway");
        GameStateUtility::inventory(Compressor::Compress(std::string(600, 'i')));
        GameStateUtility::saveQuests(Compressor::Compress(std::string(1500, 'q')));
        GameStateUtility::npcDefeats(Compressor::Compress(std::string(400, 'n')));
        GameStateUtility::stats(std::string(120, '1'));
        settle();
    }
    ~SaveFixture() {
        GameStateUtility::closeDB();
        settle();
        eng::KeyValueStore::closeAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static void settle() {
        eng::Storage::flush();
        eng::MainQueue::instance().drain();
    }
};

void BM_WriteThroughSave(benchmark::State& state) {
    SaveFixture fixture;
    // A roster save string of a full team and a ranch: about 3 KB of packed text.
    std::string roster;
    for (int i = 0; i < 30; ++i) roster += "creature" + std::to_string(i) + "|" + std::string(90, 'a' + i % 26) + ";";
    const std::string packed = Compressor::Compress(roster);
    int n = 0;
    for (auto _ : state) {
        GameStateUtility::saveCreatures(packed + std::to_string(n++ % 10));
        eng::Storage::endFrame();
        state.PauseTiming();
        SaveFixture::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WriteThroughSave)->Unit(benchmark::kMicrosecond);

}  // namespace
