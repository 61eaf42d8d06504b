// One frame on the software renderer at 960x640: two full-screen tile layers and 200
// half-transparent sprites, update and draw.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "engine/app/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TileLayer.h"

namespace {

// The bits of what choose the scene: 1 the opaque tile layer, 2 the blended one, 4 the 200
// sprites, 8 makes those sprites opaque. So 7 is both layers with translucent sprites and 12 is
// opaque sprites alone; 8 without 4 adds nothing.
void frame(benchmark::State& state, int what) {
    eng::AppOptions o;
    o.headless = true;
    o.fixedStepMs = 16;
    eng::Engine engine(o);
    // The budget is for update and draw: every frame is drawn, as in a window.
    engine.setDrawPolicy(eng::DrawPolicy::Always);
    if (!engine.init()) {
        state.SkipWithError("engine did not start");
        return;
    }
    auto& reg = engine.textures();
    std::vector<eng::TexturePtr> tiles;
    std::vector<std::pair<std::string, SDL_Surface*>> pics;
    for (int i = 0; i < 16; ++i) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 81, 81, 32, SDL_PIXELFORMAT_ARGB8888);
        // The largest product, for i = 15, is 0xE1964B, which stays below the alpha byte, so all
        // 16 tiles are opaque and differ in colour.
        SDL_FillRect(s, nullptr, 0xFF000000u | (i * 0x0F0A05u));
        pics.push_back({"tile_" + std::to_string(i), s});
    }
    auto atlas = reg.createAtlasFromSurfaces("tileset", pics, 1);
    // The surfaces belong to this function and must stay alive until the atlas has been made from
    // them.
    for (auto& p : pics) SDL_FreeSurface(p.second);

    auto map = eng::Node::create();
    map->cameraGroup = 1;
    engine.root()->addChild(map);
    for (int layer = 0; layer < 2; ++layer) {
        if (!(what & (1 << layer))) continue;
        auto t = eng::TileLayer::create();
        t->setGrid(40, 30, 80, 80);
        // 7 and 16 share no factor, so any 16 tiles in a row use all 16 frames: 0, 7, 14, 5 and so
        // on. The second layer is one frame further on.
        for (std::size_t i = 0; i < t->tileCount(); ++i) t->setTile(i, atlas->frames()[(i * 7 + layer) % 16]);
        t->blend = layer == 0 ? eng::BlendMode::None : eng::BlendMode::Normal;
        // Half the grid's size of 3200 by 2400, the same point the camera is given below.
        t->x = 40 * 40;
        t->y = 30 * 40;
        map->addChild(t);
    }
    auto spriteTex = reg.createSolid("spr", 48, 48, 0xFFC08040);
    for (int i = 0; i < ((what & 4) ? 200 : 0); ++i) {
        auto s = eng::Sprite::create(spriteTex);
        // Spreads the sprites over x 1200 to 2099 and y 900 to 1499, around the camera's 1600,
        // 1200. The positions depend only on i, so every run draws the same scene.
        s->x = 1200 + (i * 37) % 900;
        s->y = 900 + (i * 53) % 600;
        // Translucent sprites cycle through seven alphas from 0.3 to 0.9, so none of them reaches
        // full opacity.
        s->alpha = (what & 8) ? 1.0 : 0.3 + (i % 7) * 0.1;
        map->addChild(s);
    }
    auto cam = eng::Camera::create(1, 1);
    cam->x = 1600;
    cam->y = 1200;
    engine.root()->addChild(cam);

    for (auto _ : state) {
        engine.runFrame();
    }
}

void BM_FrameTwoTileLayersAnd200AlphaSprites(benchmark::State& state) { frame(state, 7); }
// The baseline: the map node and camera are still there, but no layers or sprites, which leaves
// the fixed cost of a frame to compare the others with.
void BM_FrameEmpty(benchmark::State& state) { frame(state, 0); }
void BM_FrameOpaqueLayer(benchmark::State& state) { frame(state, 1); }
void BM_FrameBlendedLayer(benchmark::State& state) { frame(state, 2); }
void BM_Frame200Sprites(benchmark::State& state) { frame(state, 4); }
void BM_Frame200OpaqueSprites(benchmark::State& state) { frame(state, 12); }
}  // namespace

BENCHMARK(BM_FrameTwoTileLayersAnd200AlphaSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOpaqueLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameBlendedLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame200Sprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame200OpaqueSprites)->Unit(benchmark::kMillisecond);
