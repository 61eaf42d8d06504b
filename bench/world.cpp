// The world's budgets on the software renderer at 960x640: one frame (the map loop, tweens and
// the draw) while the avatar walks on the largest packed map among its people and decorations,
// reported with its 99th percentile;
// building the largest map as the loading screen does (every layer, the avatar placed); and the
// resident memory after 1,000 map changes through the loading screen against after the first.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchWorld.h"
#include "controllers/SplashScreen.h"
#include "engine/app/Engine.h"
#include "engine/core/MainQueue.h"
#include "engine/scene/Camera.h"
#include "inter/MainMenu.h"
#include "library/CreatureLibrary.h"
#include "library/MovesLibrary.h"
#include "maps/MapWithUnits.h"
#include "maps/units/AStarUnit.h"
#include "maps/units/Player.h"
#include "player/PlayerData.h"
#include "utils/base/InitGame.h"

namespace {

struct World {
    World() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        eng::AppOptions o;
        o.headless = true;
        o.width = 960;
        o.height = 640;
        o.fixedStepMs = 16;
        engine = std::make_unique<eng::Engine>(o);
        // The budgets are for update and draw: every frame is drawn, as in a window.
        engine->setDrawPolicy(eng::DrawPolicy::Always);
        if (!engine->init()) {
            engine.reset();
            return;
        }
        engine->clock().setFixedStep(16);
        InitGame::STAGE_WIDTH = 960;
        MapBase::STAGE_HEIGHT = 640;
        InitGame::RESCALE = 1;
        InitGame::RESCALE_REVERSE = 1;
        MainMenu::_interfaceCamera = eng::Camera::create(2, 1);
        engine->root()->addChild(MainMenu::_interfaceCamera);
        player = PlayerData::create();
    }
    ~World() {
        if (player) player->cleanUp();
        PlayerData::ref.reset();
        AStarUnit::dropMap();
        MainMenu::_interfaceCamera = nullptr;
        if (engine) engine->root()->removeAllChildren();
    }
    std::unique_ptr<eng::Engine> engine;
    std::shared_ptr<PlayerData> player;
};

using benchworld::packedMapsBySize;

std::shared_ptr<MapWithUnits> buildMap(const std::string& aName, const std::string& aText) {
    auto map = std::make_shared<MapWithUnits>();
    map->mapName = aName;
    auto f = MapBase::splitMapText(aText);
    map->decorations(f[0]);
    map->npcs(f[1]);
    map->doorways(f[2]);
    map->spawnAreas(f[3]);
    map->mapBase(f[4]);
    map->initUnit();
    return map;
}

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_BuildLargestMapWithItsAvatar(benchmark::State& state) {
    World world;
    auto maps = packedMapsBySize();
    if (!world.engine || maps.empty()) {
        state.SkipWithError("no engine or no packed maps");
        return;
    }
    state.SetLabel(maps.front().first);
    for (auto _ : state) {
        auto map = buildMap(maps.front().first, maps.front().second);
        benchmark::DoNotOptimize(map->playerUnit());
        state.PauseTiming();
        map->cleanUp();
        map.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLargestMapWithItsAvatar)->Unit(benchmark::kMillisecond);

void BM_FrameWalkingOnLargestMap(benchmark::State& state) {
    World world;
    auto maps = packedMapsBySize();
    if (!world.engine || maps.empty()) {
        state.SkipWithError("no engine or no packed maps");
        return;
    }
    state.SetLabel(maps.front().first);
    auto map = buildMap(maps.front().first, maps.front().second);
    map->initCamera();
    map->initDecorations();
    // The map is drawn with its people and decorations: their numbers go with the figures.
    state.counters["npcs"] = static_cast<double>(map->npcList().size());
    state.counters["decorations"] = static_cast<double>(map->activeDecorations().size());
    auto avatar = map->playerUnit();
    const TilePoint start = map->startTile().value_or(TilePoint{});
    // Back and forth between tiles around the start, re-routed whenever a walk ends.
    const TilePoint goals[] = {{start.x + 5, start.y}, {start.x, start.y + 3}, {start.x - 5, start.y}, {start.x, start.y - 3}};
    std::size_t next = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        if (!avatar->hasRoute()) {
            for (int tries = 0; tries < 4 && !avatar->FindRouteTo(goals[next % 4].x, goals[next % 4].y); ++tries) ++next;
            ++next;
        }
        const auto t0 = std::chrono::steady_clock::now();
        world.engine->runFrame();
        const auto t1 = std::chrono::steady_clock::now();
        const double took = std::chrono::duration<double, std::milli>(t1 - t0).count();
        ms.push_back(took);
        state.SetIterationTime(took / 1000);
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        state.counters["max_ms"] = ms.back();
    }
    map->cleanUp();
}
BENCHMARK(BM_FrameWalkingOnLargestMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3000);

// One map change as the controller makes it: a loading screen builds the map field by field over
// frames, hands it over, is cleaned up (camera, start), a frame runs, and the map is torn down.
void changeMap(eng::Engine& aEngine, const std::pair<std::string, std::string>& aMap) {
    auto splash = std::make_shared<SplashScreen>();
    std::shared_ptr<MapWithUnits> arrived;
    splash->loadMap(aMap.second, aMap.first, [&](const std::shared_ptr<MapWithUnits>& aNew) { arrived = aNew; });
    for (int i = 0; i < 200 && !arrived; ++i) aEngine.runFrame();
    if (!arrived) return;
    arrived->initUnit();
    splash->cleanUp();
    aEngine.runFrame();
    arrived->cleanUp();
    arrived.reset();
    splash.reset();
    eng::MainQueue::instance().drain();
}

void BM_MemoryAfter1000MapChanges(benchmark::State& state) {
    World world;
    auto maps = packedMapsBySize();
    if (!world.engine || maps.size() < 2) {
        state.SkipWithError("no engine or too few packed maps");
        return;
    }
    for (auto _ : state) {
        // The first change: from the largest map to the next one.
        changeMap(*world.engine, maps[0]);
        changeMap(*world.engine, maps[1]);
        const long first = residentKb();
        for (int i = 2; i <= 1000; ++i) {
            changeMap(*world.engine, maps[i % 2]);
            if (i == 100) state.counters["rss_after_100_kb"] = static_cast<double>(residentKb());
            if (i == 500) state.counters["rss_after_500_kb"] = static_cast<double>(residentKb());
        }
        const long after = residentKb();
        state.counters["rss_after_first_kb"] = static_cast<double>(first);
        state.counters["rss_after_1000_kb"] = static_cast<double>(after);
        state.counters["growth_kb"] = static_cast<double>(after - first);
    }
}
BENCHMARK(BM_MemoryAfter1000MapChanges)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
