// The battle on a headless engine with the packed species, moves and pictures: one battle frame
// (update and draw, software renderer, 960 by 640) while both side views play a turn's moves and
// their effects (budget 8 ms p99), and whole battles run by the engine without drawing (turbo).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "battles/BattleEngine.h"
#include "battles/BattleEngineBase.h"
#include "battles/teams/BattleTeam.h"
#include "creatureinfo/CreatureData.h"
#include "creatureinfo/CreatureTweens.h"
#include "creatureinfo/sideview/SideviewCreature.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/scene/Camera.h"
#include "engine/storage/Storage.h"
#include "events/BattleEvent.h"
#include "library/CreatureLibrary.h"
#include "library/MovesLibrary.h"
#include "maps/assets/BattleCreationData.h"
#include "maps/assets/BattleEntityCreation.h"
#include "player/PlayerData.h"
#include "utils/startup/StartupWiring.h"

namespace {

struct BattleWorld {
    BattleWorld() {
        eng::setTraceQuiet(true);
        dir = std::filesystem::temp_directory_path() / "zv-bench-battle";
        std::filesystem::create_directories(dir);
        eng::Storage::useDataDir(dir.string());
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        eng::AppOptions o;
        o.headless = true;
        o.fixedStepMs = 16;
        engine = std::make_unique<eng::Engine>(o);
        // The budgets are for update and draw: every frame is drawn, as in a window.
        engine->setDrawPolicy(eng::DrawPolicy::Always);
        ok = engine->init();
        if (!ok) return;
        StartupWiring::install(*engine);
        engine->root()->addChild(eng::Camera::create(2, 1));
        species = std::make_unique<CreatureLibrary>(false, true);
        moves = std::make_unique<MovesLibrary>(false);
        player = PlayerData::create();
        player->setName("Bench");
        auto c = std::make_shared<CreatureData>();
        c->setCreatureDebugData(1, 1, 40);
        player->addCreature(c);
    }
    ~BattleWorld() {
        if (battle) battle->cleanUp();
        battle.reset();
        if (player) player->cleanUp();
        PlayerData::ref.reset();
        player.reset();
        moves.reset();
        species.reset();
        StartupWiring::reset();
        eng::Storage::flush();
        eng::MainQueue::instance().drain();
        if (engine) engine->root()->removeAllChildren();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A wild battle; with aEndless the opponent deals 1 and the player's moves nothing, so that
    // turns can be played for as long as the benchmark runs.
    void newBattle(bool aEndless, int aWildLevel = 40) {
        if (battle) battle->cleanUp();
        player->healCreatures();
        auto setup = std::make_shared<BattleCreationData>(true);
        setup->entities.push_back(std::make_shared<BattleEntityCreation>());
        setup->entities.front()->addCreature(3, aWildLevel);
        setup->wild = 1;
        if (aEndless) setup->tutorial = 10;
        battle = std::make_shared<BattleEngine>(setup, player);
        battle->addEventListener(BattleEvent::MOVE_QUEUE_COMPLETED, this, "bench", [this](const eng::Event&) { ++turns; });
        battle->filterIn(nullptr, 20);
        battle->doBattleStart();
    }
    bool playerCanChoose() const {
        return battle && !battle->ended() && !battle->team1ActiveCreatures().empty() && battle->team1ActiveCreatures()[0] &&
               !BattleEngineWithMoveQueue::MOVEQUEUEACTIVE;
    }

    std::filesystem::path dir;
    std::unique_ptr<eng::Engine> engine;
    bool ok = false;
    std::unique_ptr<CreatureLibrary> species;
    std::unique_ptr<MovesLibrary> moves;
    std::shared_ptr<PlayerData> player;
    std::shared_ptr<BattleEngine> battle;
    int turns = 0;
};

// One frame of a battle in which a turn is always playing: two side views, their move
// animations and the effects those start, the HUD and its log lines.
void BM_BattleFrame(benchmark::State& state) {
    BattleWorld world;
    if (!world.ok) return state.SkipWithError("engine did not start");
    world.newBattle(true);
    for (int i = 0; i < 90; ++i) world.engine->runFrame();
    world.battle->team1ActiveCreatures()[0]->creatureData()->setMove(0, false, 0, 0.9);
    // ZV_BENCH_SHOT=FILE keeps a picture of a frame in the middle of a turn, to look at.
    if (const char* shot = std::getenv("ZV_BENCH_SHOT")) {
        for (int i = 0; i < 40; ++i) world.engine->runFrame();
        world.engine->screenshot(shot);
    }
    std::vector<double> frames;
    for (auto _ : state) {
        if (world.battle->ended()) world.newBattle(true);
        if (world.playerCanChoose()) world.battle->team1ActiveCreatures()[0]->creatureData()->setMove(0, false, 0, 0.9);
        auto start = std::chrono::steady_clock::now();
        world.engine->runFrame();
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frame_p50_us"] = frames[frames.size() / 2];
    state.counters["frame_p99_us"] = frames[frames.size() * 99 / 100];
    state.counters["frame_max_us"] = frames.back();
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Whole battles from the setup to their end, stepped in frames of 1/30 s without drawing.
void BM_WholeBattlesTurbo(benchmark::State& state) {
    BattleWorld world;
    if (!world.ok) return state.SkipWithError("engine did not start");
    const int battles = static_cast<int>(state.range(0));
    int won = 0;
    for (auto _ : state) {
        for (int b = 0; b < battles; ++b) {
            world.newBattle(false, 2 + b % 4);
            for (int step = 0; step < 20000 && !world.battle->ended(); ++step) {
                if (world.playerCanChoose() && world.battle->team1ActiveCreatures()[0]->creatureData()->futureMove() == -1)
                    world.battle->team1ActiveCreatures()[0]->creatureData()->setMove(0, false, 1, 0.9);
                world.engine->tweens().step(1.0 / 30);
            }
            won += world.battle->battleWon();
            world.battle->cleanUp();
            world.battle.reset();
        }
    }
    state.counters["battles"] = battles;
    state.counters["won"] = won;
    state.counters["time_per_battle"] = benchmark::Counter(battles, benchmark::Counter::kIsIterationInvariantRate |
                                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeBattlesTurbo)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
