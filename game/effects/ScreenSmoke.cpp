/*
 * Rolls a chance before each drawn frame and on a hit adds a DarkSmoke to a container of its own.
 * The constructor subscribes to the engine's pre-render notice, and onCleanUp, called by hand or
 * by the destructor, unsubscribes and removes the container.
 */
#include "effects/ScreenSmoke.h"

#include "effects/DarkSmoke.h"
#include "engine/app/Engine.h"
#include "engine/core/Random.h"
#include "utils/media/CleaningUtils.h"

ScreenSmoke::ScreenSmoke(const eng::NodePtr& aParent, double aScaleX, int aCamera) : _parent(aParent) {
    _moveSprite = eng::Sprite::create();
    _moveSprite->scaleX = aScaleX > 0 ? 1 : -1;
    _moveSprite->cameraGroup = static_cast<std::uint32_t>(aCamera);
    if (_parent) _parent->addChild(_moveSprite);
    if (auto* engine = eng::Engine::current()) {
        // The notice holds a bare this, so it must be removed before the object goes; _listening
        // records that there is one to remove.
        engine->onPreRender().add(this, "ScreenSmoke", [this] { puff(); });
        _listening = true;
    }
}

ScreenSmoke::~ScreenSmoke() { onCleanUp(); }

void ScreenSmoke::puff() {
    if (!_moveSprite) return;
    auto& rnd = eng::Random::global();
    // The roll is per frame, not per second: at 60 frames a second it gives about 9 puffs a
    // second.
    if (rnd.next() >= 0.15) return;
    const double x = 960 * rnd.next() - 480;
    const double y = 640 * rnd.next() - 320;
    DarkSmoke smoke(_moveSprite, x, y);
    smoke.defaultScale(4);
    smoke.inAndLoiterAndFadeOut(1);
    smoke.cameraGroup(2);
}

void ScreenSmoke::onCleanUp() {
    // Cleaning up can happen twice, by the stop function and then the destructor; the flag
    // prevents a second unsubscribe.
    if (_listening) {
        if (auto* engine = eng::Engine::current()) engine->onPreRender().remove(this, "ScreenSmoke");
        _listening = false;
    }
    _parent = nullptr;
    if (_moveSprite) _moveSprite = CleaningUtils::removeNodeAndDispose(_moveSprite, false);
}

std::function<void()> ScreenSmoke::start(const eng::NodePtr& aParent, int aDirection, int aCamera) {
    auto smoke = std::make_shared<ScreenSmoke>(aParent, aDirection, aCamera);
    // The returned function owns the smoke, so dropping its last copy without calling it stops the
    // smoke too.
    return [smoke] { smoke->onCleanUp(); };
}
