// The budgets of the map's people and things on the largest packed map: one streaming step of the
// decorations while the view walks across the map (the cost the frame pays on a counted frame),
// reading the NPCs and decorations fields, and the sight pass over every NPC at a tile change.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchWorld.h"
#include "maps/MapWithDecorations.h"
#include "utils/records/DecorationDefinitionRecord.h"

namespace {

using BenchMap = benchworld::TextMap<MapWithDecorations>;

void BM_DecorationStreamingStepWhileWalking(benchmark::State& state) {
    benchworld::OnLargestMap world;
    if (!world.ready(state)) return;
    DecorationDefinitionRecord::init();
    const auto& [name, text] = world.map;
    BenchMap map;
    map.load(name, text);
    map.initCamera();
    map.centerOn(0, 0, true);
    map.initDecorations();
    state.SetLabel(name + ", " + std::to_string(map.activeDecorations().size() + map.inactiveNearDecorations().size() +
                                                map.inactiveFarDecorations().size()) + " decorations");
    double x = 0, dx = 6;
    for (auto _ : state) {
        x += dx;
        if (x > map.width() || x < 0) dx = -dx;
        map.centerOn(x, map.height() / 2);
        map.moved = true;
        map.onUpdateDecorations(false);
    }
    map.cleanUp();
}
BENCHMARK(BM_DecorationStreamingStepWhileWalking)->Unit(benchmark::kMicrosecond);

void BM_ReadNPCsAndDecorationsFields(benchmark::State& state) {
    benchworld::OnLargestMap world;
    if (!world.ready(state)) return;
    DecorationDefinitionRecord::init();
    const auto& [name, text] = world.map;
    auto f = MapBase::splitMapText(text);
    for (auto _ : state) {
        BenchMap map;
        map.mapName = name;
        map.decorations(f[0]);
        map.npcs(f[1]);
        benchmark::DoNotOptimize(map.npcList().size());
        state.PauseTiming();
        map.cleanUp();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadNPCsAndDecorationsFields)->Unit(benchmark::kMillisecond);

void BM_SightPassAtATileChange(benchmark::State& state) {
    benchworld::OnLargestMap world;
    if (!world.ready(state)) return;
    DecorationDefinitionRecord::init();
    const auto& [name, text] = world.map;
    BenchMap map;
    map.load(name, text);
    int column = 0;
    for (auto _ : state) {
        column = (column + 1) % map.widthInTiles();
        benchmark::DoNotOptimize(map.getNPCInView(column, map.heightInTiles() / 2));
    }
    map.cleanUp();
}
BENCHMARK(BM_SightPassAtATileChange)->Unit(benchmark::kMicrosecond);

}  // namespace
