// Cold start to an interactive title screen, headless at 960x640 on the software renderer: the
// engine, the entry class and the whole start-up (data libraries, resources, font atlas, title
// screen with its pictures and captions), then the first frame drawn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>

#include "engine/app/Engine.h"
#include "inter/MainMenu.h"
#include "inter/kit/PlainButton.h"
#include "utils/startup/StartupWiring.h"
#include "utils/base/TickTimer.h"
#include "utils/startup/ZorodevezuvedeMobile.h"

namespace {

void BM_ColdStartToTitleScreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // A fresh data directory: no saves, as on a first launch.
    std::string dir = (std::filesystem::temp_directory_path() / "zv_bench_startup_XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    for (auto _ : state) {
        StartupWiring::reset();
        TickTimer::resetForTests();
        eng::AppOptions o;
        o.headless = true;
        o.fixedStepMs = 16;
        o.dataDir = dir;
        auto engine = std::make_unique<eng::Engine>(o);
        engine->setDrawPolicy(eng::DrawPolicy::Always);  // the title is drawn once, as in a window
        StartupWiring::install(*engine);
        auto entry = std::make_unique<ZorodevezuvedeMobile>(*engine);
        if (!engine->init()) {
            state.SkipWithError("engine did not start");
            return;
        }
        engine->runFrame();
        auto title = StartupWiring::titleScreen();
        if (!title || !title->playButton()) {
            state.SkipWithError("no title screen");
            return;
        }
        state.PauseTiming();
        StartupWiring::shutdown();
        entry.reset();
        engine.reset();
        state.ResumeTiming();
    }
    StartupWiring::reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(BM_ColdStartToTitleScreen)->Unit(benchmark::kMillisecond)->Iterations(10);
