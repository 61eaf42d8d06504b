/*
 * Shows the walking unit on screen. The constructor builds a sprite node with a clip and an atlas
 * for it; each followRoute call lets the base class take the step and then brings frames, node
 * position and play state into line with the result. Without a running engine there is neither
 * sprite nor clip, and the null checks throughout let the unit walk unseen. cleanUp takes the
 * nodes down before the atlas they draw from.
 */
#include "maps/units/MapUnit.h"

#include <SDL.h>

#include <cstdio>
#include <map>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "player/PlayerData.h"
#include "utils/media/Assets.h"
#include "utils/media/CleaningUtils.h"

namespace {
// The walk cycles, decoded once: every figure makes its own atlas from a copy of the picture.
struct WalkCycle {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> picture{nullptr, SDL_FreeSurface};
    std::vector<eng::FrameDesc> frames;
};
// The cycles are kept under the picture name alone, so a picture must always come with the same
// frame list. A failure throws before anything is kept, and the next call tries again. The
// returned reference stays valid because a std::map does not move its entries.
const WalkCycle& walkCycle(const std::string& aPicture, const std::string& aFrames) {
    static std::map<std::string, WalkCycle> kept;
    auto it = kept.find(aPicture);
    if (it != kept.end() && it->second.picture) return it->second;
    auto png = Assets::bytesOf(aPicture);
    auto xml = Assets::bytesOf(aFrames);
    if (!png || !xml) throw std::runtime_error("the walk cycle " + aPicture + " is not packed");
    WalkCycle cycle;
    cycle.frames = eng::TextureRegistry::framesFromXml(MapUnit::ATLAS_ID, *xml);
    cycle.picture.reset(eng::loadImage(png->data(), png->size()));
    if (!cycle.picture) throw std::runtime_error("the walk cycle " + aPicture + " cannot be decoded");
    return kept.insert_or_assign(aPicture, std::move(cycle)).first->second;
}
}  // namespace

MapUnit::MapUnit() {
    const bool female = PlayerData::ref && PlayerData::ref->gender() == "f";
    const std::string picture = female ? "FemaleWalkCycle" : "WalkCycle";
    const std::string frames = female ? "FemaleWalkCycleXML" : "WalkCycleXML";
    // Set before the engine check, so framePrefix() answers without an engine too. The gender is
    // read only here; a later change shows in the next figure built.
    _prefix = female ? "frontview00" : "av1 instance 100";
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return;
    _sprite = eng::Node::create();
    _sprite->cameraGroup = 1;
    _clip = eng::FrameClip::create();
    _clip->cameraGroup = 1;
    _clip->setFrameRate(FRAME_RATE);
    _clip->y = 0;
    _sprite->addChild(_clip);
    try {
        auto& registry = engine->textures();
        // All figures use one atlas name, so an atlas left under it has to go before the new one
        // is made.
        if (registry.has(ATLAS_ID)) registry.dispose(ATLAS_ID);
        const WalkCycle& cycle = walkCycle(picture, frames);
        // The atlas gets a duplicate, so the kept picture remains for the next figure.
        registry.createAtlas(ATLAS_ID, SDL_DuplicateSurface(cycle.picture.get()), cycle.frames);
        _clip->setAtlasId(ATLAS_ID);
    } catch (const std::exception& e) {
        eng::trace(std::string("MapUnit: no walk cycle: ") + e.what());
    }
    // This picks frames but leaves _facing at -1, so the first step toward any side counts as a
    // turn and loads the matching frames.
    faceUp();
    _clip->play();
}

MapUnit::~MapUnit() = default;

void MapUnit::showFrames(int aFirst, int aCount, double aMirror) {
    if (!_clip) return;
    eng::Engine* engine = eng::Engine::current();
    eng::AtlasPtr atlas = engine ? engine->textures().atlas(ATLAS_ID) : nullptr;
    std::vector<eng::TexturePtr> list;
    if (atlas) {
        for (int i = aFirst; i < aFirst + aCount; ++i) {
            char number[8];
            std::snprintf(number, sizeof number, "%02d", i);
            // Builds names such as prefix + "07"; a frame the atlas lacks is left out of the list.
            if (auto frame = atlas->frame(_prefix + number)) list.push_back(frame);
        }
    }
    // Read before the frames are replaced, so turning a stopped figure does not set it moving.
    const bool wasPlaying = _clip->playing();
    _clip->setFrames(std::move(list));
    _clip->scaleX = aMirror;
    if (wasPlaying) _clip->play(); else _clip->stop();
}

void MapUnit::faceDown() { showFrames(0, 12, 1); }
void MapUnit::faceRight() { showFrames(12, 14, 1); }
void MapUnit::faceUp() { showFrames(26, 12, 1); }
void MapUnit::faceLeft() { showFrames(12, 14, -1); }

void MapUnit::stopAnimation() {
    if (_clip) _clip->stop();
}

void MapUnit::startAnimation() {
    if (_clip) _clip->play();
}

bool MapUnit::followRoute() {
    const int before = _facing;
    // The base class keeps the unit alive only until its own step ends. A listener may have
    // dropped the last owner by then, and the lines below still use the members.
    auto keep = weak_from_this().lock();
    const bool moved = AStarUnit::followRoute();
    if (_facing != before) {
        switch (_facing) {
            case 0: faceDown(); break;
            case 1: faceRight(); break;
            case 2: faceUp(); break;
            case 3: faceLeft(); break;
            default: break;
        }
    }
    // Done without a step too, so a unit placed by setCurrentTile appears there on the next call.
    if (_sprite) _sprite->setPosition(_x, _y);
    if (!moved) {
        stopAnimation();
        // _playing makes the clip start only on the change from standing to walking, not on each
        // step. It begins as true because the constructor starts the clip.
        _playing = false;
    } else if (!_playing) {
        startAnimation();
        _playing = true;
    }
    return moved;
}

void MapUnit::cleanUp() {
    // Asked first, because the next line replaces _clip. A figure built without an engine has no
    // clip and leaves the atlas alone.
    const bool ownsAtlas = _clip && _clip->atlasId() == ATLAS_ID;
    if (_clip) _clip = CleaningUtils::removeNodeAndDisposeMovieClip(_clip, false);
    if (_sprite) _sprite = CleaningUtils::removeNodeAndDispose(_sprite, false);
    eng::Engine* engine = eng::Engine::current();
    if (ownsAtlas && engine && engine->textures().has(ATLAS_ID)) engine->textures().dispose(ATLAS_ID);
}
