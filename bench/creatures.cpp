// Writing and reading a full roster of creature save strings (250 creatures, more than the 200 a
// roster may hold before catching stops).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchLibraries.h"
#include "creatureinfo/CreatureData.h"
#include "utils/base/Compressor.h"

namespace {

// Members are destroyed in reverse order, so the roster goes before the libraries. Moving
// libraries below roster would turn that round and also leave it the later one to be built.
struct World {
    benchlib::TinyLibraries libraries;  // first: the records below need them
    World() {
        for (int i = 0; i < 250; ++i) {
            auto c = std::make_shared<CreatureData>();
            // The last argument runs from 5 to 64 and starts again at 5 for i = 60, so the records
            // differ in size and content.
            c->setCreatureDebugData(1, 1, 5 + i % 60);
            c->setId(i + 1);
            c->setName("Creature number " + std::to_string(i));
            c->addTalent(1 + i % 9);
            roster.push_back(c);
        }
    }
    std::vector<std::shared_ptr<CreatureData>> roster;
};

// Built on the first call and shared by both benchmarks. They call it before their timed loops, so
// the setup is not measured.
World& world() {
    static World w;
    return w;
}

void BM_WriteRoster(benchmark::State& state) {
    auto& w = world();
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (auto& c : w.roster) bytes += c->toString().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * w.roster.size());
}
BENCHMARK(BM_WriteRoster)->Unit(benchmark::kMillisecond);

void BM_ReadRoster(benchmark::State& state) {
    auto& w = world();
    std::vector<std::string> saved;
    // Saved before the loop, so only unpacking and parsing are timed, each string into a fresh
    // record.
    for (auto& c : w.roster) saved.push_back(c->toString());
    for (auto _ : state) {
        for (auto& s : saved) {
            CreatureData c;
            c.fromString(Compressor::UnCompress(s));
            benchmark::DoNotOptimize(c.xp());
        }
    }
    state.SetItemsProcessed(state.iterations() * saved.size());
}
BENCHMARK(BM_ReadRoster)->Unit(benchmark::kMillisecond);

}  // namespace
