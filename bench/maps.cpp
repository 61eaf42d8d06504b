// The map budgets: building the largest packed map from its text (the tile grid with its atlas,
// the walkability grid, the doorways and spawn areas), and the worst case of path-finding on it
// (a search that spends all 150 takes and fails).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchWorld.h"
#include "maps/MapWithDoorways.h"
#include "maps/units/AStarUnit.h"
#include "utils/base/Compressor.h"

namespace {

using BenchMap = benchworld::TextMap<MapWithDoorways>;
using benchworld::largestPackedMap;

void BM_BuildLargestMapFromItsText(benchmark::State& state) {
    benchworld::OnLargestMap world;
    if (!world.ready(state)) return;
    const auto& [name, text] = world.map;
    state.SetLabel(name);
    for (auto _ : state) {
        BenchMap map;
        map.load(name, text);
        benchmark::DoNotOptimize(map.tileMap());
        state.PauseTiming();
        map.cleanUp();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLargestMapFromItsText)->Unit(benchmark::kMillisecond);

void BM_PathfindingWorstCaseOnTheLargestMap(benchmark::State& state) {
    benchworld::OnLargestMap world;
    if (!world.ready(state)) return;
    const auto& [name, text] = world.map;
    BenchMap map;
    map.load(name, text);
    // The goal whose search from the start tile takes the most cells (all 150 where one is out of
    // reach within the limit): the worst case every timed search repeats.
    const TilePoint start = *map.startTile();
    TilePoint goal = start;
    int most = -1;
    for (int c = 0; c < map.widthInTiles(); c += 2)
        for (int r = 0; r < map.heightInTiles(); r += 2) {
            if (!AStarUnit::isWalkable(c, r)) continue;
            AStarUnit probe;
            probe.setCurrentTile(start);
            probe.FindRouteTo(c, r);
            if (probe.lastSearchTakes() > most) most = probe.lastSearchTakes(), goal = {c, r};
        }
    state.SetLabel(name);
    int takes = 0;
    for (auto _ : state) {
        AStarUnit unit;
        unit.setCurrentTile(start);
        benchmark::DoNotOptimize(unit.FindRouteTo(goal.x, goal.y));
        takes = unit.lastSearchTakes();
    }
    state.counters["takes"] = takes;
    map.cleanUp();
}
BENCHMARK(BM_PathfindingWorstCaseOnTheLargestMap)->Unit(benchmark::kMicrosecond);

// The bound itself: a grid of the largest map's size, open but for a wall between the start and
// the goal with its gap at the far end, so the search spends all 150 takes and fails.
void BM_PathfindingFullSearchOnTheLargestMapsSize(benchmark::State& state) {
    auto [name, text] = largestPackedMap();
    auto base = text.empty() ? std::nullopt : MapBase::checkBaseField(Compressor::UnCompress(MapBase::splitMapText(text)[4]));
    if (!base) {
        state.SkipWithError("no packed maps");
        return;
    }
    std::vector<std::vector<bool>> grid(static_cast<std::size_t>(base->width), std::vector<bool>(static_cast<std::size_t>(base->height), true));
    const int wall = base->width / 2;
    for (int r = 0; r < base->height - 1; ++r) grid[static_cast<std::size_t>(wall)][static_cast<std::size_t>(r)] = false;
    AStarUnit::SetMap(grid);
    int takes = 0;
    for (auto _ : state) {
        AStarUnit unit;
        unit.setCurrentTile({wall - 3, 0});
        benchmark::DoNotOptimize(unit.FindRouteTo(wall + 3, 0));
        takes = unit.lastSearchTakes();
    }
    state.counters["takes"] = takes;
    state.SetLabel(name);
    AStarUnit::dropMap();
}
BENCHMARK(BM_PathfindingFullSearchOnTheLargestMapsSize)->Unit(benchmark::kMicrosecond);

}  // namespace
