/*
 * Runs the life of a composition: the constructor builds a container, timers and a per-frame
 * emitter carry the effect on, and end takes it down. The helpers are static and work on a shared
 * State, so the callbacks they schedule hold that State and the object itself may be gone. The
 * ended flag stops late callbacks and keeps the count of running compositions right.
 */
#include "effects/MoveComposition.h"

#include "creatureinfo/CreatureTweens.h"
#include "effects/AtlasEffectClip.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "utils/media/CleaningUtils.h"

namespace {
int& active() {
    static int n = 0;
    return n;
}
const char* const EMITTER = "MoveComposition.emitter";
}  // namespace

int MoveComposition::activeCount() { return active(); }

// A State released without end still has to leave the count; after end it has already been taken
// off.
MoveComposition::State::~State() {
    if (!ended) --active();
}

double MoveComposition::r() { return eng::Random::global().next(); }

MoveComposition::MoveComposition(const eng::NodePtr& aParent, double aScaleX, Mirror aMirror, Join aJoin)
    : _s(std::make_shared<State>()) {
    ++active();
    // The two modes differ only at zero: aScaleX 0 gives 1 under BelowZero and -1 under
    // ZeroOrBelow.
    const bool mirrored = aMirror == Mirror::BelowZero ? aScaleX < 0 : aScaleX <= 0;
    _s->container = eng::Sprite::create();
    _s->container->scaleX = mirrored ? -1 : 1;
    _s->container->cameraGroup = 2;
    _s->parent = aParent;
    if (aJoin == Join::AtConstruction) join(_s);
}

void MoveComposition::join(const StatePtr& s) {
    if (s->ended || !s->container || !s->parent || s->container->parent()) return;
    s->parent->addChild(s->container);
}

void MoveComposition::startIn(const StatePtr& s, double aDelay, bool aJoin, std::function<void(const StatePtr&)> aStep) {
    CreatureTweens::manager().delayedCall(aDelay, [s, aJoin, aStep] {
        if (s->ended) return;
        if (aJoin) join(s);
        aStep(s);
    });
}

void MoveComposition::after(const StatePtr& s, double aSeconds, std::function<void(const StatePtr&)> aFn) {
    CreatureTweens::manager().delayedCall(aSeconds, [s, aFn] {
        if (!s->ended) aFn(s);
    });
}

// One emitter at a time: while one is hooked, a further call is ignored. Without an engine nothing
// is hooked and aCall does not run.
void MoveComposition::emit(const StatePtr& s, bool aAfterDraw, std::function<bool(const StatePtr&)> aCall) {
    auto* engine = eng::Engine::current();
    if (!engine || s->hooked) return;
    s->hooked = true;
    // Remembers which signal was used, so that unhook removes the emitter from the same one.
    s->emitting = aAfterDraw;
    auto& signal = aAfterDraw ? engine->onPostRender() : engine->onPreRender();
    signal.add(s.get(), EMITTER, [s, aCall] {
        if (s->ended) {
            unhook(s);
            return;
        }
        if (aCall(s)) unhook(s);
    });
}

void MoveComposition::unhook(const StatePtr& s) {
    if (!s->hooked) return;
    s->hooked = false;
    if (auto* engine = eng::Engine::current()) {
        auto& signal = s->emitting ? engine->onPostRender() : engine->onPreRender();
        signal.remove(s.get(), EMITTER);
    }
}

// A call after the end does nothing. aClipsAfter decides whether the clips are cleaned after the
// container is removed or before it.
void MoveComposition::end(const StatePtr& s, const std::vector<std::shared_ptr<AtlasEffectClip>>& aClips,
                          bool aClipsAfter) {
    if (s->ended) return;
    auto run = [&] {
        if (!aClipsAfter)
            for (auto& c : aClips) c->cleanUp();
        if (s->container) s->container = CleaningUtils::removeNodeAndDispose(s->container);
        if (aClipsAfter)
            for (auto& c : aClips) c->cleanUp();
    };
    if (s->ignoreErrors) {
        try {
            run();
        } catch (const std::exception& e) {
            eng::trace(std::string("Effect clean-up: ") + e.what());
        }
    } else {
        run();
    }
    unhook(s);
    s->ended = true;
    --active();
    // Pending callbacks may still hold the State, so it lets go of the clips and the parent now.
    s->clips.clear();
    s->parent = nullptr;
}
