#pragma once
// A headless engine for the map tests, a tileset source that draws each pixel's own position
// into it (so a cut tile tells where it came from), map texts built from plain fields, and the
// compiled maps of the build.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Random.h"
#include "engine/text/Fonts.h"
#include "maps/MapBase.h"
#include "maps/MapWithDoorways.h"
#include "maps/units/AStarUnit.h"
#include "utils/media/AssetClass.h"
#include "utils/base/Compressor.h"
#include "utils/base/InitGame.h"

namespace maptest {

// Pixel (x, y) of the test tileset holds 0xFF000000 | x << 10 | y.
inline std::shared_ptr<Bitmap> positionTileset() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 810, 810, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 810; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 810; ++x) row[x] = 0xFF000000u | static_cast<std::uint32_t>(x) << 10 | static_cast<std::uint32_t>(y);
    }
    return std::make_shared<Bitmap>(s);
}

inline std::uint32_t pixel(SDL_Surface* aSurface, int aX, int aY) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(aSurface->pixels) + aY * aSurface->pitch)[aX];
}

// A map text of plain fields (each packed here).
inline std::string mapText(const std::string& aBase, const std::string& aDoorways = "", const std::string& aSpawns = "",
                           const std::string& aNPCs = "", const std::string& aDecorations = "") {
    return Compressor::Compress(aDecorations) + "|" + Compressor::Compress(aNPCs) + "|" + Compressor::Compress(aDoorways) +
           "|" + Compressor::Compress(aSpawns) + "|" + Compressor::Compress(aBase);
}

// An open base field of w x h tiles, all walkable, every tile number 0.
inline std::string openBase(int aW, int aH, int aStartX = 0, int aStartY = 0, int aTileset = 0) {
    std::string tiles, walk;
    for (int i = 0; i < aW * aH; ++i) tiles += "0,", walk += "1";
    return std::to_string(aStartX) + "," + std::to_string(aStartY) + "," + std::to_string(aTileset) + "|" +
           std::to_string(aW) + "," + std::to_string(aH) + "|" + tiles + "|" + walk;
}

// The chain as far as it is built here, fed as the loading screen does.
class TestMap : public MapWithDoorways {
public:
    void load(const std::string& aText) {
        auto f = MapBase::splitMapText(aText);
        doorways(f[2]);
        spawnAreas(f[3]);
        mapBase(f[4]);
    }
};

class MapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        InitGame::STAGE_WIDTH = 960;
        MapBase::STAGE_HEIGHT = 640;
        InitGame::RESCALE = 1;
        InitGame::RESCALE_REVERSE = 1;
        eng::AppOptions o;
        o.headless = true;
        engine = std::make_unique<eng::Engine>(o);
        ASSERT_TRUE(engine->init());
        savedSource = MapBase::tilesetSource;
        MapBase::tilesetLoads = 0;
    }
    void TearDown() override {
        MapBase::tilesetSource = savedSource;
        MapWithSpawnAreas::randomSource = nullptr;
        AStarUnit::dropMap();
        engine->root()->removeAllChildren();
        engine.reset();
        eng::Fonts::closeAll();
        InitGame::STAGE_WIDTH = 0;
        MapBase::STAGE_HEIGHT = 0;
        MapBase::MAP_ACTIVE = false;
    }
    // A random source that answers the listed draws in turn, then the last one for ever.
    void scriptRandom(std::vector<double> aDraws) {
        auto draws = std::make_shared<std::vector<double>>(std::move(aDraws));
        auto next = std::make_shared<std::size_t>(0);
        MapWithSpawnAreas::randomSource = [draws, next] {
            double v = (*draws)[std::min(*next, draws->size() - 1)];
            ++*next;
            return v;
        };
    }

    std::unique_ptr<eng::Engine> engine;
    std::function<std::shared_ptr<Bitmap>(int)> savedSource;
};

}  // namespace maptest
