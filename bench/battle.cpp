// Battle turns processed headlessly with the packed species and moves: the cost of one turn (a
// player's move, the opponent's answer, the animations stepped frame by frame to the turn's end)
// and the update cost of a single battle frame (budget for a whole frame, update and draw: 8 ms
// p99; drawing is not measured here).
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
#include "creatureinfo/SideviewCreature.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/storage/Storage.h"
#include "events/BattleEvent.h"
#include "library/CreatureLibrary.h"
#include "library/MovesLibrary.h"
#include "maps/assets/BattleCreationData.h"
#include "player/PlayerData.h"

namespace {

struct BattleWorld {
    BattleWorld() {
        eng::setTraceQuiet(true);
        dir = std::filesystem::temp_directory_path() / "zv-bench-battle";
        std::filesystem::create_directories(dir);
        eng::Storage::useDataDir(dir.string());
        species = std::make_unique<CreatureLibrary>(false, true);
        moves = std::make_unique<MovesLibrary>(false);
        PlayerData::installHooks();
        player = PlayerData::create();
        player->setName("Bench");
        auto c = std::make_shared<CreatureData>();
        c->setCreatureDebugData(1, 1, 40);
        player->addCreature(c);
        BattleEngineBase::randomSource = [](const std::string&) { return 0.4; };
    }
    ~BattleWorld() {
        if (battle) battle->cleanUp();
        battle.reset();
        if (player) player->cleanUp();
        PlayerData::ref.reset();
        player.reset();
        eng::Storage::flush();
        eng::MainQueue::instance().drain();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A wild battle in which the opponent deals 1 and the player's moves deal nothing, so that
    // turns can be played for as long as the benchmark runs.
    void newBattle() {
        if (battle) battle->cleanUp();
        player->healCreatures();
        auto setup = std::make_shared<BattleCreationData>(true);
        setup->entities.push_back(std::make_shared<BattleEntityCreation>());
        setup->entities.front()->addCreature(3, 40);
        setup->tutorial = 10;
        battle = std::make_shared<BattleEngine>(setup, player);
        battle->addEventListener(BattleEvent::MOVE_QUEUE_COMPLETED, this, "bench", [this](const eng::Event&) { ++turns; });
        battle->doBattleStart();
        for (int i = 0; i < 120; ++i) CreatureTweens::advance(1.0 / 60);
    }
    // One turn; the duration of each frame goes to aFrames (microseconds).
    void playTurn(std::vector<double>* aFrames) {
        if (!battle || battle->ended() || battle->team1ActiveCreatures().empty() || !battle->team1ActiveCreatures()[0])
            newBattle();
        const int before = turns;
        auto start = std::chrono::steady_clock::now();
        battle->team1ActiveCreatures()[0]->creatureData()->setMove(0, false, 0, 0.9);
        for (int i = 0; i < 1200 && turns == before && !battle->ended(); ++i) {
            CreatureTweens::advance(1.0 / 60);
            auto now = std::chrono::steady_clock::now();
            if (aFrames) aFrames->push_back(std::chrono::duration<double, std::micro>(now - start).count());
            start = now;
        }
    }

    std::filesystem::path dir;
    std::unique_ptr<CreatureLibrary> species;
    std::unique_ptr<MovesLibrary> moves;
    std::shared_ptr<PlayerData> player;
    std::shared_ptr<BattleEngine> battle;
    int turns = 0;
};

void BM_BattleTurn(benchmark::State& state) {
    BattleWorld world;
    world.newBattle();
    std::vector<double> frames;
    for (auto _ : state) world.playTurn(&frames);
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    state.counters["frames_per_turn"] = static_cast<double>(frames.size()) / static_cast<double>(state.iterations());
    state.counters["frame_p99_us"] = frames[frames.size() * 99 / 100];
    state.counters["frame_max_us"] = frames.back();
}
BENCHMARK(BM_BattleTurn)->Unit(benchmark::kMillisecond);

void BM_BattleSetUpAndCleanUp(benchmark::State& state) {
    BattleWorld world;
    for (auto _ : state) world.newBattle();
}
BENCHMARK(BM_BattleSetUpAndCleanUp)->Unit(benchmark::kMillisecond);

}  // namespace
