// The budgets of the map's people and things on the largest packed map: one streaming step of the
// decorations while the view walks across the map (the cost the frame pays on a counted frame),
// reading the NPCs and decorations fields, and the sight pass over every NPC at a tile change.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "maps/MapWithDecorations.h"
#include "utils/Assets.h"
#include "utils/Compressor.h"
#include "utils/DecorationDefinitionRecord.h"
#include "utils/MapManager.h"

namespace {

class BenchMap : public MapWithDecorations {
public:
    void load(const std::string& aName, const std::string& aText) {
        mapName = aName;
        auto f = MapBase::splitMapText(aText);
        decorations(f[0]);
        npcs(f[1]);
        doorways(f[2]);
        spawnAreas(f[3]);
        mapBase(f[4]);
    }
};

std::pair<std::string, std::string> largestMap() {
    std::pair<std::string, std::string> best;
    std::size_t bestTiles = 0;
    for (const auto& e : Assets::mainTable()) {
        if (e.kind != Assets::Kind::MapText) continue;
        const std::string text = MapManager::packedMapText(e.key);
        if (text.empty()) continue;
        auto base = MapBase::checkBaseField(Compressor::UnCompress(MapBase::splitMapText(text)[4]));
        if (!base) continue;
        const std::size_t tiles = static_cast<std::size_t>(base->width) * base->height;
        if (tiles > bestTiles) bestTiles = tiles, best = {e.key, text};
    }
    return best;
}

std::unique_ptr<eng::Engine> startEngine() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    eng::AppOptions o;
    o.headless = true;
    auto engine = std::make_unique<eng::Engine>(o);
    if (!engine->init()) return nullptr;
    MapBase::STAGE_WIDTH = 960;
    MapBase::STAGE_HEIGHT = 640;
    DecorationDefinitionRecord::init();
    return engine;
}

void BM_DecorationStreamingStepWhileWalking(benchmark::State& state) {
    auto engine = startEngine();
    auto [name, text] = largestMap();
    if (!engine || text.empty()) {
        state.SkipWithError("no engine or no packed maps");
        return;
    }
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
    auto engine = startEngine();
    auto [name, text] = largestMap();
    if (!engine || text.empty()) {
        state.SkipWithError("no engine or no packed maps");
        return;
    }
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
    auto engine = startEngine();
    auto [name, text] = largestMap();
    if (!engine || text.empty()) {
        state.SkipWithError("no engine or no packed maps");
        return;
    }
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
