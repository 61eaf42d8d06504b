#pragma once
// What the map benchmarks share: the packed maps ranked by size, a headless engine on the design
// screen, the start of a benchmark on the largest map, and a map built from its packed text. Header only: every bench/*.cpp is a program of its
// own, so a shared .cpp here would become one too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/app/Engine.h"
#include "maps/MapBase.h"
#include "maps/MapWithDecorations.h"
#include "utils/base/InitGame.h"
#include "utils/media/Assets.h"
#include "utils/base/Compressor.h"
#include "maps/MapManager.h"

namespace benchworld {

// (name, packed text) of a map.
using PackedMap = std::pair<std::string, std::string>;

// The packed maps by tile count, largest first (maps of one size keep the table's order).
inline std::vector<PackedMap> packedMapsBySize() {
    std::vector<std::pair<std::size_t, PackedMap>> all;
    for (const auto& e : Assets::mainTable()) {
        if (e.kind != Assets::Kind::MapText) continue;
        std::string text = MapManager::packedMapText(e.key);
        if (text.empty()) continue;
        auto base = MapBase::checkBaseField(Compressor::UnCompress(MapBase::splitMapText(text)[4]));
        if (base) all.push_back({static_cast<std::size_t>(base->width) * base->height, {e.key, std::move(text)}});
    }
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<PackedMap> out;
    for (auto& a : all) out.push_back(std::move(a.second));
    return out;
}

// The packed map with the most tiles; empty when there is none.
inline PackedMap largestPackedMap() {
    auto maps = packedMapsBySize();
    return maps.empty() ? PackedMap{} : std::move(maps.front());
}

// A headless engine (dummy video and audio, software renderer) with the map's stage set to the
// 960x640 design screen; null when the engine does not start.
inline std::unique_ptr<eng::Engine> startHeadlessEngine() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    eng::AppOptions o;
    o.headless = true;
    auto engine = std::make_unique<eng::Engine>(o);
    engine->setDrawPolicy(eng::DrawPolicy::Always);  // frames are drawn, as in a window
    if (!engine->init()) return nullptr;
    InitGame::STAGE_WIDTH = 960;
    MapBase::STAGE_HEIGHT = 640;
    return engine;
}

// The start of a benchmark on the largest packed map: a headless engine and the map's name and
// text. `ready` skips the benchmark with an error when either is missing.
struct OnLargestMap {
    std::unique_ptr<eng::Engine> engine = startHeadlessEngine();
    PackedMap map = largestPackedMap();
    bool ready(benchmark::State& aState) const {
        if (engine && !map.second.empty()) return true;
        aState.SkipWithError("no engine or no packed maps");
        return false;
    }
};

// A map of kind Base read from its packed text: the fields Base knows, in the loading order
// (decorations and NPCs only on a map that has them; then doorways, spawn areas and the base).
template <class Base>
class TextMap : public Base {
public:
    void load(const std::string& aName, const std::string& aText) {
        this->mapName = aName;
        auto f = MapBase::splitMapText(aText);
        if constexpr (std::is_base_of_v<MapWithDecorations, Base>) {
            this->decorations(f[0]);
            this->npcs(f[1]);
        }
        this->doorways(f[2]);
        this->spawnAreas(f[3]);
        this->mapBase(f[4]);
    }
};

}  // namespace benchworld
