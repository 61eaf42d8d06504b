/*
 * Turns one picture into a sprite that plays tweens and then takes itself off the scene. The
 * constructor only records parent and place, so setSprite must come next: without a sprite the
 * motions return at once. Each motion leaves callbacks with CreatureTweens::manager() that hold
 * the shared State, so the effect object itself may go while its sprite still moves. The last
 * callback calls remove, which clears State::sprite, and that null tells later callbacks that the
 * effect is over.
 */
#include "effects/SpriteEffectBase.h"

#include "creatureinfo/CreatureTweens.h"
#include "engine/core/Num.h"
#include "engine/core/Random.h"
#include "engine/scene/NodeTweens.h"
#include "utils/media/CleaningUtils.h"
#include "engine/gfx/TextureRegistry.h"
#include "utils/media/Assets.h"
#include "utils/media/TextureManager.h"

namespace {
// Counts the states that hold a sprite: setSprite adds one, and either remove or ~State takes it
// off again.
int& live() {
    static int n = 0;
    return n;
}
double r() { return eng::Random::global().next(); }

// An unknown name still returns X, so the caller must test aKnown before it uses the result; tween
// skips such targets.
eng::NodeProp propOf(const std::string& aName, bool& aKnown) {
    aKnown = true;
    if (aName == "x") return eng::NodeProp::X;
    if (aName == "y") return eng::NodeProp::Y;
    if (aName == "alpha") return eng::NodeProp::Alpha;
    if (aName == "scaleX") return eng::NodeProp::ScaleX;
    if (aName == "scaleY") return eng::NodeProp::ScaleY;
    if (aName == "rotation") return eng::NodeProp::Rotation;
    aKnown = false;
    return eng::NodeProp::X;
}
}  // namespace

int SpriteEffectBase::liveCount() { return live(); }

// Covers an effect that never reached remove, such as one given a sprite but no motion. After
// remove the sprite is null, so nothing is counted off twice.
SpriteEffectBase::State::~State() {
    if (sprite) --live();
}

SpriteEffectBase::SpriteEffectBase(const eng::NodePtr& aParent, double aX, double aY) : _s(std::make_shared<State>()) {
    _s->parent = aParent;
    _s->x = eng::num::toInt32(aX);
    _s->y = eng::num::toInt32(aY);
}

void SpriteEffectBase::setSprite(const std::string& aTextureId, const std::string& aPicture) {
    // A second call keeps the sprite and its place in the count, and only renews texture, parent
    // and position.
    if (!_s->sprite) {
        _s->sprite = PivotSprite::create();
        ++live();
    }
    auto& sp = _s->sprite;
    sp->cameraGroup = 2;
    eng::TexturePtr t;
    try {
        t = TextureManager::registry().get(aTextureId);
        if (!t) {
            AssetClass c = Assets::getPicture(aPicture);
            if (c) t = TextureManager::getTextureFromClass(aTextureId, c);
        }
    } catch (const std::exception&) {
        // No engine: an effect without a picture still runs its motions.
    }
    sp->setTexture(t);
    if (_s->parent) _s->parent->addChild(sp);
    sp->x = _s->x;
    sp->y = _s->y;
}

// Does nothing before setSprite, which also resets the group to 2, so a different group has to be
// set after it.
void SpriteEffectBase::cameraGroup(int aGroup) {
    if (_s->sprite) _s->sprite->cameraGroup = static_cast<std::uint32_t>(aGroup);
}

void SpriteEffectBase::remove(const StatePtr& aState) {
    if (!aState->sprite) return;
    // The tweens go first, so that no other motion keeps driving a sprite that has left the scene.
    CreatureTweens::manager().killTweensOf(aState->sprite.get());
    CleaningUtils::removeNodeAndDispose(aState->sprite, false);
    aState->sprite = nullptr;
    --live();
    aState->parent = nullptr;
}

void SpriteEffectBase::tween(double aDuration, Targets aTargets) {
    auto s = _s;
    if (!s->sprite) return;
    auto d = aTargets.find("delay");
    if (d != aTargets.end() && d->second != 0) {
        const double delay = d->second;
        // The delay must leave the targets here, or the deferred call would find it again and wait
        // forever. With {delay 0.2, y 50} and a duration of 0.5, the sprite is hidden for 0.2 s
        // and then moves to y 50 in 0.5 s.
        aTargets.erase(d);
        s->sprite->alpha = 0;
        // The copy shares _s with this object, so the deferred call works on the same sprite and
        // returns early if that has been removed by then.
        auto self = *this;
        CreatureTweens::manager().delayedCall(delay, [self, aDuration, aTargets]() mutable {
            self.tween(aDuration, aTargets);
        });
        return;
    }
    aTargets.erase("delay");
    // Ends the hiding done for a delay; an alpha target therefore starts from 1, whatever the
    // alpha was before.
    s->sprite->alpha = 1;
    std::vector<eng::TweenProp> props;
    for (auto& [name, value] : aTargets) {
        bool known = false;
        eng::NodeProp p = propOf(name, known);
        if (known) props.push_back(eng::nodeProp(s->sprite, p, value));
    }
    CreatureTweens::manager().to(s->sprite.get(), aDuration, std::move(props))->onComplete([s] { remove(s); });
}

// Shared body of the three "inAnd" motions, which differ only in end height and fade time. The
// fade is started from the first tween's callback, so the two run one after the other. The scale
// grows or shrinks from whatever the sprite has now to defaultScale, which is read at this call.
void SpriteEffectBase::inAndOut(const StatePtr& s, double aInitialAlpha, double aEndY, double aFade) {
    if (!s->sprite) return;
    auto sp = s->sprite;
    sp->alpha = aInitialAlpha;
    sp->x = s->x;
    sp->y = s->y;
    // Sideways drift of -10 up to just under 10: with x = 100, a draw of 0.75 gives 105.
    const double ex = s->x + 20 * r() - 10;
    auto& tw = CreatureTweens::manager();
    tw.to(sp.get(), 1.2,
          {eng::nodeProp(sp, eng::NodeProp::Alpha, 1), eng::nodeProp(sp, eng::NodeProp::ScaleX, s->defaultScale),
           eng::nodeProp(sp, eng::NodeProp::ScaleY, s->defaultScale), eng::nodeProp(sp, eng::NodeProp::X, ex),
           eng::nodeProp(sp, eng::NodeProp::Y, aEndY)})
        ->onComplete([s, aFade] {
            if (!s->sprite) return;
            auto sp2 = s->sprite;
            CreatureTweens::manager()
                .to(sp2.get(), aFade, {eng::nodeProp(sp2, eng::NodeProp::Alpha, 0)})
                ->onComplete([s] { remove(s); });
        });
}

void SpriteEffectBase::inAndLoiterAndFadeOut(double aInitialAlpha) {
    inAndOut(_s, aInitialAlpha, _s->y + 20 * r() - 5, 0.1);
}
// Smaller y is higher: with y = 200 and a draw of 0.5 the sprite ends at 180, where the loiter
// motions would end at 205.
void SpriteEffectBase::inAndRiseAndLongFadeOut(double aInitialAlpha) {
    inAndOut(_s, aInitialAlpha, _s->y - (20 * r() + 10), 1.0);
}
void SpriteEffectBase::inAndLoiterAndLongFadeOut(double aInitialAlpha) {
    inAndOut(_s, aInitialAlpha, _s->y + 20 * r() - 5, 1.0);
}

void SpriteEffectBase::scaleInYAndFadeOut() {
    auto s = _s;
    if (!s->sprite) return;
    auto sp = s->sprite;
    sp->x = s->x;
    sp->y = s->y;
    sp->scaleX = 1;
    // Starts flat, so the first tween can raise it; a picture 80 high then reaches from y up to y
    // - 80.
    sp->scaleY = 0;
    // Stand the picture on its bottom edge at (x, y): its pivot is its full height from the top.
    if (sp->texture()) PivotSprite::setTexturePivotY(sp->texture(), sp->texture()->height());
    CreatureTweens::manager()
        .to(sp.get(), 0.2, {eng::nodeProp(sp, eng::NodeProp::ScaleY, 1)})
        ->onComplete([s] {
            if (!s->sprite) return;
            auto sp2 = s->sprite;
            CreatureTweens::manager()
                .to(sp2.get(), 0.1, {eng::nodeProp(sp2, eng::NodeProp::Alpha, 0)})
                ->delay(1.0)
                .onComplete([s] { remove(s); });
        });
}

void SpriteEffectBase::delayToFadeOut() {
    auto s = _s;
    if (!s->sprite) return;
    auto sp = s->sprite;
    CreatureTweens::manager()
        .to(sp.get(), 0.1, {eng::nodeProp(sp, eng::NodeProp::Alpha, 0)})
        ->delay(1.0)
        .onComplete([s] { remove(s); });
}

// Takes 1 s in all. The way out names the same rotation that the way in reached, so the sprite
// shrinks without turning further. Alpha is left alone unless aFade is set.
void SpriteEffectBase::scaleInScaleOut(double aRotation, bool aFade) {
    auto s = _s;
    if (!s->sprite) return;
    auto sp = s->sprite;
    sp->x = s->x;
    sp->y = s->y;
    sp->scaleX = sp->scaleY = 0;
    if (aFade) sp->alpha = 0;
    std::vector<eng::TweenProp> in = {eng::nodeProp(sp, eng::NodeProp::Rotation, aRotation),
                                      eng::nodeProp(sp, eng::NodeProp::ScaleX, 1),
                                      eng::nodeProp(sp, eng::NodeProp::ScaleY, 1)};
    if (aFade) in.push_back(eng::nodeProp(sp, eng::NodeProp::Alpha, 1));
    CreatureTweens::manager().to(sp.get(), 0.5, std::move(in))->onComplete([s, aRotation, aFade] {
        if (!s->sprite) return;
        auto sp2 = s->sprite;
        std::vector<eng::TweenProp> out = {eng::nodeProp(sp2, eng::NodeProp::Rotation, aRotation),
                                           eng::nodeProp(sp2, eng::NodeProp::ScaleX, 0),
                                           eng::nodeProp(sp2, eng::NodeProp::ScaleY, 0)};
        if (aFade) out.push_back(eng::nodeProp(sp2, eng::NodeProp::Alpha, 0));
        CreatureTweens::manager().to(sp2.get(), 0.5, std::move(out))->onComplete([s] { remove(s); });
    });
}
