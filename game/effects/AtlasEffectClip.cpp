/*
 * Builds frame clips from shared atlases and manages their removal. The constructor finds or
 * builds the atlas, fills the clip and counts it; remove() undoes the count and decides whether
 * the atlas can go. The clip lives in a shared State, so frame callbacks, tweens and delayed calls
 * can outlast the AtlasEffectClip object. A null State::clip means removed, and the methods test
 * for it.
 */
#include "effects/AtlasEffectClip.h"

#include <chrono>
#include <map>

#include "creatureinfo/CreatureTweens.h"
#include "engine/core/Log.h"
#include "engine/core/Num.h"
#include "engine/gfx/TextureRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/Assets.h"
#include "utils/media/CleaningUtils.h"
#include "utils/media/TextureManager.h"

namespace {
// Clips per atlas id. remove() relies on this count to spare an atlas that other clips still show.
std::map<std::string, int>& userCounts() {
    static std::map<std::string, int> m;
    return m;
}
int& live() {
    static int n = 0;
    return n;
}

// Looks in the registry first, so the picture is decoded for the first clip only. Failures,
// exceptions included, are traced and returned as null, which the constructor can handle.
eng::AtlasPtr findOrBuildAtlas(const AtlasEffectClip::Look& aLook) {
    try {
        auto& registry = TextureManager::registry();
        if (auto a = registry.atlas(aLook.atlasId)) return a;
        auto picture = Assets::bytesOf(aLook.picture);
        auto description = Assets::bytesOf(aLook.description);
        if (!picture || !description) {
            eng::trace(std::string("Effect atlas ") + aLook.atlasId + ": its picture or description is not packed");
            return nullptr;
        }
        return registry.createAtlasFromXml(aLook.atlasId, picture->data(), picture->size(), *description);
    } catch (const std::exception& e) {
        eng::trace(std::string("Effect atlas ") + aLook.atlasId + ": " + e.what());
        return nullptr;
    }
}
}  // namespace

AtlasEffectClip::State::~State() {
    // Balances the constructor's count when the state dies with its clip still set. remove()
    // clears the clip first, so nothing is counted twice.
    if (clip) --live();
}

int AtlasEffectClip::users(const std::string& aAtlasId) {
    // Uses find() so that asking about an unknown id does not add an entry.
    auto it = userCounts().find(aAtlasId);
    return it == userCounts().end() ? 0 : it->second;
}
int AtlasEffectClip::liveCount() { return live(); }

std::vector<std::string> AtlasEffectClip::frameNames(const std::string& aPrefix, int aCount) {
    std::vector<std::string> names;
    // Pads to four digits: 7 gives "0007" and 12 gives "0012" after the prefix.
    for (int i = 0; i < aCount; ++i) names.push_back(aPrefix + (i < 10 ? "000" : "00") + std::to_string(i));
    return names;
}

AtlasEffectClip::AtlasEffectClip(const Look& aLook, const eng::NodePtr& aParent, double aX, double aY,
                                 std::vector<std::string> aFixedFrames)
    : _s(std::make_shared<State>()) {
    const auto started = std::chrono::steady_clock::now();
    auto atlas = findOrBuildAtlas(aLook);
    std::vector<eng::TexturePtr> frames;
    std::vector<std::string> names = aFixedFrames;
    // Without fixed names, as many names are made as the atlas has frames.
    if (names.empty() && atlas) names = frameNames(aLook.prefix, static_cast<int>(atlas->frames().size()));
    if (atlas)
        for (auto& n : names) frames.push_back(atlas->frame(n));
    // Reached when the atlas is missing or has no frames. The empty frames match the fixed list's
    // length, or number 20 without one.
    if (frames.empty()) frames.assign(aFixedFrames.empty() ? 20 : aFixedFrames.size(), nullptr);

    auto clip = eng::FrameClip::create();
    clip->setFrames(std::move(frames));
    clip->setAtlasId(aLook.atlasId);
    clip->scaleX = aLook.scaleX;
    clip->scaleY = aLook.scaleY;
    clip->alpha = aLook.alpha;
    clip->setLoop(aLook.loop);
    clip->x = eng::num::toInt32(aX);
    clip->y = eng::num::toInt32(aY);
    clip->setFrameRate(aLook.fps);
    if (aLook.camera) clip->cameraGroup = static_cast<std::uint32_t>(aLook.camera);
    _s->clip = clip;
    _s->atlasId = aLook.atlasId;
    _s->freesAtlas = aLook.freesAtlas;
    ++live();
    // Counted even when aParent is null and the clip is not shown.
    ++userCounts()[_s->atlasId];
    if (aLook.traceTime) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        eng::trace("Difference = " + std::to_string(ms.count()));
    }
    if (aParent) aParent->addChild(clip);
}

void AtlasEffectClip::onFrames(std::function<void(const StatePtr&, int)> aRule) {
    if (!_s->clip) return;
    // The clip's frame callback holds the state: a clip that ends itself needs nobody else.
    auto s = _s;
    _s->clip->setFrameCallback([s, aRule](int aFrame) { aRule(s, aFrame); });
}

void AtlasEffectClip::dropFrames(const StatePtr& aState) {
    if (aState->clip) aState->clip->clearFrameCallback();
}

void AtlasEffectClip::remove(const StatePtr& aState, bool aFree) {
    // Makes repeated removal harmless, for instance when a removeAfter() call fires after
    // cleanUp().
    if (!aState->clip) return;
    auto clip = aState->clip;
    aState->clip = nullptr;
    --live();
    // Tweens aim at the bare node pointer, so they are stopped before the node is disposed of.
    CreatureTweens::manager().killTweensOf(clip.get());
    int& n = userCounts()[aState->atlasId];
    if (n > 0) --n;
    // With two clips on one atlas, the first removal leaves n at 1 and keeps it; the second
    // reaches 0 and may free it.
    const bool free = aFree && aState->freesAtlas && n == 0;
    CleaningUtils::removeNodeAndDisposeMovieClip(clip, free);
}

void AtlasEffectClip::cleanUp() { remove(_s, true); }

void AtlasEffectClip::removeAfter(double aSeconds) {
    // The delayed call holds the state, not this object, which may be gone by then.
    auto s = _s;
    CreatureTweens::manager().delayedCall(aSeconds, [s] { remove(s, true); });
}

void AtlasEffectClip::complete(const StatePtr& aState) {
    // The callback is moved out before it runs, so a nested complete() finds nothing left to call.
    if (auto cb = std::move(aState->completion)) {
        aState->completion = nullptr;
        cb();
    }
}

void AtlasEffectClip::fadeAndReport(const StatePtr& s) {
    // Frame reports stop first, so the trigger rule cannot fire again during the fade.
    dropFrames(s);
    if (!s->clip) return;
    auto clip = s->clip;
    // The fade only reports its end; the clip stays in its parent until something calls remove().
    CreatureTweens::manager()
        .to(clip.get(), 0.5, {eng::nodeProp(clip, eng::NodeProp::Alpha, 0)})
        ->onComplete([s] { complete(s); });
}

int AtlasEffectClip::x() const { return _s->clip ? eng::num::toInt32(_s->clip->x) : 0; }
void AtlasEffectClip::x(double aX) {
    if (_s->clip) _s->clip->x = eng::num::toInt32(aX);
}
int AtlasEffectClip::y() const { return _s->clip ? eng::num::toInt32(_s->clip->y) : 0; }
void AtlasEffectClip::y(double aY) {
    if (_s->clip) _s->clip->y = eng::num::toInt32(aY);
}
double AtlasEffectClip::alpha() const { return _s->clip ? _s->clip->alpha : 0; }
void AtlasEffectClip::alpha(double aAlpha) {
    if (_s->clip) _s->clip->alpha = aAlpha;
}
