// A full saveAll of a player record with 100 creatures, a bag, quests, defeats and statistics:
// every save string built and written through both save stores (the durable writes run on the
// storage thread; the main-thread cost is measured here).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "creatureinfo/CreatureData.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Storage.h"
#include "inventory/PlayerInventory.h"
#include "library/CreatureLibrary.h"
#include "library/MovesLibrary.h"
#include "player/PlayerData.h"
#include "utils/Compressor.h"
#include "utils/GameStateUtility.h"
#include "utils/ZipArchiveReader.h"

namespace {

// A ZIP of stored entries, enough for the library readers.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& aEntries) {
    std::string out, central;
    auto u16 = [](std::string& s, unsigned v) { s += char(v & 0xff), s += char((v >> 8) & 0xff); };
    auto u32 = [&](std::string& s, unsigned long v) { u16(s, v & 0xffff), u16(s, (v >> 16) & 0xffff); };
    for (auto& [name, bytes] : aEntries) {
        const unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
        const unsigned long offset = out.size();
        u32(out, 0x04034b50), u16(out, 20), u16(out, 0), u16(out, 0), u16(out, 0), u16(out, 0x21);
        u32(out, crc), u32(out, bytes.size()), u32(out, bytes.size()), u16(out, name.size()), u16(out, 0);
        out += name + bytes;
        u32(central, 0x02014b50), u16(central, 20), u16(central, 20), u16(central, 0), u16(central, 0);
        u16(central, 0), u16(central, 0x21), u32(central, crc), u32(central, bytes.size());
        u32(central, bytes.size()), u16(central, name.size()), u16(central, 0), u16(central, 0);
        u16(central, 0), u16(central, 0), u32(central, 0), u32(central, offset);
        central += name;
    }
    const unsigned long cdOffset = out.size();
    out += central;
    u32(out, 0x06054b50), u16(out, 0), u16(out, 0), u16(out, aEntries.size()), u16(out, aEntries.size());
    u32(out, central.size()), u32(out, cdOffset), u16(out, 0);
    return out;
}

std::string join(const std::vector<std::string>& aFields) {
    std::string s;
    for (std::size_t i = 0; i < aFields.size(); ++i) s += (i ? "," : "") + aFields[i];
    return s;
}

struct World {
    World() {
        eng::setTraceQuiet(true);
        const std::string species = Compressor::Compress(join(
            {"1", "Dandylion", "", "0", "50", "50", "40", "45", "35", "30", "100", "40", "60", "55", "3", "2", "2",
             "2", "2", "2", "0", "2", "2", "2", "60", "0", "-1", "0", "0",
             Compressor::Compress("1,1,2,1,5,5,9,9"), "0", "0.001", "0", "1", "0", "", "", "", "", "128", "0", "0",
             "0", "0", "0", "0"}));
        std::vector<std::pair<std::string, std::string>> moveEntries;
        for (auto [id, name, pp] : std::vector<std::tuple<int, std::string, int>>{
                 {1, "Tackle", 10}, {2, "Pounce", 20}, {5, "Scratch", 25}, {9, "Jab", 5}}) {
            moveEntries.emplace_back(
                name + ".xml",
                Compressor::Compress(join({std::to_string(id), Compressor::Compress(name), Compressor::Compress("A move."),
                                           "0", std::to_string(pp), "40", "0.9", "0", "hit", "0", "0", "0", "0", "0",
                                           "0", "0", "0", "0", "1", "1", "1", "1", "1", "1", "1", "0", "1", "1", "1",
                                           "0", "1", "0"})));
        }
        creatures = std::make_unique<CreatureLibrary>(
            false, true,
            std::make_shared<ZipArchiveReader>(
                std::make_shared<const std::string>(storedZip({{"../../creatures/Dandylion.xml", species}}))));
        moves = std::make_unique<MovesLibrary>(
            false, std::make_shared<ZipArchiveReader>(std::make_shared<const std::string>(storedZip(moveEntries))));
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
    std::unique_ptr<CreatureLibrary> creatures;
    std::unique_ptr<MovesLibrary> moves;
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
